// Squad Run: parses the command line and runs the program.
#include <cstdio>

#include "app/shell/program/command_line.h"
#include "app/shell/program/program.h"
#include "engine/core/log.h"

int main(int argc, char** argv) {
  App::Shell::ParseResult parsed = App::Shell::ParseCommandLine(argc, argv);
  if (!parsed.Options) {
    std::fputs(parsed.Output.c_str(), parsed.ExitCode == 0 ? stdout : stderr);
    return parsed.ExitCode;
  }
  // Debug lines are for whoever looks into a run, not for every play.
  Engine::Log::SetDebugEnabled(parsed.Options->Verbose);
  return App::Shell::Program(std::move(*parsed.Options), SQUADRUN_ASSETS).Run();
}
