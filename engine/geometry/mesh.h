// Triangle meshes as plain data, shared by rendering (the renderers upload them and re-upload
// when the revision changes) and physics (mesh colliders). Triangles are front-facing when their corners run clockwise
// as seen by the viewer.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "math/rgba.h"
#include "math/vec.h"

namespace Engine {

// Axis-aligned box around a mesh's vertices; all zero for an empty mesh.
struct Bounds {
  Vec3 Min{0.0f};
  Vec3 Max{0.0f};

  Vec3 Center() const { return (Min + Max) * 0.5f; }
  Vec3 Size() const { return Max - Min; }
};

class Mesh {
 public:
  explicit Mesh(std::string name = {});

  const std::string& Name() const { return _name; }

  // Setting vertices recomputes the bounds; every setter bumps the revision.
  void SetVertices(std::vector<Vec3> vertices);
  void SetNormals(std::vector<Vec3> normals);
  void SetUv(std::vector<Vec2> uv);
  // Optional per-vertex colours, multiplied with the material colour.
  void SetColors(std::vector<Rgba> colors);
  // Three indices per triangle, corners clockwise as seen from the front.
  void SetTriangles(std::vector<int> triangles);
  // Face normals averaged at each vertex (vertices shared by faces get a smooth normal).
  void RecalculateNormals();
  void Clear();

  const std::vector<Vec3>& Vertices() const { return _vertices; }
  const std::vector<Vec3>& Normals() const { return _normals; }
  const std::vector<Vec2>& Uv() const { return _uv; }
  const std::vector<Rgba>& Colors() const { return _colors; }
  const std::vector<int>& Triangles() const { return _triangles; }
  int TriangleCount() const { return static_cast<int>(_triangles.size() / 3); }
  const Bounds& GetBounds() const { return _bounds; }

  // Unique for every mesh ever made in the process, so caches never confuse two meshes.
  std::uint64_t Id() const { return _id; }
  // Grows on every change; GPU copies older than it are stale.
  std::uint64_t Revision() const { return _revision; }

  // A simpler look-alike drawn instead where this mesh looks small: where one unit, at the
  // mesh's depth in front of the camera, spans fewer than belowPixels pixels of the picture's
  // height. Only drawing uses it: bounds, culling and physics keep this mesh.
  void SetFarVersion(std::shared_ptr<Mesh> simpler, float belowPixels);
  const std::shared_ptr<Mesh>& FarVersion() const { return _farVersion; }
  float FarVersionBelowPixels() const { return _farBelowPixels; }

  // Empty when the arrays agree with each other; otherwise what is wrong, naming the mesh.
  // A mesh with a problem is not drawn.
  const std::string& Problem() const;

 private:
  void Changed() { ++_revision; }

  std::string _name;
  std::vector<Vec3> _vertices;
  std::vector<Vec3> _normals;
  std::vector<Vec2> _uv;
  std::vector<Rgba> _colors;
  std::vector<int> _triangles;
  Bounds _bounds;
  std::shared_ptr<Mesh> _farVersion;
  float _farBelowPixels = 0.0f;
  std::uint64_t _id;
  std::uint64_t _revision = 1;
  mutable std::uint64_t _checkedRevision = 0;
  mutable std::string _problem;
};

}  // namespace Engine
