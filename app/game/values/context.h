// The game scene's registry: how the scene's states reach the stage, the camera brain and the
// score the stage began with. It refers to, and does not own, what the scene set-up registers.
#pragma once

#include "engine/core/component.h"
#include "engine/core/object.h"

namespace Engine {
class CameraBrain;
}

namespace App::GameScene::Entities {
class Stage;
}

namespace App::GameScene {

class Context final : public Engine::Component {
 public:
  // The registered instance of the loaded scene, looked up again once the old one is gone;
  // none when the scene has no Context.
  static Context* Instance();

  Engine::Ref<Entities::Stage> Stage;
  // The brain whose default blend the prepare state switches.
  Engine::Ref<Engine::CameraBrain> CameraControl;
  // GlobalVar::Score when the current stage began; a retry puts it back.
  int BaseScore = 0;

 protected:
  void OnDestroy() override;

 private:
  static inline Engine::Ref<Context> _instance;
};

}  // namespace App::GameScene
