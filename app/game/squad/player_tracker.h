// Copies a target node's world position once per physics step, for a virtual camera to look
// at. Without a target it stays where it is.
#pragma once

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/scene_object.h"

namespace App::GameScene::Entities {

class PlayerTracker final : public Engine::Component {
 public:
  void SetTarget(Engine::Node& target) { _target = &target.Owner(); }
  Engine::SceneObject* Target() const { return _target.Get(); }

 protected:
  void FixedUpdate() override;

 private:
  Engine::Ref<Engine::SceneObject> _target;
};

}  // namespace App::GameScene::Entities
