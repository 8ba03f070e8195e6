// Tests that have a long variant (more kills, more rounds) run it when SQUADRUN_LONG_TESTS is
// set to anything but "0": `./dev test --long` sets it. Used only by *_test.cpp files.
#pragma once

#include <cstdlib>
#include <string_view>

namespace Engine::Testing {

inline bool LongTests() {
  const char* value = std::getenv("SQUADRUN_LONG_TESTS");
  return value != nullptr && *value != '\0' && std::string_view(value) != "0";
}

}  // namespace Engine::Testing
