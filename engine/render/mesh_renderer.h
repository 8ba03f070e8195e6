// Draws its object's mesh filter with a material. The shared material may be used by many
// renderers; Material() gives this renderer its own copy on first use, as tinting needs.
#pragma once

#include <memory>
#include <optional>

#include "engine/core/component.h"
#include "engine/render/material.h"

namespace Engine {

class MeshRenderer : public Component {
 public:
  const std::shared_ptr<Engine::Material>& SharedMaterial() const { return _material; }
  void SetSharedMaterial(std::shared_ptr<Engine::Material> material) {
    _material = std::move(material);
    _ownsMaterial = false;
  }
  // This renderer's own material, copied from the shared one the first time it is asked for.
  const std::shared_ptr<Engine::Material>& Material();

  void ReadFields(FieldReader& reader) override;

 protected:
  const std::type_info* LiveListType() const override { return &typeid(MeshRenderer); }

 private:
  std::shared_ptr<Engine::Material> _material;
  bool _ownsMaterial = false;
};

}  // namespace Engine
