// `squadrun course --template FILE --svg MAP` over arbitrary template files, with the game's
// own components and assets: a clean error (exit 1 or 2) or a course, never a crash or a hang.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <sstream>

#include "app/shell/program/course_printer.h"
#include "engine/core/resources.h"
#include "fuzz/fuzz_folder.h"

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  Fuzz::SetMaxInputLength(argc, argv, Engine::Resources::MaxFileBytes);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  Fuzz::SilenceLog();
  App::Shell::CourseCommand command;
  command.TemplateFile = Fuzz::WriteFile("Stage.json", data, size).string();
  command.SvgFile = (Fuzz::Folder() / "map.svg").string();
  std::ostringstream out, err;
  const int code = App::Shell::PrintCourse(command, SQUADRUN_ASSETS, out, err);
  if (code != 0 && err.str().empty()) std::abort();  // a failure always says why
  return 0;
}
