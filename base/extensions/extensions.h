// Pavobase extensions: the lane-change curve (CatmullRom) and one-line helpers on arrays,
// lists, doubles, strings, vectors, interface images, rectangle nodes and scene-object
// nodes, in Pavobase::Extensions. Depends on math/, on the engine's random source
// (IListExtension::Sample), and on engine/ui and engine/core for the widget and node
// helpers. Misuse that has nothing to return (an empty list, a slice starting past the
// end) throws std::out_of_range. SpriteExtension is left out: the engine has no sprite
// renderer; interface sprites are Images, whose alpha ImageExtension::ModifyAlpha sets.
#pragma once

#include "base/extensions/array_extension.h"
#include "base/extensions/catmull_rom.h"
#include "base/extensions/double_extension.h"
#include "base/extensions/ilist_extension.h"
#include "base/extensions/image_extension.h"
#include "base/extensions/node_extension.h"
#include "base/extensions/raw_image_extension.h"
#include "base/extensions/rect_node_extension.h"
#include "base/extensions/string_extension.h"
#include "base/extensions/vec3_extension.h"
