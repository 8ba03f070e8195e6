// Programmer errors: a call used against its contract (an operation before the set-up it
// needs, a handle that names nothing, a value outside an enumeration). Content and user
// errors are not misuse; they are AssetErrors that name the file, the object and the field.
//
// A build with checks (Debug, the sanitizer and fuzz builds) writes the message, naming the
// call, and aborts, so a test or a developer meets the fault where it happens. A release
// build writes the same message on the error log each time and returns; the call then takes
// the safe path its header states. A call with no safe path (a reference to nothing) uses
// MisuseFatal, which stops the program in every build.
#pragma once

#include <string_view>

namespace Engine {

// SQUADRUN_CHECKS: set by the sanitizer and fuzz configurations, whatever their build type.
#if !defined(NDEBUG) || defined(SQUADRUN_CHECKS)
inline constexpr bool MisuseAborts = true;
#else
inline constexpr bool MisuseAborts = false;
#endif

// Reports misuse of `call` ("ScreenFader::Fold"): aborts in a build with checks, else logs.
void Misuse(std::string_view call, std::string_view problem);
// Reports misuse of `call` and stops the program, in every build.
[[noreturn]] void MisuseFatal(std::string_view call, std::string_view problem);

// The condition; when it is false, reports misuse of `call` first.
inline bool Expect(bool condition, std::string_view call, std::string_view problem) {
  if (!condition) [[unlikely]]
    Misuse(call, problem);
  return condition;
}

}  // namespace Engine
