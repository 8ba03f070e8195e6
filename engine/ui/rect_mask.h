// Clips the drawing and the pointer hits of its object's subtree to the object's rectangle
// (its screen bounding box; masks inside masks clip to the overlap). Scroll views put one
// on their viewport. No template fields.
#pragma once

#include "engine/core/component.h"

namespace Engine {

class RectMask : public Component {};

}  // namespace Engine
