// Strings that many objects share and few differ (template paths, tags): one copy each, kept
// for the program's life, so that a holder keeps a pointer instead of a string. Main thread
// only, as the scene that asks for them.
#pragma once

#include <string>
#include <string_view>

namespace Engine {

// The one copy of the text; the same address for equal texts.
const std::string& InternedString(std::string_view text);

}  // namespace Engine
