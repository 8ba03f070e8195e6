/*
 * Builds box and strip meshes by filling vertex, normal, uv and index arrays side by side, then
 * moving them into a new Mesh. Entry i of the first three describes the same vertex, so they must
 * grow together.
 */
#include "engine/render/mesh_factory.h"

#include <algorithm>
#include <array>

namespace Engine {

std::shared_ptr<Mesh> MeshFactory::Box(const Vec3& size, const Vec3& center) {
  struct Face {
    Vec3 normal;
    Vec3 up;
  };
  // Up must be perpendicular to the normal, so the top and bottom faces use the z axis.
  constexpr std::array<Face, 6> faces{{
      {{1, 0, 0}, {0, 1, 0}},
      {{-1, 0, 0}, {0, 1, 0}},
      {{0, 0, 1}, {0, 1, 0}},
      {{0, 0, -1}, {0, 1, 0}},
      {{0, 1, 0}, {0, 0, 1}},
      {{0, -1, 0}, {0, 0, -1}},
  }};
  const Vec3 half = size * 0.5f;
  std::vector<Vec3> vertices, normals;
  std::vector<Vec2> uv;
  std::vector<int> triangles;
  for (const Face& face : faces) {
    // Right as seen by a viewer in front of the face looking at it.
    const Vec3 right = Math::Cross(face.normal, face.up);
    // The product is per component: size (2, 4, 6) and normal (-1, 0, 0) move the centre by (-1,
    // 0, 0).
    const Vec3 c = center + face.normal * half;
    const Vec3 r = right * half;
    const Vec3 u = face.up * half;
    const int base = static_cast<int>(vertices.size());
    // Bottom left, top left, top right, bottom right: the uv list below follows the same order.
    for (const Vec3& corner : {c - r - u, c - r + u, c + r + u, c + r - u}) vertices.push_back(corner);
    for (const Vec2& t : {Vec2(0, 0), Vec2(0, 1), Vec2(1, 1), Vec2(1, 0)}) uv.push_back(t);
    normals.insert(normals.end(), 4, face.normal);
    for (int i : {0, 1, 2, 0, 2, 3}) triangles.push_back(base + i);
  }
  auto mesh = std::make_shared<Mesh>("Box");
  mesh->SetVertices(std::move(vertices));
  mesh->SetNormals(std::move(normals));
  mesh->SetUv(std::move(uv));
  mesh->SetTriangles(std::move(triangles));
  return mesh;
}

std::shared_ptr<Mesh> MeshFactory::Strip(float width, float startZ, float endZ, float step) {
  const float half = width * 0.5f;
  std::vector<Vec3> vertices, normals;
  std::vector<Vec2> uv;
  std::vector<int> triangles;
  float z = startZ;
  for (int s = 0;; ++s) {
    const float v = static_cast<float>(s % 2);
    vertices.emplace_back(-half, 0.0f, z);
    vertices.emplace_back(half, 0.0f, z);
    normals.insert(normals.end(), 2, Vec3(0, 1, 0));
    uv.emplace_back(0.0f, v);
    uv.emplace_back(1.0f, v);
    // Joins this row to the previous one; s = 1 gives 0, 2, 1 and 2, 3, 1.
    if (s >= 1) {
      for (int i : {2 * s - 2, 2 * s, 2 * s - 1, 2 * s, 2 * s + 1, 2 * s - 1}) triangles.push_back(i);
    }
    // Tested after the row is added, so a step of zero or less leaves one row without triangles
    // instead of looping forever.
    if (z >= endZ || step <= 0.0f) break;
    // Clamping lands exactly on endZ: 0 to 10 by 4 gives rows at 0, 4, 8 and 10.
    z = std::min(endZ, z + step);
  }
  auto mesh = std::make_shared<Mesh>("Strip");
  mesh->SetVertices(std::move(vertices));
  mesh->SetNormals(std::move(normals));
  mesh->SetUv(std::move(uv));
  mesh->SetTriangles(std::move(triangles));
  return mesh;
}

}  // namespace Engine
