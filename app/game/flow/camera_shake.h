// A short shake of the real camera: for a moment after Shake it is pushed a little across
// its view, less and less, after the camera brain has placed it (its LateUpdate follows the
// brain's on the same object, and the brain places the camera anew each frame, so nothing is
// left over). Game time: a paused game does not shake.
//
// Template fields of "CameraShake": "_seconds" [0.2], "_amplitude" [0.05] (world units: a few
// pixels at the squad's distance).
#pragma once

#include "engine/core/component.h"
#include "math/vec.h"

namespace App::GameScene::Controllers {

class CameraShake final : public Engine::Component {
 public:
  void Shake() { _left = _seconds; }
  bool IsShaking() const { return _left > 0.0f; }
  // The push at a time into the shake.
  Vec3 OffsetAt(float elapsed) const;

  void ReadFields(Engine::FieldReader& reader) override;

 protected:
  void LateUpdate() override;

 private:
  float _seconds = 0.2f;
  float _amplitude = 0.05f;
  float _left = 0.0f;
};

}  // namespace App::GameScene::Controllers
