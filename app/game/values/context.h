// The game scene's registry: how the scene's states reach the stage, the unit dolly, the
// runners, the camera brain and the score the stage began with. It refers to, and does not own, what the scene set-up
// registers.
#pragma once

#include <array>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/scene_instance.h"

namespace Engine {
class CameraBrain;
}  // namespace Engine

namespace App::GameScene::Entities {
class PlayerUnit;
class PlayerUnitDolly;
class Stage;
}  // namespace App::GameScene::Entities

namespace App::GameScene {

class Context final : public Engine::Component {
 public:
  // The registered instance of the loaded scene, looked up again once the old one is gone
  // or another runtime's scene is running (one runtime may run inside another); none when
  // the scene has no Context.
  static Context* Instance();

  Engine::Ref<Entities::Stage> Stage;
  // Set in the scene ("_dolly"); the code never writes it.
  Engine::Ref<Entities::PlayerUnitDolly> Dolly;
  // The brain whose default blend the prepare state switches.
  Engine::Ref<Engine::CameraBrain> CameraControl;
  // The three runners in creation order: green, yellow, red.
  std::array<Engine::Ref<Entities::PlayerUnit>, 3> Units;
  // GlobalVar::Score when the current stage began; a retry puts it back.
  int BaseScore = 0;

  void ReadFields(Engine::FieldReader& reader) override;

 protected:
  void OnDestroy() override;

 private:
  static inline Engine::SceneInstance<Context> _instance;
};

}  // namespace App::GameScene
