// StartUp/boot, StartUp/title: from the program's launch to its first frame shown, timed from
// outside. Each iteration launches the real program in a 720 x 1280 window (the player's
// settings already agreed, so the boot scene leads on to the title) for one frame of 1/60 s,
// and the time is the launcher's steady clock from just before the launch to the program's
// report of its frame times, which it prints right after that frame. Counters: in_process_s,
// the program's own figure from its launch (its exec and dynamic loader included), and
// after_start_s, from its static initialisation. With SQUADRUN_COMPARE_WITH set to another
// build's program, every iteration launches that one too, alternately first, and reports
// compare_s, its time taken the same way. Needs a display (under Xvfb: `./dev bench`).
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <optional>
#include <regex>
#include <string>
#include <vector>

#include "engine/testing/test_runtime.h"

extern char** environ;

namespace {

struct Launch {
  double outside = 0;  // seconds from the launch to the report
  std::optional<double> afterStart;
  std::optional<double> afterLaunch;
};

// Runs `program` with `arguments`, reading its output until it ends; nullopt when it could
// not be started, printed no report, or failed.
std::optional<Launch> LaunchOnce(const std::string& program, const std::vector<std::string>& arguments) {
  int out[2];
  if (::pipe(out) != 0) return std::nullopt;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
  posix_spawn_file_actions_addclose(&actions, out[0]);
  posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
  std::vector<char*> argv{const_cast<char*>(program.c_str())};
  for (const std::string& a : arguments) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  const auto launched = std::chrono::steady_clock::now();
  pid_t pid = 0;
  const int spawned = posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  ::close(out[1]);
  if (spawned != 0) {
    ::close(out[0]);
    return std::nullopt;
  }
  std::string text;
  std::optional<std::chrono::steady_clock::time_point> reported;
  char buffer[4096];
  for (ssize_t n; (n = ::read(out[0], buffer, sizeof buffer)) > 0;) {
    text.append(buffer, static_cast<std::size_t>(n));
    if (!reported && text.find("frame times:") != std::string::npos &&
        text.find('\n', text.find("frame times:")) != std::string::npos) {
      reported = std::chrono::steady_clock::now();
    }
  }
  ::close(out[0]);
  int status = 0;
  ::waitpid(pid, &status, 0);
  if (!reported || !WIFEXITED(status) || WEXITSTATUS(status) != 0) return std::nullopt;
  Launch launch;
  launch.outside = std::chrono::duration<double>(*reported - launched).count();
  std::smatch m;
  if (std::regex_search(text, m, std::regex(R"(first frame shown ([0-9.]+) s after start)"))) {
    launch.afterStart = std::stod(m[1]);
  }
  if (std::regex_search(text, m, std::regex(R"(([0-9.]+) s after launch)"))) launch.afterLaunch = std::stod(m[1]);
  return launch;
}

void StartUp(benchmark::State& state, const char* scene) {
  if (std::getenv("DISPLAY") == nullptr) {
    state.SkipWithError("no display: run under Xvfb");
    return;
  }
  Engine::Testing::TempDir dir;
  std::ofstream(dir.Path() / "settings.json")
      << R"({"ints": {"Confirmation.TermsOfService": 1, "Confirmation.PrivacyPolicy": 1}})";
  std::vector<std::string> arguments{"--window",      "720x1280",
                                     "--seconds",     "0.016666666666666666",
                                     "--frame-times", (dir.Path() / "frames.csv").string(),
                                     "--data-dir",    dir.Path().string()};
  if (scene != nullptr) {
    arguments.push_back("--scene");
    arguments.push_back(scene);
  }
  const char* other = std::getenv("SQUADRUN_COMPARE_WITH");
  double inProcess = 0, afterStart = 0, compare = 0;
  int round = 0;
  for (auto _ : state) {
    std::optional<Launch> mine, theirs;
    const auto launchOther = [&] {
      if (other != nullptr) theirs = LaunchOnce(other, arguments);
    };
    if (round % 2 == 1) launchOther();
    mine = LaunchOnce(SQUADRUN_BINARY, arguments);
    if (round % 2 == 0) launchOther();
    ++round;
    if (!mine || (other != nullptr && !theirs)) {
      state.SkipWithError("a program failed to start or printed no frame times");
      return;
    }
    state.SetIterationTime(mine->outside);
    inProcess += mine->afterLaunch.value_or(0.0);
    afterStart += mine->afterStart.value_or(0.0);
    if (theirs) compare += theirs->outside;
  }
  const auto n = static_cast<double>(state.iterations());
  state.counters["in_process_s"] = inProcess / n;
  state.counters["after_start_s"] = afterStart / n;
  if (other != nullptr) state.counters["compare_s"] = compare / n;
}

BENCHMARK_CAPTURE(StartUp, boot, nullptr)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(StartUp, title, "TitleScene")->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
