// "squadrun course": builds one stage headless and prints its generated course as JSON on
// standard output, optionally with a top-down SVG map, so that a designer can try seeds,
// ratios and spans for a stage before choosing them.
#pragma once

#include <filesystem>
#include <iosfwd>

#include "app/shell/program/command_line.h"

namespace App::Shell {

// Returns the process exit code; errors go to the error stream with what is wrong.
int PrintCourse(const CourseCommand& command, const std::filesystem::path& assetsDir, std::ostream& out,
                std::ostream& err);

}  // namespace App::Shell
