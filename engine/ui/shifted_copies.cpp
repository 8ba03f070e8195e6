/*
 * Grows a mesh in place to one shifted, recoloured block of vertices per shift, followed by the
 * originals unchanged.
 */
#include "engine/ui/shifted_copies.h"

#include <algorithm>

namespace Engine {

void PrependShiftedCopies(UiMesh& mesh, std::span<const Vec2> shifts, const Rgba& color) {
  const std::size_t count = mesh.Vertices.size();
  const std::size_t copies = shifts.size();
  mesh.Vertices.resize(count * (copies + 1));
  const auto graphic = mesh.Vertices.begin() + static_cast<std::ptrdiff_t>(copies * count);
  // The originals move to the back before the loop overwrites the front: with 6 vertices and 2
  // shifts they land at 12 to 17.
  std::copy(mesh.Vertices.begin(), mesh.Vertices.begin() + static_cast<std::ptrdiff_t>(count), graphic);
  for (std::size_t copy = 0; copy < copies; ++copy) {
    for (std::size_t i = 0; i < count; ++i) {
      UiVertex& v = mesh.Vertices[copy * count + i];
      v = graphic[static_cast<std::ptrdiff_t>(i)];
      v.Position += shifts[copy];
      v.Color = Rgba(color.r, color.g, color.b, color.a * v.Color.a);
    }
  }
}

}  // namespace Engine
