// Procedural meshes the game and tools build in code. All follow the engine's front-face rule
// (corners clockwise as seen from outside, left-handed frame).
#pragma once

#include <memory>

#include "engine/geometry/mesh.h"

namespace Engine {

class MeshFactory {
 public:
  // A box of the given full size around center, 4 vertices per face with the face's
  // normal and texture coordinates 0..1 across each face (v up the face).
  static std::shared_ptr<Mesh> Box(const Vec3& size, const Vec3& center = Vec3(0.0f));

  // A flat straight strip along +z facing up, laid out like the game's runway surface:
  // a left (-x) and right (+x) vertex per sample every step units from startZ to endZ (the
  // last step may be shorter), u 0 on the left and 1 on the right, v alternating 0, 1, 0, ...
  static std::shared_ptr<Mesh> Strip(float width, float startZ, float endZ, float step);
};

}  // namespace Engine
