#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/shell/program/command_line.h"

namespace App::Shell {
namespace {

ParseResult Parse(std::vector<std::string> args) {
  args.insert(args.begin(), "squadrun");
  std::vector<char*> argv;
  for (auto& a : args) argv.push_back(a.data());
  return ParseCommandLine(static_cast<int>(argv.size()), argv.data());
}

TEST(CommandLineTest, ReadsTheCourseCommandWithOverrides) {
  const ParseResult r =
      Parse({"course", "--stage", "3", "--seed", "49", "--ratios", "1,2,3", "--spans", "25,45", "--svg", "map.svg"});
  ASSERT_TRUE(r.Options) << r.Output;
  const CourseCommand& c = r.Options->CourseArgs;
  EXPECT_TRUE(r.Options->Course);
  EXPECT_EQ(c.Stage, 3);
  EXPECT_EQ(c.Seed, 49);
  EXPECT_EQ(c.Ratios, (std::vector<int>{1, 2, 3}));
  EXPECT_EQ(c.Spans, (std::vector<float>{25, 45}));
  EXPECT_EQ(c.SvgFile, "map.svg");
}

TEST(CommandLineTest, RefusesBadValuesWithAMessage) {
  const std::vector<std::vector<std::string>> bad = {
      {"course", "--stage", "8"},
      {"course", "--stage", "0"},
      {"course"},
      {"course", "--stage", "2", "--ratios", "1,2"},
      {"--stage", "9"},
      {"--seconds", "-1"},
      {"--bogus"},
      {"--squad", "--stage", "2"},
  };
  for (const auto& args : bad) {
    const ParseResult r = Parse(args);
    EXPECT_FALSE(r.Options) << args[0];
    EXPECT_NE(r.ExitCode, 0) << args[0];
    EXPECT_FALSE(r.Output.empty()) << args[0];
  }
}

TEST(CommandLineTest, ScreenshotDefaultsToTwoSeconds) {
  const ParseResult r = Parse({"--preview", "--stage", "3", "--screenshot", "out.png"});
  ASSERT_TRUE(r.Options);
  EXPECT_TRUE(r.Options->Preview);
  EXPECT_EQ(r.Options->Seconds, 2.0);
  EXPECT_EQ(r.Options->Window, "720x1280");
}

TEST(CommandLineTest, TheSquadRunsWithThePreview) {
  const ParseResult r = Parse({"--preview", "--squad", "--stage", "5", "--headless"});
  ASSERT_TRUE(r.Options) << r.Output;
  EXPECT_TRUE(r.Options->Preview);
  EXPECT_TRUE(r.Options->Squad);
  EXPECT_EQ(r.Options->Stage, 5);
  EXPECT_FALSE(Parse({"--preview", "--stage", "5"}).Options->Squad);
}

}  // namespace
}  // namespace App::Shell
