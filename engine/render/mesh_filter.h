// Holds the mesh an object draws (and a mesh collider takes).
#pragma once

#include <memory>

#include "engine/core/component.h"
#include "engine/geometry/mesh_source.h"

namespace Engine {

class MeshFilter final : public Component, public IMeshSource {
 public:
  const std::shared_ptr<Engine::Mesh>& Mesh() const override { return _mesh; }
  void SetMesh(std::shared_ptr<Engine::Mesh> mesh) { _mesh = std::move(mesh); }
  void ReadFields(FieldReader& reader) override;

 private:
  std::shared_ptr<Engine::Mesh> _mesh;
};

}  // namespace Engine
