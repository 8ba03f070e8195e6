/*
 * Registers RectMask, which has no behaviour of its own, under its name.
 */
#include "engine/ui/rect_mask.h"

#include "engine/core/component_registry.h"

namespace Engine {

REGISTER_COMPONENT(RectMask, "RectMask");

}  // namespace Engine
