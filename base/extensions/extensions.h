// Pavobase extensions: the lane-change curve (CatmullRom) and one-line helpers on arrays,
// lists, doubles, strings and vectors, in Pavobase::Extensions. Depends on math/ and, for
// IListExtension::Sample only, on the engine's random source. Misuse that has nothing to
// return (an empty list, a slice starting past the end) throws std::out_of_range.
#pragma once

#include "base/extensions/array_extension.h"
#include "base/extensions/catmull_rom.h"
#include "base/extensions/double_extension.h"
#include "base/extensions/ilist_extension.h"
#include "base/extensions/string_extension.h"
#include "base/extensions/vec3_extension.h"
