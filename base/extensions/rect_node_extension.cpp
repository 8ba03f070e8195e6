/*
 * Resizes a rectangle node along one axis by rewriting its size delta with the other component
 * carried over.
 */
#include "base/extensions/rect_node_extension.h"

namespace Pavobase::Extensions::RectNodeExtension {

void ModifyWidth(Engine::RectNode& self, float width) { self.SetSizeDelta({width, self.SizeDelta().y}); }

void ModifyHeight(Engine::RectNode& self, float height) { self.SetSizeDelta({self.SizeDelta().x, height}); }

}  // namespace Pavobase::Extensions::RectNodeExtension
