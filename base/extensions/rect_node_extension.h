// Size helpers on rectangle nodes. Depends on engine/ui.
#pragma once

#include "engine/ui/rect_node.h"

namespace Pavobase::Extensions::RectNodeExtension {

// The size delta with its x replaced by width (the width itself when the anchors coincide).
void ModifyWidth(Engine::RectNode& self, float width);
// The size delta with its y replaced by height.
void ModifyHeight(Engine::RectNode& self, float height);

}  // namespace Pavobase::Extensions::RectNodeExtension
