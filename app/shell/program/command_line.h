// The program's command line: what to run (the game, a preview, a screenshot, the course
// printer) and where settings live. Parsing reports bad values with a message and a code.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace App::Shell {

// The longest run --seconds asks for: a day of game time.
inline constexpr double MaxSeconds = 86400.0;

struct CourseCommand {
  int Stage = 0;
  std::string TemplateFile;  // a stage template file instead of a stage number
  std::optional<int> Seed;
  std::optional<std::vector<int>> Ratios;
  std::optional<std::vector<float>> Spans;
  std::string SvgFile;
};

struct ProgramOptions {
  bool Course = false;
  CourseCommand CourseArgs;
  bool Headless = false;
  bool Autoplay = false;
  int Stages = 7;    // stages the bot clears
  int SkipSwap = 0;  // the swap the bot leaves out once, from 1; 0 for none
  bool Preview = false;
  bool Squad = false;  // with Preview: the squad runs the stage
  std::string Scene;
  int Stage = 0;
  std::optional<double> Seconds;
  std::string Screenshot;
  std::string DataDir;
  std::string Window = "720x1280";
  bool WindowGiven = false;  // --window was on the command line (the default may not fit a screen)
  std::string AssetsDir;
  std::string FrameTimes;    // a CSV file for every frame's time, with a window
  bool Verbose = false;      // the log's debug lines too
  bool ExactFrames = false;  // in a window: 1/60 s of game time a frame, however long it takes
  std::string Record;        // in a window: write the player's input to this file
  std::string Replay;        // play this recording's input instead of a player's
};

struct ParseResult {
  std::optional<ProgramOptions> Options;  // none when the program should stop
  int ExitCode = 0;
  std::string Output;  // help or error text
};

ParseResult ParseCommandLine(int argc, char** argv);

}  // namespace App::Shell
