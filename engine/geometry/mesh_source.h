// A component that holds a mesh for others on its object: the mesh filter gives its mesh to
// the renderer and to a mesh collider, which finds it through this interface without
// knowing about rendering.
#pragma once

#include <memory>

#include "engine/geometry/mesh.h"

namespace Engine {

class IMeshSource {
 public:
  virtual ~IMeshSource() = default;
  virtual const std::shared_ptr<Engine::Mesh>& Mesh() const = 0;
};

}  // namespace Engine
