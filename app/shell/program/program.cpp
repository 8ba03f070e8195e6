#include "app/shell/program/program.h"

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <exception>
#include <iostream>
#include <memory>

#include "app/game/values/global_var.h"
#include "app/shell/preview/squad_preview.h"
#include "app/shell/program/autoplay_bot.h"
#include "app/shell/program/course_printer.h"
#include "engine/core/log.h"
#include "engine/core/startup_hooks.h"
#include "engine/core/templates.h"
#include "engine/platform/game_host.h"
#include "engine/platform/screen_layout.h"
#include "engine/platform/window.h"
#include "engine/runtime/runtime.h"

namespace App::Shell {

Program::Program(ProgramOptions options, std::filesystem::path defaultAssets)
    : _options(std::move(options)), _defaultAssets(std::move(defaultAssets)) {}

std::filesystem::path Program::Assets() const {
  return _options.AssetsDir.empty() ? _defaultAssets : std::filesystem::path(_options.AssetsDir);
}

int Program::Run() {
  if (_options.Course) return PrintCourse(_options.CourseArgs, Assets(), std::cout, std::cerr);
  try {
    return RunScene();
  } catch (const Engine::WindowSizeError& e) {  // the --window size asked for
    std::fprintf(stderr, "squadrun: %s\n", Engine::Log::Printable(e.what()).c_str());
    return 2;
  } catch (const std::exception& e) {  // content errors (AssetError) and failures to start
    std::fprintf(stderr, "squadrun: %s\n", Engine::Log::Printable(e.what()).c_str());
    return 1;
  }
}

int Program::RunScene() {
  const auto windowSize = Engine::ScreenLayout::ParseSize(_options.Window);
  if (!windowSize) {
    std::fprintf(stderr, "squadrun: --window takes WIDTHxHEIGHT, like 720x1280, not \"%s\"\n", _options.Window.c_str());
    return 2;
  }
  Engine::RuntimeOptions runtimeOptions;
  runtimeOptions.assetsDir = Assets();
  runtimeOptions.dataDir =
      _options.DataDir.empty() ? Engine::KeyValueStore::DefaultDataDir() : std::filesystem::path(_options.DataDir);
  runtimeOptions.headless = _options.Headless;
  // Nobody watches the headless bot: its frames are played, not planned for drawing.
  runtimeOptions.planFrames = !(_options.Headless && _options.Autoplay && _options.Screenshot.empty());
  // On the heap: in a browser the host's Run never returns and the stack under it is reused.
  auto runtime = std::make_unique<Engine::Runtime>(runtimeOptions);
  if (_options.Stage > 0) GameScene::GlobalVar::StageNo = _options.Stage;

  std::string scene = _options.Scene;
  if (_options.Preview) scene = _options.Squad ? SquadPreviewScene : PreviewScene;
  // The boot scene leads to the title; until the build has one, the game starts in play.
  if (scene.empty()) scene = Engine::Templates::SceneExists(TitleScene) && !_options.Autoplay ? BootScene : GameScene;
  Engine::StartupHooks::RunAll();
  AutoplayBot* bot = nullptr;
  if (_options.Autoplay) bot = &AutoplayBot::Create({_options.Stages, _options.SkipSwap, stdout});
  const bool windowed = !(_options.Headless && _options.Screenshot.empty());
  Engine::HostOptions host;
  std::unique_ptr<Engine::GameHost> gameHost;
  if (windowed) {
    host.Window.Size = *windowSize;
    host.Window.FitDisplay = _options.WindowGiven;
    host.Window.Hidden = _options.Headless;
    if (!_options.Screenshot.empty()) {
      host.ScreenshotSeconds = _options.Seconds;
      host.ScreenshotPath = _options.Screenshot;
    } else {
      host.StopAfterSeconds = _options.Seconds;
      host.FrameTimesPath = _options.FrameTimes;
      host.ExactFrames = _options.ExactFrames;
      if (bot != nullptr) host.Finished = [bot] { return bot->Done(); };
    }
    // Before the first scene: its canvases lay out on the window's screen.
    gameHost = std::make_unique<Engine::GameHost>(*runtime, host);
  }
  runtime->LoadSceneNow(scene);
  if (bot != nullptr && !windowed) return RunAutoplay(*runtime, *bot);

  if (!windowed && scene == SquadPreviewScene) return RunSquadHeadless();
  if (!windowed) {
    const double seconds = _options.Seconds.value_or(10.0);
    const int frames = static_cast<int>(seconds * 60.0 + 0.5);
    runtime->RunFrames(frames);
    std::printf("squadrun: ran scene \"%s\" headless for %d frames (%.2f s of game time)\n", scene.c_str(), frames,
                Engine::Time::Now());
    return 0;
  }
  gameHost->Run();
  if (host.StopAfterSeconds && Engine::Time::Now() >= *host.StopAfterSeconds) {
    std::printf("squadrun: ran scene \"%s\" for %.2f s of game time, then stopped\n", scene.c_str(),
                Engine::Time::Now());
  }
  if (bot != nullptr && bot->Done()) return SkipSwapUnused(*bot);
  return 0;
}

int Program::SkipSwapUnused(const AutoplayBot& bot) const {
  if (_options.SkipSwap == 0 || bot.SkipUsed()) return 0;
  std::fprintf(
      stderr, "squadrun: --skip-swap %d left nothing out: the %d stage(s) played had %d swap(s) outside the tutorial\n",
      _options.SkipSwap, _options.Stages, bot.SwapsOutsideTutorial());
  return 2;
}

int Program::RunAutoplay(Engine::Runtime& runtime, const AutoplayBot& bot) {
  const auto started = std::chrono::steady_clock::now();
  std::int64_t frames = 0;
  // --seconds stops the bot as it stops a windowed run: by game time, as asked.
  const std::int64_t stopAt = _options.Seconds ? static_cast<std::int64_t>(*_options.Seconds * 60.0 + 0.5)
                                               : AutoplayFrameLimit(_options.Stages);
  while (!bot.Done() && frames < stopAt) {
    runtime.RunFrame(1.0 / 60.0);
    ++frames;
  }
  const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
  if (!bot.Done() && _options.Seconds) {
    std::printf("autoplay: stopped after %lld frames (%.1f s of game time), %d of %d stages cleared\n",
                static_cast<long long>(frames), frames / 60.0, bot.Cleared(), _options.Stages);
    return 0;
  }
  if (!bot.Done()) {
    std::fprintf(stderr, "squadrun: autoplay cleared %d of %d stages in %lld frames and gave up\n", bot.Cleared(),
                 _options.Stages, static_cast<long long>(frames));
    return 1;
  }
  std::printf("autoplay: %d stages in %d attempts, %lld frames (%.1f s of game time) in %.2f s, %.0f times real time\n",
              bot.Cleared(), bot.Attempts(), static_cast<long long>(frames), frames / 60.0, wall,
              wall > 0.0 ? frames / 60.0 / wall : 0.0);
  return SkipSwapUnused(bot);
}

int Program::RunSquadHeadless() {
  // Long enough for the longest stage; --seconds sets another limit.
  const double seconds = _options.Seconds.value_or(600.0);
  const auto limit = static_cast<std::int64_t>(seconds * 60.0 + 0.5);
  Engine::Runtime& runtime = Engine::Runtime::Current();
  runtime.RunFrames(1);
  const SquadPreview* preview = Engine::World::FindFirst<SquadPreview>();
  if (!preview) {
    std::fprintf(stderr, "squadrun: the scene \"%s\" has no SquadPreview\n", SquadPreviewScene);
    return 1;
  }
  while (!preview->Finished() && Engine::Time::FrameCount() < limit) runtime.RunFrames(1);
  const int stage = GameScene::GlobalVar::StageNo == 0 ? 1 : GameScene::GlobalVar::StageNo;
  std::printf("squadrun: squad on stage %d: %s at distance %.2f of %.2f, runners alive %d of 3, %lld frames\n", stage,
              preview->ReachedGoal() ? "goal reached" : (preview->Finished() ? "no runner left" : "stopped"),
              preview->Distance(), preview->TrackLength(), preview->RunnersAlive(),
              static_cast<long long>(Engine::Time::FrameCount()));
  return 0;
}

}  // namespace App::Shell
