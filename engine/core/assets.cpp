/*
 * Fetches the current Resources through Service on each call, keeping no pointer.
 */
#include "engine/core/assets.h"

#include "engine/core/service.h"

namespace Engine {

Resources& Assets::Current() { return Service<Resources>::Get(); }

}  // namespace Engine
