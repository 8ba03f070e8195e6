/*
 * Holds a mesh's arrays and keeps what is derived from them in step. The array setters and Clear
 * advance the revision, which marks copies as stale and makes Problem check again. Setters take
 * arrays that disagree, so a mesh can be filled in any order; Problem judges the whole on demand.
 */
#include "engine/geometry/mesh.h"

#include <atomic>

#include <fmt/format.h>

namespace Engine {

namespace {
// Atomic, so meshes made on different threads still get different ids.
std::atomic<std::uint64_t> nextMeshId{1};
}

Mesh::Mesh(std::string name) : _name(std::move(name)), _id(nextMeshId++) {}

void Mesh::SetVertices(std::vector<Vec3> vertices) {
  _vertices = std::move(vertices);
  _bounds = Bounds{};
  if (!_vertices.empty()) {
    // Starting from a real vertex keeps the origin out of the box: x values 4 and 6 give 4..6, not
    // 0..6.
    _bounds.Min = _bounds.Max = _vertices.front();
    for (const Vec3& v : _vertices) {
      _bounds.Min = glm::min(_bounds.Min, v);
      _bounds.Max = glm::max(_bounds.Max, v);
    }
  }
  Changed();
}

void Mesh::SetNormals(std::vector<Vec3> normals) {
  _normals = std::move(normals);
  Changed();
}

void Mesh::SetUv(std::vector<Vec2> uv) {
  _uv = std::move(uv);
  Changed();
}

void Mesh::SetColors(std::vector<Rgba> colors) {
  _colors = std::move(colors);
  Changed();
}

void Mesh::SetTriangles(std::vector<int> triangles) {
  _triangles = std::move(triangles);
  Changed();
}

void Mesh::SetFarVersion(std::shared_ptr<Mesh> simpler, float belowPixels) {
  _farVersion = std::move(simpler);
  // The revision stays put, as this mesh's own arrays are unchanged.
  _farBelowPixels = _farVersion ? belowPixels : 0.0f;
}

void Mesh::RecalculateNormals() {
  std::vector<Vec3> normals(_vertices.size(), Vec3(0.0f));
  const int count = static_cast<int>(_vertices.size());
  for (std::size_t t = 0; t + 2 < _triangles.size(); t += 3) {
    const int a = _triangles[t], b = _triangles[t + 1], c = _triangles[t + 2];
    // A bad index would read outside the vertices; Problem is what reports it.
    if (a < 0 || b < 0 || c < 0 || a >= count || b >= count || c >= count) continue;
    // Clockwise front faces in a left-handed frame: this cross product points out of the front.
    const Vec3 face = Math::Cross(_vertices[b] - _vertices[a], _vertices[c] - _vertices[a]);
    // Added at full length: the cross product grows with the face's area, so larger faces weigh
    // more in a shared normal.
    normals[a] += face;
    normals[b] += face;
    normals[c] += face;
  }
  for (Vec3& n : normals) n = Math::Normalize(n);
  SetNormals(std::move(normals));
}

void Mesh::Clear() {
  _vertices.clear();
  _normals.clear();
  _uv.clear();
  _colors.clear();
  _triangles.clear();
  _bounds = Bounds{};
  Changed();
}

const std::string& Mesh::Problem() const {
  // The checked revision starts at 0 and the revision at 1, so the first call does run the checks.
  if (_checkedRevision == _revision) return _problem;
  _checkedRevision = _revision;
  _problem.clear();
  const std::size_t n = _vertices.size();
  auto attributeProblem = [&](const char* what, std::size_t size) {
    // An empty array means the attribute is absent, which is allowed. The first mismatch found is
    // the one kept.
    if (size != 0 && size != n && _problem.empty()) {
      _problem = fmt::format("mesh \"{}\": {} {} for {} vertices", _name, size, what, n);
    }
  };
  attributeProblem("normals", _normals.size());
  attributeProblem("texture coordinates", _uv.size());
  attributeProblem("colours", _colors.size());
  if (!_problem.empty()) return _problem;
  if (_triangles.size() % 3 != 0) {
    _problem = fmt::format("mesh \"{}\": {} triangle indices is not a multiple of 3", _name, _triangles.size());
    return _problem;
  }
  for (std::size_t i = 0; i < _triangles.size(); ++i) {
    const int index = _triangles[i];
    if (index < 0 || static_cast<std::size_t>(index) >= n) {
      // The signed cast lets a mesh without vertices print 0..-1 instead of a huge wrapped number.
      _problem = fmt::format("mesh \"{}\": triangle index {} at position {} is outside 0..{}", _name, index, i,
                             static_cast<long long>(n) - 1);
      break;
    }
  }
  return _problem;
}

}  // namespace Engine
