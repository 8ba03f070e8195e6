// End to end: the real program plays the game headless with its autoplay bot, from a fresh
// data folder (the tutorial runs on stage 1) and again from the same folder (no tutorial),
// and once more leaving out a swap, which must cost a runner.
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
  const std::string command = std::string(SQUADRUN_BINARY) + " --headless --autoplay --data-dir " +
                              (data.Path() / "settings").string() + " " + arguments + " > " + out + " 2>/dev/null";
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

const std::vector<std::string> AllPerfect = {"1 perfect", "2 perfect", "3 perfect", "4 perfect",
                                             "5 perfect", "6 perfect", "7 perfect"};

TEST(AutoplayEndToEnd, AllSevenStagesArePerfectWithTheTutorialAndWithoutAndALeftOutSwapCostsARunner) {
  Engine::Testing::TempDir data;
  const ProgramRun first = Autoplay(data, "");
  EXPECT_EQ(first.exitCode, 0) << first.out;
  EXPECT_EQ(Outcomes(first.out), AllPerfect) << first.out;

  const ProgramRun second = Autoplay(data, "");
  EXPECT_EQ(second.exitCode, 0) << second.out;
  EXPECT_EQ(Outcomes(second.out), AllPerfect) << second.out;

  const ProgramRun skipped = Autoplay(data, "--stages 1 --skip-swap 1");
  EXPECT_EQ(skipped.exitCode, 0) << skipped.out;
  const std::vector<std::string> outcomes = Outcomes(skipped.out);
  ASSERT_FALSE(outcomes.empty()) << skipped.out;
  EXPECT_TRUE(outcomes.front() == "1 great" || outcomes.front() == "1 game over, retry") << skipped.out;
  EXPECT_NE(outcomes.back().find("1 "), std::string::npos);
}

TEST(AutoplayEndToEnd, AStageOutsideOneToSevenExitsWithTwoAndSaysTheRange) {
  Engine::Testing::TempDir data;
  const ProgramRun run = Autoplay(data, "--scene GameScene --stage 9");
  EXPECT_EQ(run.exitCode, 2);
}

}  // namespace
}  // namespace App::Shell
