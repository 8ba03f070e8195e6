// End to end: the real program plays the game headless with its autoplay bot, from a fresh
// data folder (the tutorial runs on stage 1) and again from the same folder (no tutorial),
// with the tutorial done, and leaving out a swap, which must cost a runner.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <regex>
#include <string>
#include <vector>

#include <sys/wait.h>

#include "engine/testing/test_runtime.h"

namespace App::Shell {
namespace {

struct ProgramRun {
  int exitCode;
  std::string out;
};

ProgramRun Autoplay(const Engine::Testing::TempDir& data, const std::string& arguments) {
  const std::string out = (data.Path() / "out.txt").string();
  const std::string command = std::string(SQUADRUN_BINARY) + " --headless --autoplay --verbose --data-dir " +
                              (data.Path() / "settings").string() + " " + arguments + " > " + out + " 2>&1";
  const int status = std::system(command.c_str());
  std::ifstream in(out);
  return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, std::string(std::istreambuf_iterator<char>(in), {})};
}

// The "stage N: outcome, ..." lines.
std::vector<std::string> Outcomes(const std::string& out) {
  static const std::regex line(R"(stage (\d): ([a-z ,]+), score (\d+), (\d+) frames)");
  std::vector<std::string> found;
  for (auto it = std::sregex_iterator(out.begin(), out.end(), line); it != std::sregex_iterator(); ++it) {
    found.push_back((*it)[1].str() + " " + (*it)[2].str());
  }
  return found;
}

// All seven stages, or the first two in a sanitized build, which plays ten or more times slower.
#ifdef SQUADRUN_SANITIZED
const std::string EveryStage = "--stages 2";
const std::vector<std::string> AllPerfect = {"1 perfect", "2 perfect"};
#else
const std::string EveryStage = "";
const std::vector<std::string> AllPerfect = {"1 perfect", "2 perfect", "3 perfect", "4 perfect",
                                             "5 perfect", "6 perfect", "7 perfect"};
#endif

// The frame counts of the "stage N: ..." lines.
std::vector<int> Frames(const std::string& out) {
  static const std::regex line(R"(stage \d: [a-z ,]+, score \d+, (\d+) frames)");
  std::vector<int> found;
  for (auto it = std::sregex_iterator(out.begin(), out.end(), line); it != std::sregex_iterator(); ++it) {
    found.push_back(std::stoi((*it)[1].str()));
  }
  return found;
}

TEST(AutoplayEndToEnd, FromAFreshDataFolderTheTutorialRunsOnceAndEveryStageIsPerfect) {
  Engine::Testing::TempDir data;
  const ProgramRun first = Autoplay(data, EveryStage);
  EXPECT_EQ(first.exitCode, 0) << first.out;
  EXPECT_EQ(Outcomes(first.out), AllPerfect) << first.out;
  EXPECT_NE(first.out.find("ANIM = SwipeLeft"), std::string::npos) << "the tutorial showed its swipes";

  const ProgramRun again = Autoplay(data, "--stages 1");
  EXPECT_EQ(again.exitCode, 0) << again.out;
  EXPECT_EQ(Outcomes(again.out), std::vector<std::string>{"1 perfect"}) << again.out;
  EXPECT_EQ(again.out.find("ANIM = Swipe"), std::string::npos) << "no tutorial the second time";
  ASSERT_FALSE(Frames(first.out).empty());
  ASSERT_FALSE(Frames(again.out).empty());
  EXPECT_LT(Frames(again.out).front(), Frames(first.out).front()) << "the squad no longer waits at the swaps";
}

// A data folder whose settings say the tutorial is done.
void MarkTutorialDone(const Engine::Testing::TempDir& data) {
  data.Write("settings/settings.json", R"({"ints": {"Tutorial": 1}, "floats": {}})");
}

TEST(AutoplayEndToEnd, WithTheTutorialDoneEveryStageIsPerfect) {
  Engine::Testing::TempDir data;
  MarkTutorialDone(data);
  const ProgramRun run = Autoplay(data, EveryStage);
  EXPECT_EQ(run.exitCode, 0) << run.out;
  EXPECT_EQ(Outcomes(run.out), AllPerfect) << run.out;
}

TEST(AutoplayEndToEnd, LeavingOutTheFirstSwapCostsARunner) {
  Engine::Testing::TempDir data;
  MarkTutorialDone(data);
  const ProgramRun run = Autoplay(data, "--stages 1 --skip-swap 1");
  EXPECT_EQ(run.exitCode, 0) << run.out;
  const std::vector<std::string> outcomes = Outcomes(run.out);
  ASSERT_FALSE(outcomes.empty()) << run.out;
  if (outcomes.front() == "1 game over, retry") {
    EXPECT_EQ(outcomes, (std::vector<std::string>{"1 game over, retry", "1 perfect"})) << run.out;
  } else {
    EXPECT_EQ(outcomes, std::vector<std::string>{"1 great"}) << run.out;
  }
}

TEST(AutoplayEndToEnd, AStageOutsideOneToSevenExitsWithTwoAndSaysTheRange) {
  Engine::Testing::TempDir data;
  const ProgramRun run = Autoplay(data, "--scene GameScene --stage 9");
  EXPECT_EQ(run.exitCode, 2);
  EXPECT_NE(run.out.find("--stage"), std::string::npos) << run.out;
  EXPECT_NE(run.out.find("7"), std::string::npos) << run.out;
}

}  // namespace
}  // namespace App::Shell
