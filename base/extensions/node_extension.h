// Position helpers on scene-object nodes. Depends on engine/core.
#pragma once

#include "engine/core/node.h"

namespace Pavobase::Extensions::NodeExtension {

// The local position with its x replaced.
void ModifyLocalPositionX(Engine::Node& self, float x);
// The local position with its y replaced.
void ModifyLocalPositionY(Engine::Node& self, float y);
// The length of (other's world position - self's world position).
float Distance(const Engine::Node& self, const Engine::Node& other);

}  // namespace Pavobase::Extensions::NodeExtension
