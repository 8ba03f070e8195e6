/*
 * Answers focus queries from the current runtime's FocusState, looked up afresh on each call.
 */
#include "engine/core/application.h"

#include "engine/core/service.h"

namespace Engine {

bool Application::IsFocused() { return Service<FocusState>::Get().focused; }
std::uint64_t Application::FocusLosses() { return Service<FocusState>::Get().losses; }

}  // namespace Engine
