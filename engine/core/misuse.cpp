#include "engine/core/misuse.h"

#include <cstdio>
#include <cstdlib>
#include <string>

#include "engine/core/log.h"

namespace Engine {
namespace {

std::string Message(std::string_view call, std::string_view problem) {
  std::string message = "misuse of ";
  message.append(call).append(": ").append(problem);
  return message;
}

// Straight to standard error: a sink that tests installed would swallow the last words.
[[noreturn]] void Abort(const std::string& message) {
  std::fprintf(stderr, "error: %s\n", message.c_str());
  std::fflush(stderr);
  std::abort();
}

}  // namespace

void Misuse(std::string_view call, std::string_view problem) {
  const std::string message = Message(call, problem);
  if constexpr (MisuseAborts) Abort(message);
  Log::Error(message);
}

void MisuseFatal(std::string_view call, std::string_view problem) { Abort(Message(call, problem)); }

}  // namespace Engine
