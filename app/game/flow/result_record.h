// The record under a result screen: the score of the run and the best ever, with "NEW BEST!"
// when this result beat the best kept before it, and on the clear screen of the last stage
// the line that says every stage is cleared. It records the score when its screen opens (its
// Start: the result screens open once per scene), so the best is written only then.
//
// Template fields of "ResultRecord": "_score", "_best" (required, {"ref": ...} to Texts),
// "_newBest" (required, the object shown on a new best), "_allStagesCleared" (optional, the
// object shown when the stage just cleared is the last of the order).
#pragma once

#include <string>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/ui/text.h"

namespace App::GameScene::Controllers {

class ResultRecord final : public Engine::Component {
 public:
  // "SCORE 12,300", grouped as the device writes numbers.
  static std::string ScoreLine(int score);

  // Whether this result beat the best that was kept before it.
  bool IsNewBest() const { return _isNewBest; }

  void ReadFields(Engine::FieldReader& reader) override;

 protected:
  void Awake() override;
  void Start() override;

 private:
  Engine::Ref<Engine::Text> _score;
  Engine::Ref<Engine::Text> _best;
  Engine::Ref<Engine::SceneObject> _newBest;
  Engine::Ref<Engine::SceneObject> _allStagesCleared;
  bool _isNewBest = false;
};

}  // namespace App::GameScene::Controllers
