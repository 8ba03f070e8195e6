// Pavobase extensions: the lane-change curve (CatmullRom) and one-line helpers on arrays,
// lists, doubles, strings, vectors, interface images, world sprites, rectangle nodes and
// scene-object nodes, in Pavobase::Extensions. Depends on math/, on the engine's random
// source (IListExtension::Sample), and on engine/ui, engine/render and engine/core for the
// widget, sprite and node helpers. Misuse that has nothing to return (an empty list, a slice
// starting past the end) throws std::out_of_range.
#pragma once

#include "base/extensions/array_extension.h"
#include "base/extensions/catmull_rom.h"
#include "base/extensions/double_extension.h"
#include "base/extensions/ilist_extension.h"
#include "base/extensions/image_extension.h"
#include "base/extensions/node_extension.h"
#include "base/extensions/raw_image_extension.h"
#include "base/extensions/rect_node_extension.h"
#include "base/extensions/sprite_extension.h"
#include "base/extensions/string_extension.h"
#include "base/extensions/vec3_extension.h"
