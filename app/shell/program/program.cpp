/*
 * Turns the parsed options into one way of running the game and the outcome into an exit code: 0
 * for a finished run, 1 for a failure in content or in the run, 2 for an option that cannot be
 * honoured. Run picks the course printer or RunScene, which passes recordings on to RunReplay and
 * otherwise builds the runtime, adds a bot, window host and recorder as asked, loads the scene and
 * drives the frames. The stage number and the random generator are shared by the whole process, so
 * stage, settings and seed must be in place before the start-up hooks and the scene load.
 * Recording and replay follow the same order, because their RunTrace summaries are compared at the
 * end.
 */
#include "app/shell/program/program.h"

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <exception>
#include <iostream>
#include <memory>
#include <random>

#include "app/game/values/global_var.h"
#include "app/shell/preview/squad_preview.h"
#include "app/shell/program/autoplay_bot.h"
#include "app/shell/program/course_printer.h"
#include "app/shell/program/run_trace.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/core/startup_hooks.h"
#include "engine/core/templates.h"
#include "engine/input/input_recorder.h"
#include "engine/input/input_recording.h"
#include "engine/platform/game_host.h"
#include "engine/platform/screen_layout.h"
#include "engine/platform/window.h"
#include "engine/runtime/runtime.h"

namespace App::Shell {

Program::Program(ProgramOptions options, std::filesystem::path defaultAssets)
    : _options(std::move(options)), _defaultAssets(std::move(defaultAssets)) {}

// The course printer, live runs and replays all take their folder from here, so an override
// reaches every mode alike.
std::filesystem::path Program::Assets() const {
  return _options.AssetsDir.empty() ? _defaultAssets : std::filesystem::path(_options.AssetsDir);
}

// Handlers are tried in order, so the one for the window size, with code 2, has to stay ahead of
// the one for std::exception, with code 1. The course printer is given both streams and returns
// its own exit code.
int Program::Run() {
  if (_options.Course) return PrintCourse(_options.CourseArgs, Assets(), std::cout, std::cerr);
  try {
    return RunScene();
  } catch (const Engine::WindowSizeError& e) {  // the --window size asked for
    // The message may quote text from outside the program, so it goes through Printable before it
    // reaches the terminal.
    std::fprintf(stderr, "squadrun: %s\n", Engine::Log::Printable(e.what()).c_str());
    return 2;
  } catch (const std::exception& e) {  // content errors (AssetError) and failures to start
    std::fprintf(stderr, "squadrun: %s\n", Engine::Log::Printable(e.what()).c_str());
    return 1;
  }
}

int Program::RunScene() {
  // Parsed before the modes part, so a malformed size gives exit code 2 even for a headless run or
  // a replay, which do not use the size.
  const auto windowSize = Engine::ScreenLayout::ParseSize(_options.Window);
  if (!windowSize) {
    std::fprintf(stderr, "squadrun: --window takes WIDTHxHEIGHT, like 720x1280, not \"%s\"\n", _options.Window.c_str());
    return 2;
  }
  // Leaves before a runtime exists, because StartRun builds one of its own that keeps its settings
  // in memory instead of the data folder.
  if (!_options.Replay.empty()) return RunReplay();
  Engine::RuntimeOptions runtimeOptions;
  runtimeOptions.assetsDir = Assets();
  runtimeOptions.dataDir =
      _options.DataDir.empty() ? Engine::KeyValueStore::DefaultDataDir() : std::filesystem::path(_options.DataDir);
  runtimeOptions.headless = _options.Headless;
#ifdef __EMSCRIPTEN__
  // The page's first frame does not wait for the browser's audio context: the host opens the
  // device on the frame after it, unless a sound was wanted sooner.
  runtimeOptions.audioDeviceLater = true;
#endif
  // Nobody watches the headless bot: its frames are played, not planned for drawing.
  runtimeOptions.planFrames = !(_options.Headless && _options.Autoplay && _options.Screenshot.empty());
  // On the heap: in a browser the host's frames go on after this function has returned.
  auto runtime = std::make_unique<Engine::Runtime>(runtimeOptions);
  // Stage 0 means none was chosen and leaves the global as it is. This has to come before
  // Beginning, which copies the global into the recording's header. Name lookup before :: skips
  // variables, so GameScene here is not the scene name constant of this class.
  if (_options.Stage > 0) GameScene::GlobalVar::StageNo = _options.Stage;

  // A preview replaces the scene that was asked for. With no scene named, a build that has the
  // title starts at BootScene, but with autoplay it starts in GameScene, where the bot can play at
  // once.
  std::string scene = _options.Scene;
  if (_options.Preview) scene = _options.Squad ? SquadPreviewScene : PreviewScene;
  // The boot scene leads to the title; until the build has one, the game starts in play.
  if (scene.empty()) scene = Engine::Templates::SceneExists(TitleScene) && !_options.Autoplay ? BootScene : GameScene;
  const bool recording = !_options.Record.empty();
  Engine::InputRecording header;
  if (recording) {
    // How the run begins, before anything reads the settings or draws a random number.
    header = Beginning(*runtime, scene, std::random_device{}());
    // The generator gets the very seed stored in the header, and before the hooks and the scene
    // can draw from it. A draw made ahead of this point would be missing from the replay and shift
    // the numbers after it.
    Engine::Random::Seed(header.Seed);
  }
  Engine::StartupHooks::RunAll();
  // Stays null without autoplay, which the checks below rely on. Create returns a reference, and
  // this function does not delete the bot.
  AutoplayBot* bot = nullptr;
  if (_options.Autoplay) bot = &AutoplayBot::Create({_options.Stages, _options.SkipSwap, stdout});
  // False just for a headless run without a screenshot. Headless with a screenshot still gets a
  // host, whose window is hidden.
  const bool windowed = !(_options.Headless && _options.Screenshot.empty());
  Engine::HostOptions host;
  // Declared after the runtime and so destroyed before it, as the host is built on a reference to
  // it.
  std::unique_ptr<Engine::GameHost> gameHost;
  RunTrace trace;
  if (windowed) {
    host.Window.Size = *windowSize;
    host.Window.FitDisplay = _options.WindowGiven;
    host.Window.Hidden = _options.Headless;
    if (!_options.Screenshot.empty()) {
      // With a screenshot, the seconds set when the picture is taken. The stop time, frame times
      // and finish checks are set up in the other branch.
      host.ScreenshotSeconds = _options.Seconds;
      host.ScreenshotPath = _options.Screenshot;
    } else {
      host.StopAfterSeconds = _options.Seconds;
      host.FrameTimesPath = _options.FrameTimes;
      // A recording replays frame for frame only from frames of a known length.
      host.ExactFrames = _options.ExactFrames || recording;
      if (bot != nullptr) host.Finished = [bot] { return bot->Done(); };
      if (recording) {
        // Used for its sampling alone: it returns false, so it does not end the run itself.
        host.Finished = [&trace] {
          trace.Sample();
          return false;
        };
      }
    }
    // Before the first scene: its canvases lay out on the window's screen.
    gameHost = std::make_unique<Engine::GameHost>(*runtime, host);
  }
  std::unique_ptr<Engine::InputRecorder> recorder;
  std::unique_ptr<Engine::RecordingPointerSource> recorded;
  if (recording) {
    // Filled in here and not in Beginning, because the window host has to exist before the screen
    // size is asked for. A replay sizes its window from this value.
    header.Screen = runtime->PointerSource()->ScreenSize();
    recorder = Engine::InputRecorder::Open(_options.Record, header);
    // Wraps the source in use now, so the pointer input passes through the recorder on its way to
    // the runtime. It refers to the recorder, which is declared first and therefore outlives it.
    // Installing it before the scene loads puts the first frame in the recording.
    recorded = std::make_unique<Engine::RecordingPointerSource>(*runtime->PointerSource(), *recorder);
    runtime->SetPointerSource(recorded.get());
  }
  runtime->LoadSceneNow(scene);
  if (bot != nullptr && !windowed) return RunAutoplay(*runtime, *bot);

  if (!windowed && scene == SquadPreviewScene) return RunSquadHeadless();
  if (!windowed) {
    const double seconds = _options.Seconds.value_or(10.0);
    // Adding 0.5 before the cast rounds to the nearest frame: 1 second gives 60.5 and so 60
    // frames, and the default of 10 seconds gives 600.
    const int frames = static_cast<int>(seconds * 60.0 + 0.5);
    runtime->RunFrames(frames);
    std::printf("squadrun: ran scene \"%s\" headless for %d frames (%.2f s of game time)\n", scene.c_str(), frames,
                Engine::Time::Now());
    return 0;
  }
  gameHost->Run();
#ifdef __EMSCRIPTEN__
  // The page's animation frames run the host from now on, for the page's lifetime.
  static_cast<void>(gameHost.release());
  static_cast<void>(runtime.release());
  return 0;
#endif
  // A run that ended before its time limit prints nothing here.
  if (host.StopAfterSeconds && Engine::Time::Now() >= *host.StopAfterSeconds) {
    std::printf("squadrun: ran scene \"%s\" for %.2f s of game time, then stopped\n", scene.c_str(),
                Engine::Time::Now());
  }
  if (recording) {
    // Takes in the state after the last frame. RunReplay samples once more after its own loop too,
    // which keeps the two summaries comparable.
    trace.Sample();
    const std::string problem = recorder->Close(recorded->Frames(), trace.Summary());
    // The recording source is destroyed before the runtime when this function returns, so the
    // runtime must let go of it first, on the failing path as well.
    runtime->SetPointerSource(nullptr);
    if (!problem.empty()) {
      std::fprintf(stderr, "squadrun: %s\n", Engine::Log::Printable(problem).c_str());
      return 1;
    }
    std::printf("recording: %lld frames, %lld lines of input, written to %s; state at the end: %s\n",
                static_cast<long long>(recorded->Frames()), static_cast<long long>(recorder->LinesWritten()),
                _options.Record.c_str(), trace.Summary().c_str());
  }
  if (bot != nullptr && bot->Done()) return SkipSwapUnused(*bot);
  return 0;
}

// Reads the stage from the global, where the option has already been stored, and leaves the screen
// size to the caller. Settings whose keys fail IsRecordableKey are left out.
Engine::InputRecording Program::Beginning(Engine::Runtime& runtime, const std::string& scene, std::uint32_t seed) {
  Engine::InputRecording header;
  header.Seed = seed;
  header.Scene = scene;
  header.Stage = GameScene::GlobalVar::StageNo;
  for (const auto& [key, value] : runtime.Prefs().Ints()) {
    if (IsRecordableKey(key)) header.Ints.emplace_back(key, value);
  }
  for (const auto& [key, value] : runtime.Prefs().Floats()) {
    if (IsRecordableKey(key)) header.Floats.emplace_back(key, value);
  }
  return header;
}

bool Program::IsRecordableKey(const std::string& key) {
  // The game's own keys are plain names; a key of another kind is one it never reads.
  if (key.empty() || key.size() > Engine::InputRecording::MaxNameBytes) return false;
  for (char c : key) {
    // Accepts the visible ASCII characters, 0x21 to 0x7E. A space (0x20) falls just below the
    // range, and bytes from 0x80 up fail one of the two tests whether char is signed or not.
    if (c < '!' || c > '~') return false;
  }
  return true;
}

std::unique_ptr<Engine::Runtime> Program::StartRun(const Engine::InputRecording& beginning,
                                                   const std::filesystem::path& assets, bool headless) {
  Engine::RuntimeOptions runtimeOptions;
  runtimeOptions.assetsDir = assets;
  runtimeOptions.dataDir = std::nullopt;  // the recording's settings, kept in memory
  runtimeOptions.headless = headless;
  auto runtime = std::make_unique<Engine::Runtime>(runtimeOptions);
  // The recorded settings go in before the hooks run and before the caller loads the scene, so
  // both see the values the recorded run began with.
  for (const auto& [key, value] : beginning.Ints) runtime->Prefs().SetInt(key, value);
  for (const auto& [key, value] : beginning.Floats) runtime->Prefs().SetFloat(key, value);
  if (beginning.Stage > 0) GameScene::GlobalVar::StageNo = beginning.Stage;
  Engine::Random::Seed(beginning.Seed);
  Engine::StartupHooks::RunAll();
  return runtime;
}

// Returns 1 for an unusable header or a differing end state. A replay stopped early, or a
// recording without an end state, has nothing to compare and returns 0.
int Program::RunReplay() {
  const Engine::InputRecording recording = Engine::InputRecording::Read(_options.Replay);
  // Scene and stage come from a file, so they are checked before a runtime is built or the stage
  // global is changed.
  if (!Engine::Templates::IsSceneName(recording.Scene)) {
    std::fprintf(stderr, "squadrun: %s: the scene \"%s\" is no scene name\n", _options.Replay.c_str(),
                 Engine::Log::Printable(recording.Scene).c_str());
    return 1;
  }
  if (recording.Stage < 0 || recording.Stage > GameScene::GlobalVar::MaxStageNo) {
    std::fprintf(stderr, "squadrun: %s: stage %d is not one of 0 (none chosen) to %d\n", _options.Replay.c_str(),
                 recording.Stage, GameScene::GlobalVar::MaxStageNo);
    return 1;
  }
  auto runtime = StartRun(recording, Assets(), _options.Headless);
  Engine::ReplayPointerSource replay(recording);
  RunTrace trace;
  std::unique_ptr<Engine::GameHost> gameHost;
  if (!_options.Headless) {
    Engine::HostOptions host;
    // Rounds the recorded screen size to whole pixels: 719.6 becomes 720.
    host.Window.Size = {static_cast<int>(recording.Screen.x + 0.5f), static_cast<int>(recording.Screen.y + 0.5f)};
    host.ExactFrames = true;
    host.FrameTimesPath = _options.FrameTimes;
    host.Finished = [&] {
      trace.Sample();
      return replay.Finished();
    };
    gameHost = std::make_unique<Engine::GameHost>(*runtime, host);
  }
  // Comes after the host is built and before the scene loads, the same point at which RunScene
  // installs its recording source.
  runtime->SetPointerSource(&replay);
  runtime->LoadSceneNow(recording.Scene);
  if (gameHost) {
    gameHost->Run();
  } else {
    while (!replay.Finished()) {
      // Without a window there is no clock to follow, so each step is a fixed sixtieth of a
      // second.
      runtime->RunFrame(1.0 / 60.0);
      trace.Sample();
    }
  }
  trace.Sample();
  // The replay source is declared after the runtime and destroyed before it, so it is detached
  // here.
  runtime->SetPointerSource(nullptr);
  const std::string state = trace.Summary();
  if (!replay.Finished()) {
    std::printf("replay: stopped after %lld of the recording's %lld frames; state then: %s\n",
                static_cast<long long>(replay.Frames()), static_cast<long long>(replay.Length()), state.c_str());
    return 0;
  }
  if (!recording.EndFrame) {
    std::printf(
        "replay: %lld frames, all the recording holds (it was cut short, with no end state to compare); "
        "state at the end: %s\n",
        static_cast<long long>(replay.Frames()), state.c_str());
    return 0;
  }
  // The summaries are compared as text, so any change to what RunTrace writes makes older
  // recordings fail here.
  if (state != recording.EndState) {
    std::fprintf(stderr,
                 "squadrun: replay of %s: the run ended in another state than the recorded one\n  recorded: %s\n  "
                 "replayed: %s\n",
                 _options.Replay.c_str(), Engine::Log::Printable(recording.EndState).c_str(), state.c_str());
    return 1;
  }
  std::printf("replay: %lld frames, state at the end as recorded: %s\n", static_cast<long long>(replay.Frames()),
              state.c_str());
  return 0;
}

int Program::SkipSwapUnused(const AutoplayBot& bot) const {
  // A skip of 0 means none was asked for. Asking for swap 60 in a run with no swap outside the
  // tutorial ends in code 2, although the stages were cleared.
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
  // Without a time limit, one stage allows 60 * 60 * 2 = 7,200 frames. With 5 seconds asked for,
  // the loop ends after 300.
  while (!bot.Done() && frames < stopAt) {
    runtime.RunFrame(1.0 / 60.0);
    ++frames;
  }
  const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
  // Reaching a limit the user set is a normal end with code 0. Reaching the computed limit instead
  // means the bot is stuck, and gives 1 below.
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
  // One frame is played before the scene is searched. It counts towards the limit, as the loop
  // below compares the engine's own frame count and not a local one.
  runtime.RunFrames(1);
  const SquadPreview* preview = Engine::World::FindFirst<SquadPreview>();
  if (!preview) {
    std::fprintf(stderr, "squadrun: the scene \"%s\" has no SquadPreview\n", SquadPreviewScene);
    return 1;
  }
  while (!preview->Finished() && Engine::Time::FrameCount() < limit) runtime.RunFrames(1);
  // With no stage chosen the global is still 0, and the report names stage 1.
  const int stage = GameScene::GlobalVar::StageNo == 0 ? 1 : GameScene::GlobalVar::StageNo;
  std::printf("squadrun: squad on stage %d: %s at distance %.2f of %.2f, runners alive %d of 3, %lld frames\n", stage,
              preview->ReachedGoal() ? "goal reached" : (preview->Finished() ? "no runner left" : "stopped"),
              preview->Distance(), preview->TrackLength(), preview->RunnersAlive(),
              static_cast<long long>(Engine::Time::FrameCount()));
  // Losing all runners or hitting the limit is a result to report, not a failure, so the code is 0
  // here too.
  return 0;
}

}  // namespace App::Shell
