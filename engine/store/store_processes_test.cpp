// The store between programs: a program killed at any moment of its saves leaves one whole
// file with the values of one save, and a second program on the same data folder keeps its
// settings in memory instead of saving over the first one's. Each program is a forked copy
// of this test, killed or ended by the test.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include <fmt/format.h>

#include "engine/core/log.h"
#include "engine/store/atomic_file.h"
#include "engine/store/key_value_store.h"
#include "engine/testing/long_tests.h"
#include "engine/testing/test_runtime.h"

namespace Engine {
namespace {

namespace fs = std::filesystem;

constexpr int Keys = 2000;  // about 70 KB a file, so that kills land inside writes too

// Saves generation after generation, every key holding the generation's number, and
// reports each generation once its save has landed. Never returns: it is killed.
[[noreturn]] void SaveUntilKilled(const fs::path& dir, int report) {
  Log::SetSink([](LogLevel, std::string_view) {});
  KeyValueStore store(dir);
  for (int generation = store.GetInt("Generation") + 1;; ++generation) {
    for (int k = 0; k < Keys; ++k) store.SetInt(fmt::format("Key.{}", k), generation);
    store.SetFloat("Volume", static_cast<float>(generation) / 4.0f);
    store.SetInt("Generation", generation);
    if (!store.SaveAndWait()) ::_exit(3);
    if (::write(report, &generation, sizeof generation) != sizeof generation) ::_exit(4);
  }
}

// The generation every key of the file holds, or -1 with the reason when it is not one save.
int WholeGeneration(const KeyValueStore& store, std::string& why) {
  const int generation = store.GetInt("Generation", -1);
  if (store.GetFloat("Volume", -1.0f) != static_cast<float>(generation) / 4.0f) {
    why = "Volume is not of the same save";
    return -1;
  }
  for (int k = 0; k < Keys; ++k) {
    if (store.GetInt(fmt::format("Key.{}", k), -1) != generation) {
      why = fmt::format("Key.{} is not of the same save", k);
      return -1;
    }
  }
  return generation;
}

TEST(StoreKills, EveryKillDuringSavesLeavesOneWholeFileOfTheLastSaveOrTheOneAfter) {
  const int kills = Testing::LongTests() ? 1000 : 50;
  Testing::TempDir dir;
  std::mt19937 random(20240102);
  std::uniform_real_distribution<double> moment(0.0, 1.0);
  int lastLanded = 0;
  int tempFilesLeft = 0;
  std::vector<double> periods;
  for (int kill = 0; kill < kills; ++kill) {
    int pipeEnds[2];
    ASSERT_EQ(::pipe(pipeEnds), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      ::close(pipeEnds[0]);
      SaveUntilKilled(dir.Path(), pipeEnds[1]);
    }
    ::close(pipeEnds[1]);
    // Two saves have landed: the kill falls among saves, not in the start, at a random moment
    // of one save's period as measured between them. A fixed span fits one build's speed and
    // one load alone: a sanitizer build spends the first milliseconds after a save setting
    // the next keys, and no kill there fell inside a write.
    int landed = 0;
    std::chrono::steady_clock::time_point reported[2];
    for (auto& at : reported) {
      if (::read(pipeEnds[0], &landed, sizeof landed) != static_cast<ssize_t>(sizeof landed)) {
        int status = 0;
        ::waitpid(child, &status, 0);
        FAIL() << "kill " << kill << ": the saver ended before its second save landed, status " << status;
      }
      at = std::chrono::steady_clock::now();
    }
    const std::chrono::duration<double> period = reported[1] - reported[0];
    periods.push_back(period.count());
    std::this_thread::sleep_for(period * moment(random));
    ::kill(child, SIGKILL);
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status)) << "the saver ended by itself with " << WEXITSTATUS(status);
    for (int next = 0; ::read(pipeEnds[0], &next, sizeof next) == static_cast<ssize_t>(sizeof next);) landed = next;
    ::close(pipeEnds[0]);
    EXPECT_GT(landed, lastLanded);
    lastLanded = landed;

    for (const auto& entry : fs::directory_iterator(dir.Path())) {
      tempFilesLeft += AtomicFile::IsTempFileOf(dir.Path() / KeyValueStore::FileName, entry.path());
    }
    LogCapture log;
    const KeyValueStore store(dir.Path());
    for (const LogCapture::Line& line : log.Lines()) ADD_FAILURE() << "kill " << kill << ": " << line.text;
    ASSERT_TRUE(log.Lines().empty());
    std::string why;
    const int generation = WholeGeneration(store, why);
    ASSERT_NE(generation, -1) << "kill " << kill << ": " << why;
    // The save reported last, or the one after it, which landed before its report.
    EXPECT_TRUE(generation == landed || generation == landed + 1) << generation << " after " << landed;
    lastLanded = generation;
    std::string files;
    for (const auto& entry : fs::directory_iterator(dir.Path())) files += entry.path().filename().string() + " ";
    ASSERT_EQ(files, "settings.json ") << "kill " << kill;
  }
  std::sort(periods.begin(), periods.end());
  std::cout << kills << " kills, " << tempFilesLeft << " of them inside a write (a temporary file left, removed); "
            << "a save took " << std::lround(periods[periods.size() / 2] * 1000) << " ms (median)\n";
}

// Both ends of a pipe for one message at a time.
class Channel {
 public:
  Channel() { EXPECT_EQ(::pipe(_ends), 0); }
  ~Channel() {
    ::close(_ends[0]);
    ::close(_ends[1]);
  }
  void Send(char c) { ASSERT_EQ(::write(_ends[1], &c, 1), 1); }
  char Receive() {
    char c = 0;
    return ::read(_ends[0], &c, 1) == 1 ? c : '\0';
  }

 private:
  int _ends[2] = {-1, -1};
};

// A window open on the folder while a second program (a headless autoplay) starts on it:
// the second is told, keeps what it sets in memory, and saves nothing over the first.
TEST(StoreProcesses, ASecondProgramOnTheFolderKeepsItsSettingsInMemory) {
  Testing::TempDir dir;
  dir.Write(KeyValueStore::FileName, R"({"ints": {"Tutorial": 0, "Sound": 1}})");
  Channel toFirst;
  Channel fromFirst;
  const pid_t first = ::fork();
  ASSERT_GE(first, 0);
  if (first == 0) {
    Log::SetSink([](LogLevel, std::string_view) {});
    KeyValueStore store(dir.Path());
    fromFirst.Send('r');
    if (toFirst.Receive() != 's') ::_exit(2);
    store.SetInt("Sound", 0);
    if (!store.SaveAndWait()) ::_exit(3);
    fromFirst.Send('d');
    if (toFirst.Receive() != 'q') ::_exit(4);
    ::_exit(0);
  }
  ASSERT_EQ(fromFirst.Receive(), 'r');
  dir.Write("settings.json.tmp.Abc123", "the first program's save under way");
  {
    LogCapture log;
    KeyValueStore second(dir.Path());
    EXPECT_EQ(log.Count(LogLevel::Warning, "in use by another program; this run keeps its settings in memory"), 1);
    EXPECT_EQ(second.GetInt("Sound"), 1) << "the second program reads the settings";
    second.SetInt("Tutorial", 1);
    EXPECT_FALSE(second.SaveAndWait());
    EXPECT_FALSE(second.SaveAndWait());
    EXPECT_EQ(log.Count(LogLevel::Error, "is not replaced; they are kept in memory"), 1);
    EXPECT_EQ(second.GetInt("Tutorial"), 1);
    // Its files are the first program's: the second removes none of them.
    EXPECT_TRUE(fs::exists(dir.Path() / "settings.json.tmp.Abc123"));
  }
  toFirst.Send('s');
  ASSERT_EQ(fromFirst.Receive(), 'd');
  {
    LogCapture quiet;
    const KeyValueStore during(dir.Path());
    EXPECT_EQ(during.GetInt("Sound", -1), 0);
    EXPECT_EQ(during.GetInt("Tutorial", -1), 0);
  }
  toFirst.Send('q');
  int status = 0;
  ASSERT_EQ(::waitpid(first, &status, 0), first);
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;

  // Once the first has ended, the folder is free.
  fs::remove(dir.Path() / "settings.json.tmp.Abc123");
  LogCapture log;
  KeyValueStore next(dir.Path());
  EXPECT_EQ(log.Lines().size(), 0u);
  next.SetInt("Tutorial", 1);
  EXPECT_TRUE(next.SaveAndWait());
  const KeyValueStore after(dir.Path());
  EXPECT_EQ(after.GetInt("Tutorial"), 1);
  EXPECT_EQ(after.GetInt("Sound"), 0);
}

}  // namespace
}  // namespace Engine
