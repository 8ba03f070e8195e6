// The vertex work shared by the mesh effects that draw a graphic again under itself (Shadow,
// Outline): one copy of its vertices per shift, in the effect's colour, put before the
// graphic's own so that the graphic draws over them.
#pragma once

#include <span>

#include "engine/ui/ui_mesh.h"
#include "math/vec.h"

namespace Engine {

// The colour's alpha multiplies each vertex's own.
void PrependShiftedCopies(UiMesh& mesh, std::span<const Vec2> shifts, const Rgba& color);

}  // namespace Engine
