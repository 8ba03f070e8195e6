/*
 * Changes one axis of a node's local position by editing a copy and setting it back whole, whereas
 * distances are measured between world positions.
 */
#include "base/extensions/node_extension.h"

namespace Pavobase::Extensions::NodeExtension {

void ModifyLocalPositionX(Engine::Node& self, float x) {
  Vec3 p = self.LocalPosition();
  p.x = x;
  self.SetLocalPosition(p);
}

void ModifyLocalPositionY(Engine::Node& self, float y) {
  Vec3 p = self.LocalPosition();
  p.y = y;
  self.SetLocalPosition(p);
}

float Distance(const Engine::Node& self, const Engine::Node& other) {
  return Math::Length(other.Position() - self.Position());
}

}  // namespace Pavobase::Extensions::NodeExtension
