// The title's "BEST 12,300" under the logo: the stored best score, grouped as the device
// writes numbers. Before any score has been kept the object hides itself.
//
// Template fields of "BestScoreLabel": "_label" (required, {"ref": ...} to a Text).
#pragma once

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/ui/text.h"

namespace App::TitleScene::Controllers {

class BestScoreLabel final : public Engine::Component {
 public:
  void ReadFields(Engine::FieldReader& reader) override;

 protected:
  void Awake() override;

 private:
  Engine::Ref<Engine::Text> _label;
};

}  // namespace App::TitleScene::Controllers
