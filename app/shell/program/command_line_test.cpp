/*
 * Runs ParseCommandLine on lists of arguments and checks the result alone, so files named in the
 * arguments, such as r.rec, need not exist. Parse adds the program name and hands over pointers in
 * the form main gets them. Two tables carry the combinations: BadArguments rows must give no
 * Options, code 2 and a piece of the message, and GoodArguments rows must give Options and code 0.
 * The single tests check the values that are stored.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/shell/program/command_line.h"
#include "engine/testing/case_name.h"

namespace App::Shell {
namespace {

// Takes args by value because it adds the program name, which the parser expects as argv[0]. The
// result holds strings of its own, so it may outlive the arguments.
ParseResult Parse(std::vector<std::string> args) {
  args.insert(args.begin(), "squadrun");
  std::vector<char*> argv;
  // The pointers lead into the strings of args, so nothing may be added to args after this loop: a
  // vector that grows moves its strings, and the pointers would dangle.
  for (auto& a : args) argv.push_back(a.data());
  return ParseCommandLine(static_cast<int>(argv.size()), argv.data());
}

// --stage comes after the word course, so it fills CourseArgs.Stage and not the Stage of the
// game's own option. The ratios and spans arrive as one argument each and are split at the commas.
TEST(CommandLineTest, ReadsTheCourseCommandWithOverrides) {
  const ParseResult r =
      Parse({"course", "--stage", "3", "--seed", "49", "--ratios", "1,2,3", "--spans", "25,45", "--svg", "map.svg"});
  // Options is read below, so a failed parse must stop the test here.
  ASSERT_TRUE(r.Options) << r.Output;
  const CourseCommand& c = r.Options->CourseArgs;
  EXPECT_TRUE(r.Options->Course);
  EXPECT_EQ(c.Stage, 3);
  EXPECT_EQ(c.Seed, 49);
  EXPECT_EQ(c.Ratios, (std::vector<int>{1, 2, 3}));
  EXPECT_EQ(c.Spans, (std::vector<float>{25, 45}));
  EXPECT_EQ(c.SvgFile, "map.svg");
}

// One refused command line. The message is a fragment, so the wording around it can change while
// the test still shows that the refusal is about the right option.
struct BadArguments {
  const char* name;
  std::vector<std::string> args;
  const char* message;  // a piece of what the user is told
};

// gtest finds this through the type's namespace and prints the name when a case fails; without it
// the report would show the bytes of the struct.
void PrintTo(const BadArguments& c, std::ostream* os) { *os << c.name; }

class BadCommandLine : public testing::TestWithParam<BadArguments> {};

// Every value that cannot be used exits with 2 and says why, whatever the parser thinks of it.
TEST_P(BadCommandLine, ExitsWithTwoAndAMessage) {
  const ParseResult r = Parse(GetParam().args);
  EXPECT_FALSE(r.Options);
  EXPECT_EQ(r.ExitCode, 2);
  EXPECT_NE(r.Output.find(GetParam().message), std::string::npos) << r.Output;
}

// Rows are refused at three stages. CLI11 stops --bogus, --stages without --autoplay, and values
// the checks turn down, such as 4294967299 for --seed. The tests right after the parse stop a
// course with no stage, a course stage of 8, and --frame-times or --exact-frames where no window
// shows. UnusedOption stops the others, such as --stage 3 alone. Where two rules are broken the
// earlier one speaks: "--stage 2 course --stage 1" breaks the course rule and the title rule, and
// the course rule is tested first.
INSTANTIATE_TEST_SUITE_P(
    CommandLine, BadCommandLine,
    testing::Values(
        BadArguments{"CourseStageTooHigh", {"course", "--stage", "8"}, "--stage must be 1 to 7, not 8"},
        BadArguments{"CourseStageZero", {"course", "--stage", "0"}, "give either --stage N"},
        BadArguments{"CourseWithoutAStage", {"course"}, "give either --stage N"},
        BadArguments{"TwoRatios", {"course", "--stage", "2", "--ratios", "1,2"}, "--ratios"},
        BadArguments{"OneRatio", {"course", "--stage", "2", "--ratios", "1"}, "--ratios"},
        BadArguments{"SeedNotANumber", {"course", "--stage", "2", "--seed", "abc"}, "--seed"},
        BadArguments{"SeedNegative",
                     {"course", "--stage", "1", "--seed", "-7"},
                     "--seed takes a seed from 0 to 2147483647, not \"-7\""},
        BadArguments{"SeedBeyond32Bits", {"course", "--stage", "2", "--seed", "4294967299"}, "--seed"},
        BadArguments{"StageTooHigh", {"--stage", "9"}, "--stage"},
        BadArguments{"StageBeyond32Bits", {"--stage", "99999999999"}, "--stage"},
        BadArguments{"SecondsNegative", {"--seconds", "-1"}, "--seconds takes a number of seconds"},
        BadArguments{"SecondsZero", {"--seconds", "0"}, "--seconds takes a number of seconds"},
        BadArguments{"SecondsBelowAFrame", {"--seconds", "0.01"}, "--seconds takes a number of seconds"},
        BadArguments{"SecondsNotANumber", {"--seconds", "abc"}, "not \"abc\""},
        BadArguments{"SecondsTrailingText", {"--seconds", "2s"}, "not \"2s\""},
        BadArguments{"SecondsNan", {"--seconds", "nan"}, "not \"nan\""},
        BadArguments{"SecondsInfinite", {"--seconds", "inf"}, "not \"inf\""},
        BadArguments{"SecondsBeyondADay", {"--seconds", "1e9"}, "from 1/60 to 86400"},
        BadArguments{
            "SceneAPath", {"--scene", "../Prefabs/Stages/Stage1"}, "not the path \"../Prefabs/Stages/Stage1\""},
        BadArguments{"SceneAbsolute", {"--scene", "/tmp/GameScene"}, "--scene takes the name of a scene"},
        BadArguments{"UnknownOption", {"--bogus"}, "--bogus"},
        BadArguments{"SquadWithoutPreview", {"--squad", "--stage", "2"}, "--squad"},
        BadArguments{"FrameTimesHeadless",
                     {"--autoplay", "--headless", "--frame-times", "f.csv"},
                     "--frame-times times the frames a window shows"},
        // Options where they would change nothing.
        BadArguments{"StagesWithoutAutoplay", {"--stages", "3"}, "--stages requires --autoplay"},
        BadArguments{"SkipSwapWithoutAutoplay", {"--headless", "--skip-swap", "2"}, "--skip-swap requires --autoplay"},
        BadArguments{"SceneWithPreview", {"--preview", "--scene", "GameScene"}, "--scene is not used with --preview"},
        BadArguments{"StageFromTheTitle", {"--stage", "3"}, "--stage chooses the stage of --preview"},
        BadArguments{"StageForTheKitGallery",
                     {"--scene", "KitGallery", "--stage", "3"},
                     "--stage chooses the stage of --preview"},
        BadArguments{"WindowWithoutOne",
                     {"--headless", "--window", "360x640"},
                     "--window sizes a window; --headless shows none"},
        BadArguments{"WindowBeyondAnyDisplay", {"--window", "16385x100"}, "each 1 to 16384"},
        BadArguments{"WindowNotASize", {"--window", "12"}, "--window takes WIDTHxHEIGHT"},
        BadArguments{
            "CourseWithHeadless", {"--headless", "course", "--stage", "1"}, "--headless is not an option of course"},
        BadArguments{
            "CourseWithSeconds", {"--seconds", "3", "course", "--stage", "1"}, "--seconds is not an option of course"},
        BadArguments{"CourseWithDataDir",
                     {"--data-dir", "/tmp/x", "course", "--stage", "1"},
                     "--data-dir is not an option of course"},
        BadArguments{
            "CourseWithAStage", {"--stage", "2", "course", "--stage", "1"}, "--stage is not an option of course"},
        BadArguments{"RecordHeadless", {"--headless", "--record", "r.rec"}, "--record records a player's input in a"},
        BadArguments{"RecordTheBot", {"--autoplay", "--record", "r.rec"}, "not with --autoplay or --preview"},
        BadArguments{"RecordAPreview", {"--preview", "--stage", "2", "--record", "r.rec"}, "not with --autoplay or"},
        BadArguments{"RecordWithExactFrames",
                     {"--record", "r.rec", "--exact-frames"},
                     "--exact-frames is not needed with --record"},
        BadArguments{"RecordACourse", {"--record", "r.rec", "course", "--stage", "1"}, "--record is not an option of"},
        BadArguments{"ReplayAndRecord", {"--replay", "a.rec", "--record", "b.rec"}, "--record is not an option of"},
        BadArguments{
            "ReplayWithAScene", {"--replay", "a.rec", "--scene", "GameScene"}, "--scene is not an option of --replay"},
        BadArguments{"ReplayWithSeconds", {"--replay", "a.rec", "--seconds", "3"}, "--seconds is not an option of"},
        BadArguments{"ReplayWithADataDir",
                     {"--replay", "a.rec", "--headless", "--data-dir", "d"},
                     "--data-dir is not an option of --replay"},
        BadArguments{
            "ReplayWithAWindowSize", {"--replay", "a.rec", "--window", "360x640"}, "--window is not an option"},
        BadArguments{"ReplayHeadlessFrameTimes",
                     {"--replay", "a.rec", "--headless", "--frame-times", "f.csv"},
                     "--frame-times times the frames a window shows"},
        BadArguments{"ExactFramesHeadless",
                     {"--autoplay", "--headless", "--exact-frames"},
                     "--exact-frames sets the clock of a window's frames"},
        BadArguments{"ExactFramesWithScreenshot",
                     {"--screenshot", "a.png", "--exact-frames"},
                     "--exact-frames sets the clock of a window's frames"},
        BadArguments{"FrameTimesWithScreenshot",
                     {"--screenshot", "a.png", "--frame-times", "f.csv"},
                     "--frame-times times the frames a window shows"}),
    Engine::Testing::CaseName{});

// The ends of the range: 0.0167 s is 1.002 frames, just enough, and 86400 equals MaxSeconds, which
// the check still takes.
TEST(CommandLineTest, SecondsFromOneFrameToADayAreTaken) {
  for (const char* text : {"0.0167", "1.5", "86400"}) {
    const ParseResult r = Parse({"--headless", "--seconds", text});
    ASSERT_TRUE(r.Options) << text << ": " << r.Output;
    // The value is kept as typed and not rounded to whole frames, so it equals what stod reads
    // from the same text.
    EXPECT_EQ(r.Options->Seconds, std::stod(text));
  }
}

// --seconds is left out, so the 2.0 comes from the default ParseCommandLine fills in after its
// checks. --stage 3 passes because --preview is there.
TEST(CommandLineTest, ScreenshotDefaultsToTwoSeconds) {
  const ParseResult r = Parse({"--preview", "--stage", "3", "--screenshot", "out.png"});
  ASSERT_TRUE(r.Options);
  EXPECT_TRUE(r.Options->Preview);
  EXPECT_EQ(r.Options->Seconds, 2.0);
  EXPECT_EQ(r.Options->Window, "720x1280");
}

// The same options where they do work.
struct GoodArguments {
  const char* name;
  std::vector<std::string> args;
};

void PrintTo(const GoodArguments& c, std::ostream* os) { *os << c.name; }

class GoodCommandLine : public testing::TestWithParam<GoodArguments> {};

// Acceptance is all that is checked; stored values are left to the single tests. Output is printed
// to show which rule refused the row.
TEST_P(GoodCommandLine, IsTaken) {
  const ParseResult r = Parse(GetParam().args);
  EXPECT_TRUE(r.Options) << r.Output;
  EXPECT_EQ(r.ExitCode, 0);
}

// Counterparts of the refused rows. --stage 3 alone is refused, yet passes with --preview,
// --autoplay or --scene GameScene. --window with --headless passes once --screenshot gives the
// size a use. --stages and --skip-swap pass with the --autoplay they require. For course, --assets
// after the word fills the shared AssetsDir, and --verbose before it is taken because the list in
// UnusedOption leaves it out.
INSTANTIATE_TEST_SUITE_P(
    CommandLine, GoodCommandLine,
    testing::Values(GoodArguments{"StagesWithAutoplay", {"--autoplay", "--headless", "--stages", "3"}},
                    GoodArguments{"SkipSwapWithAutoplay", {"--autoplay", "--skip-swap", "2"}},
                    GoodArguments{"SecondsWithHeadlessAutoplay", {"--autoplay", "--headless", "--seconds", "5"}},
                    GoodArguments{"StageWithPreview", {"--preview", "--stage", "3"}},
                    GoodArguments{"StageWithAutoplay", {"--autoplay", "--stage", "3"}},
                    GoodArguments{"StageWithTheGameScene", {"--scene", "GameScene", "--stage", "3"}},
                    GoodArguments{"WindowForAHeadlessScreenshot",
                                  {"--headless", "--window", "360x640", "--screenshot", "a.png"}},
                    GoodArguments{"WindowShown", {"--window", "360x640"}},
                    GoodArguments{"CourseWithItsAssets", {"course", "--stage", "1", "--assets", "/tmp/a"}},
                    GoodArguments{"CourseVerbose", {"--verbose", "course", "--stage", "1"}}),
    Engine::Testing::CaseName{});

// --autoplay without --headless runs in a window, so the rule against --exact-frames does not
// apply; with --headless added the same arguments are refused, as a row of the bad table shows.
TEST(CommandLineTest, ExactFramesAreAskedForInAWindow) {
  EXPECT_FALSE(Parse({"--autoplay"}).Options->ExactFrames);
  EXPECT_TRUE(Parse({"--autoplay", "--exact-frames"}).Options->ExactFrames);
}

// The flag is off unless asked for, and -v and --verbose set the same field.
TEST(CommandLineTest, DebugLinesAreAskedForWithVerbose) {
  EXPECT_FALSE(Parse({"--headless"}).Options->Verbose);
  EXPECT_TRUE(Parse({"--headless", "--verbose"}).Options->Verbose);
  EXPECT_TRUE(Parse({"-v"}).Options->Verbose);
}

// --squad requires --preview in the parser, and --headless is no obstacle to either. The last
// check shows that --preview alone leaves the squad off.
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
