// Squad Run: parses the command line and runs the program.
#include <cstdio>

#include "app/shell/program/command_line.h"
#include "app/shell/program/program.h"

int main(int argc, char** argv) {
  App::Shell::ParseResult parsed = App::Shell::ParseCommandLine(argc, argv);
  if (!parsed.Options) {
    std::fputs(parsed.Output.c_str(), parsed.ExitCode == 0 ? stdout : stderr);
    return parsed.ExitCode;
  }
  return App::Shell::Program(std::move(*parsed.Options), SQUADRUN_ASSETS).Run();
}
