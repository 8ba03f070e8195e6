/*
 * Frees a life token when neither its object nor a handle needs it.
 */
#include "engine/core/object.h"

namespace Engine {

void LifeToken::Free() { delete this; }

}  // namespace Engine
