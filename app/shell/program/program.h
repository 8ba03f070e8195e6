// The program: runs what the command line asks for (the course printer, the game in a
// window, headless, a preview flight, a screenshot) and turns content errors into a clear
// message and a non-zero exit code.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>

#include "app/shell/program/command_line.h"

namespace Engine {
class Runtime;
struct InputRecording;
}  // namespace Engine

namespace App::Shell {

class AutoplayBot;

class Program {
 public:
  // The scene the game starts in when no other is asked for.
  static constexpr const char* BootScene = "BootScene";
  static constexpr const char* PreviewScene = "Preview";
  static constexpr const char* GameScene = "GameScene";
  static constexpr const char* TitleScene = "TitleScene";
  // A minute of game time for each stage the bot clears, and one more: the longest stage
  // takes under 53 s with its tutorial, so a bot that has not cleared its stages by then is
  // stuck.
  static constexpr std::int64_t AutoplayFramesPerStage = 60 * 60;
  static std::int64_t AutoplayFrameLimit(int stages) { return AutoplayFramesPerStage * (stages + 1); }
  static constexpr const char* SquadPreviewScene = "SquadPreview";

  explicit Program(ProgramOptions options, std::filesystem::path defaultAssets);
  int Run();

  // A runtime set up as a recording's run began (its settings in memory, its stage and random
  // seed, the start-up hooks run); the caller gives it the pointer source and loads the
  // recording's scene. A replay starts here, and so does a run recorded to be replayed.
  static std::unique_ptr<Engine::Runtime> StartRun(const Engine::InputRecording& beginning,
                                                   const std::filesystem::path& assets, bool headless);

 private:
  int RunScene();
  // Plays a recording (--replay) from the settings, stage and seed it began with, and
  // compares the run's end with the recorded one.
  int RunReplay();
  // The header of a recording of this run: its scene, stage, settings and random seed.
  static Engine::InputRecording Beginning(Engine::Runtime& runtime, const std::string& scene, std::uint32_t seed);
  static bool IsRecordableKey(const std::string& key);
  int RunAutoplay(Engine::Runtime& runtime, const AutoplayBot& bot);
  // Exit code 2 and why, when --skip-swap asked for a swap the run never made.
  int SkipSwapUnused(const AutoplayBot& bot) const;
  // Runs the squad preview headless until its run is over; prints how far it got.
  int RunSquadHeadless();
  std::filesystem::path Assets() const;

  ProgramOptions _options;
  std::filesystem::path _defaultAssets;
};

}  // namespace App::Shell
