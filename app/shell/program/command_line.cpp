/*
 * Turns the arguments into a filled ProgramOptions, or into an exit code and a text for the caller
 * to print. CLI11 writes the values into one local ProgramOptions as it parses and runs the Check
 * functions on single values. Rules about options given together come after the parse, when it is
 * known whether the course subcommand was used. The first rule broken ends the work with code 2
 * and leaves Options empty, so Options alone tells a run from a stop.
 */
#include "app/shell/program/command_line.h"

#include <climits>
#include <cmath>
#include <sstream>

#include <fmt/format.h>

#include <CLI/CLI.hpp>

#include "engine/core/templates.h"
#include "engine/platform/screen_layout.h"

namespace App::Shell {

namespace {

// Game time to run: a finite span from one frame to MaxSeconds, so the frame count it gives
// stays an exact integer.
std::string CheckSeconds(const std::string& text) {
  double seconds = 0.0;
  std::istringstream in(text);
  in >> seconds;
  // The stream is tested before peek, as peek at the end of the text can itself set the fail bit.
  // Peeking for the end refuses trailing text: "2s" reads 2 and leaves the s.
  const bool valid = in && in.peek() == std::char_traits<char>::eof() && std::isfinite(seconds);
  // At 60 frames a second 0.01 gives 0.6 of a frame and is refused, while 0.0167 gives 1.002 and
  // passes. An empty string tells CLI11 that the value is good.
  if (valid && seconds * 60.0 >= 1.0 && seconds <= MaxSeconds) return {};
  return fmt::format("--seconds takes a number of seconds from 1/60 to {}, not \"{}\"", MaxSeconds, text);
}

std::string CheckWindow(const std::string& text) {
  if (Engine::ScreenLayout::ParseSize(text)) return {};
  return fmt::format("--window takes WIDTHxHEIGHT, like 720x1280, each 1 to 16384, not \"{}\"", text);
}

// A seed counts the generator's skipped steps: 0 or more, as a stage template's _seed.
std::string CheckSeed(const std::string& text) {
  // Wider than the int it ends up in, so 4294967299 is read whole and fails the INT_MAX test
  // instead of wrapping round to 3.
  long long seed = -1;
  std::istringstream in(text);
  in >> seed;
  if (in && in.peek() == std::char_traits<char>::eof() && seed >= 0 && seed <= INT_MAX) return {};
  return fmt::format("--seed takes a seed from 0 to {}, not \"{}\"", INT_MAX, text);
}

std::string CheckSceneName(const std::string& name) {
  if (Engine::Templates::IsSceneName(name)) return {};
  return "--scene takes the name of a scene of assets/Scenes (letters, digits, '_', '-', '.'), not the path \"" + name +
         "\"";
}

// An option given where it would change nothing, or empty when every one given is used.
std::string UnusedOption(const CLI::App& app, const ProgramOptions& o) {
  // Options are looked up with count, not by their fields, so one given with its default value is
  // still refused. The --stage counted is the app's, not the course's own: "--stage 2 course
  // --stage 1" is refused. --stages, --skip-swap and --squad need no entry, since they require
  // --autoplay or --preview, which are listed.
  if (o.Course) {
    for (const char* option : {"--headless", "--autoplay", "--preview", "--scene", "--stage", "--seconds",
                               "--screenshot", "--data-dir", "--window", "--frame-times", "--record", "--replay"}) {
      if (app.count(option) > 0)
        return fmt::format("{} is not an option of course, which reads a stage and plays nothing", option);
    }
  }
  if (o.Preview && app.count("--scene") > 0) return "--scene is not used with --preview, which has scenes of its own";
  const bool stageScene = o.Scene == "GameScene" || o.Scene == "Preview" || o.Scene == "SquadPreview";
  // A stage with --scene KitGallery, or with no scene at all, is refused here; the three names
  // above are the scenes that may have one.
  if (app.count("--stage") > 0 && !o.Preview && !o.Autoplay && !stageScene) {
    return "--stage chooses the stage of --preview, --autoplay or --scene GameScene; a game started from the title "
           "begins at stage 1";
  }
  if (app.count("--window") > 0 && o.Headless && o.Screenshot.empty()) {
    return "--window sizes a window; --headless shows none unless --screenshot is given";
  }
  if (!o.Record.empty()) {
    if (o.Headless || !o.Screenshot.empty())
      return "--record records a player's input in a window: not with --headless or --screenshot, which take none";
    if (o.Autoplay || o.Preview) {
      return "--record records a player's input: not with --autoplay or --preview, whose gestures are made above "
             "the input it records";
    }
    if (o.ExactFrames) return "--exact-frames is not needed with --record, which runs exact frames already";
  }
  // A --record that the block above lets through is still refused here beside --replay.
  // --headless, --frame-times, --assets and --verbose are left out of the list, so a replay may
  // have them.
  if (!o.Replay.empty()) {
    for (const char* option : {"--record", "--autoplay", "--preview", "--scene", "--stage", "--seconds", "--screenshot",
                               "--data-dir", "--window", "--exact-frames"}) {
      if (app.count(option) > 0) {
        return fmt::format(
            "{} is not an option of --replay: the recording holds the scene, stage, settings and length of its run, "
            "and the window takes its screen size; a replay runs exact frames and saves no settings",
            option);
      }
    }
  }
  return {};
}

}  // namespace

ParseResult ParseCommandLine(int argc, char** argv) {
  // The parser keeps references into o and fills it during parse, so o must stay in place until
  // parse returns.
  ProgramOptions o;
  CLI::App app{"Squad Run: swipe to swap the runners so that each meets only its own colour."};
  app.set_help_flag("-h,--help", "Show this help");
  app.add_flag("--headless", o.Headless, "No window: null renderer and audio");
  CLI::Option* autoplay = app.add_flag(
      "--autoplay", o.Autoplay, "A bot plays the game scene through the real input path (watch it without --headless)");
  app.add_option("--stages", o.Stages, "With --autoplay: how many stages the bot clears")
      ->check(CLI::Range(1, 1000))
      ->needs(autoplay);
  app.add_option("--skip-swap", o.SkipSwap, "With --autoplay: leave out the K-th swap once, so a runner is lost")
      ->check(CLI::Range(1, 1000))
      ->needs(autoplay);
  CLI::Option* preview = app.add_flag("--preview", o.Preview, "Fly the camera along a stage (--stage N)");
  app.add_flag("--squad", o.Squad, "With --preview: the squad runs the stage with the tracking camera and no input")
      ->needs(preview);
  app.add_option("--scene", o.Scene, "Start in this scene instead of the boot scene")->check(CheckSceneName);
  // The range keeps out 0, so a Stage of 0 later means that none was given.
  app.add_option("--stage", o.Stage, "Stage number for --preview and the game scene")->check(CLI::Range(1, 7));
  app.add_option("--seconds", o.Seconds, "Run this many seconds of game time, then stop")->check(CheckSeconds);
  app.add_option("--screenshot", o.Screenshot, "Render and save the last frame as PNG (with --seconds)");
  app.add_option("--data-dir", o.DataDir, "Where settings are kept");
  app.add_option("--window", o.Window,
                 "Window size WxH in window coordinates (at most the largest texture the display draws)")
      ->capture_default_str()
      ->check(CheckWindow);
  app.add_option("--assets", o.AssetsDir, "The assets folder (defaults to the one the program was built with)");
  app.add_flag("-v,--verbose", o.Verbose,
               "Also print the debug lines (the hand's prompts, the tutorial's swaps, the audio driver chosen)");
  app.add_flag("--exact-frames", o.ExactFrames,
               "In a window: every frame advances exactly 1/60 s of game time however long it takes, as headless "
               "runs do (a slow machine then plays in slow motion, frame for frame as a phone at 60 Hz)");
  app.add_option("--record", o.Record,
                 "In a window: write every pointer and key event with its frame to this file (frames are then exact "
                 "1/60 s, as with --exact-frames), for --replay");
  app.add_option("--replay", o.Replay,
                 "Play a file made by --record instead of a player's input, from the settings it began with, "
                 "headless with --headless; prints the run's state at the end and whether it is the recorded one");
  app.add_option("--frame-times", o.FrameTimes,
                 "In a window: write every frame's time to this CSV file and print its percentiles at the end");

  CLI::App* course = app.add_subcommand("course", "Print a stage's generated course as JSON");
  CourseCommand& c = o.CourseArgs;
  // No range check here: 0 stands for no stage, and the tests after the parse give messages of
  // their own.
  course->add_option("--stage", c.Stage, "Stage number, 1 to 7");
  course->add_option("--template", c.TemplateFile, "A stage template file to read instead");
  course->add_option("--seed", c.Seed, "Override the template's seed (0 or more)")->check(CheckSeed);
  course->add_option("--ratios", c.Ratios, "Override the pattern ratios: A,B,C")->delimiter(',')->expected(3);
  // The fixed count of two is what lets PrintCourse read both spans without testing the size.
  course->add_option("--spans", c.Spans, "Override the spans after one and two swaps: X,Y")
      ->delimiter(',')
      ->expected(2);
  course->add_option("--svg", c.SvgFile, "Also write a top-down map of the track as SVG");
  // Shares its field with the app's --assets, so the folder can be given before or after the word
  // course.
  course->add_option("--assets", o.AssetsDir, "The assets folder");

  ParseResult result;
  try {
    // --help arrives as a ParseError too. app.exit gives 0 for it, so the result has no Options,
    // code 0 and the help text.
    app.parse(argc, argv);
  } catch (const CLI::ParseError& e) {
    std::ostringstream out, err;
    // Bad values exit with 2, whatever code the parser keeps for its kind of error.
    result.ExitCode = app.exit(e, out, err) == 0 ? 0 : 2;
    result.Output = out.str() + err.str();
    return result;
  }
  o.Course = course->parsed();
  // True when both are missing (true == true) and when both are given (false == false). A typed
  // --stage 0 counts as missing.
  if (o.Course && (c.Stage == 0) == c.TemplateFile.empty()) {
    result.ExitCode = 2;
    result.Output = "squadrun course: give either --stage N (1 to 7) or --template FILE\n";
    return result;
  }
  if (o.Course && c.TemplateFile.empty() && (c.Stage < 1 || c.Stage > 7)) {
    result.ExitCode = 2;
    result.Output = "squadrun course: --stage must be 1 to 7, not " + std::to_string(c.Stage) + "\n";
    return result;
  }
  // Tested before UnusedOption, so --frame-times with course gets this message and not the one
  // from that function's list.
  if (!o.FrameTimes.empty() && (o.Headless || !o.Screenshot.empty() || o.Course)) {
    result.ExitCode = 2;
    result.Output =
        "squadrun: --frame-times times the frames a window shows: not with --headless, --screenshot or course\n";
    return result;
  }
  if (o.ExactFrames && (o.Headless || !o.Screenshot.empty() || o.Course)) {
    result.ExitCode = 2;
    result.Output =
        "squadrun: --exact-frames sets the clock of a window's frames: not with --headless, --screenshot or course "
        "(they run exact frames already)\n";
    return result;
  }
  if (const std::string problem = UnusedOption(app, o); !problem.empty()) {
    result.ExitCode = 2;
    result.Output = "squadrun: " + problem + "\n";
    return result;
  }
  // Window has a default, so only the count shows whether the user chose the size.
  o.WindowGiven = app.count("--window") > 0;
  // A screenshot is of the last frame, so the run needs an end: 2.0 seconds unless --seconds gave
  // another.
  if (!o.Screenshot.empty() && !o.Seconds) o.Seconds = 2.0;
  result.Options = o;
  return result;
}

}  // namespace App::Shell
