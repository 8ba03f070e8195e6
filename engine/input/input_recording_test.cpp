/*
 * Checks that a run's input survives being written, read back and replayed. The first tests build
 * a recording by hand and compare its text and its parsed copy. A table of broken texts then pins
 * the parser's exact messages, and tests on real files cover what the reader and the recorder
 * refuse. The last test runs the whole path: a scripted pointer is recorded through a runtime, the
 * file is read, and a second runtime plays it, with the per-frame pointer state of both runs
 * compared for equality.
 */
#include "engine/input/input_recording.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <string>
#include <vector>

#include "engine/input/input_recorder.h"
#include "engine/testing/case_name.h"
#include "engine/testing/file_size_limit.h"
#include "engine/testing/test_runtime.h"

namespace Engine {
namespace {

constexpr const char* Header =
    "squadrun recording 1\nseed 7\nscreen 720 1280\nscene GameScene\nstage 2\nint Tutorial 1\nfloat Volume 0.3\n"
    "frames\n";

// Turns the outcome into one string so that a case needs a single comparison. Text that parses
// gives the fallback string, which matches no expected message, so a missing error fails the test.
// Exceptions of other types pass through.
std::string ErrorOf(const std::string& text) {
  try {
    InputRecording::Parse(text, "run.rec");
  } catch (const RecordingError& e) {
    return e.what();
  }
  return "(read without an error)";
}

TEST(InputRecording, EveryFieldSurvivesWritingAndReadingExactly) {
  InputRecording r;
  r.Seed = 4294967295u;
  r.Screen = {719.5f, 1280.0f};
  r.Scene = "TitleScene";
  r.Stage = 7;
  // The smallest int is spelled as a subtraction because 2147483648 does not fit an int before the
  // minus sign is applied.
  r.Ints = {{"Tutorial", 1}, {"Confirmation.PrivacyPolicy", -2147483647 - 1}};
  r.Floats = {{"Volume", 0.1f}, {"Odd", 1.0e-30f}};
  // One third has no exact float, so equality after reading holds only if enough digits are
  // written: the text expected below is 0.33333334.
  PointerSample flick{true, {1.0f / 3.0f, 1e5f}};
  flick.pressedAt = Vec2{-0.25f, 3.0e-7f};
  // Left is bit 0 and Escape bit 6, so the line below reads keys 65 (1 + 64).
  flick.keysDown = KeyBit(Key::Left) | KeyBit(Key::Escape);
  flick.wheel = -2.5f;
  PointerSample tap{false, {10.0f, 20.0f}, true};
  tap.pressedAt = Vec2{11.0f, 21.0f};
  // The jump from frame 2 to 5000 shows that frame numbers need only rise, not follow one another.
  // Only the first frame has a screen size, so the other two lines must end without a screen
  // field.
  r.Frames = {{1, flick, Vec2{360.0f, 640.0f}}, {2, tap, std::nullopt}, {5000, PointerSample{}, std::nullopt}};
  // The run may end well after its last written frame: here 1000 frames later.
  r.EndFrame = 6000;
  r.EndState = "frame 6000, score 12 state words";
  const std::string text = r.Text();
  EXPECT_EQ(InputRecording::Parse(text, "r"), r) << text;
  EXPECT_EQ(text.substr(0, text.find("frames\n")),
            "squadrun recording 1\nseed 4294967295\nscreen 719.5 1280\nscene TitleScene\nstage 7\nint Tutorial 1\n"
            "int Confirmation.PrivacyPolicy -2147483648\nfloat Volume 0.1\nfloat Odd 1e-30\n");
  // The leading line break ties the match to the start of a line, so the first frame must come
  // directly after the "frames" line. The end state holds spaces and a comma and is written as it
  // stands, up to the end of its line.
  EXPECT_NE(text.find("\n1 down 0.33333334 100000 from -0.25 3e-07 keys 65 wheel -2.5 screen 360 640\n"
                      "2 up 10 20 tap from 11 21\n5000 up 0 0\nend 6000 state frame 6000, score 12 state words\n"),
            std::string::npos)
      << text;
}

TEST(InputRecording, ARecordingCutShortReadsUpToItsLastWholeLine) {
  const InputRecording r = InputRecording::Parse(std::string(Header) + "3 down 1 2\n9 up 1 2\n", "r");
  // An assertion that stops the test, because Frames[1] is read below.
  ASSERT_EQ(r.Frames.size(), 2u);
  EXPECT_FALSE(r.EndFrame.has_value());
  EXPECT_EQ(r.Frames[1].Frame, 9);
  EXPECT_EQ(r.Ints, (std::vector<std::pair<std::string, int>>{{"Tutorial", 1}}));
}

struct BadRecordingCase {
  const char* name;
  std::string text;
  const char* message;
};

class InputRecordingBadText : public testing::TestWithParam<BadRecordingCase> {};

// One side is a std::string, so the texts are compared, not the addresses of the characters.
TEST_P(InputRecordingBadText, IsRefusedNamingTheLineAndField) {
  EXPECT_EQ(ErrorOf(GetParam().text), GetParam().message);
}

// A std::string copy, since two character pointers cannot be joined with +.
const std::string H = Header;

// Cases that start from H break one thing after a valid header, while the others spell out a
// header that fails by itself. Bounds in the messages come from the recording's constants: the
// last frame allowed is 60 * 86400 = 5184000, and the widest screen 16384. Changing a constant or
// the wording of a message means changing these strings too.
INSTANTIATE_TEST_SUITE_P(
    Cases, InputRecordingBadText,
    testing::Values(
        BadRecordingCase{"Empty", "", "run.rec: empty, not a Squad Run recording"},
        BadRecordingCase{"OtherFile", "{\"ints\": {}}\n",
                         "run.rec line 1: not a Squad Run recording: the first line is \"squadrun recording 1\""},
        BadRecordingCase{"LaterVersion", "squadrun recording 2\n",
                         "run.rec line 1: version: \"2\" is not a version this build reads (it reads 1)"},
        BadRecordingCase{"NoFramesLine", "squadrun recording 1\nseed 1\n",
                         "run.rec: the header has no \"frames\" line"},
        BadRecordingCase{"FramesBeforeScreen", "squadrun recording 1\nseed 1\nframes\n",
                         "run.rec line 3: the frames begin before the screen line"},
        BadRecordingCase{"SeedTwice", "squadrun recording 1\nseed 1\nseed 2\n", "run.rec line 3: seed: given twice"},
        BadRecordingCase{"NegativeSeed", "squadrun recording 1\nseed -1\n",
                         "run.rec line 2: seed: -1 is not within 0 and 4294967295"},
        BadRecordingCase{
            "UnknownRecord", "squadrun recording 1\ncolour red\n",
            "run.rec line 2: record: \"colour\" is none of seed, screen, scene, stage, int, float, frames"},
        BadRecordingCase{"ScreenTooWide", "squadrun recording 1\nscreen 16385 10\n",
                         "run.rec line 2: screen width: 16385 is not within 1 and 16384"},
        BadRecordingCase{"SettingTwice", "squadrun recording 1\nint A 1\nfloat A 2\n",
                         "run.rec line 3: float key: \"A\" is given twice"},
        BadRecordingCase{"SettingOutOfRange", "squadrun recording 1\nint A 2147483648\n",
                         "run.rec line 2: int value: 2147483648 is not within -2147483648 and 2147483647"},
        BadRecordingCase{"SceneWithEscape", "squadrun recording 1\nscene \x1b]0;x\x07\n",
                         "run.rec line 2: scene: \"\\x1B]0;x\\x07\" is not a name of 1 to 256 printable characters"},
        BadRecordingCase{"ExtraField", H + "3 down 1 2 pressure 5\n",
                         "run.rec line 9: \"pressure\": not a field of this line"},
        BadRecordingCase{"FrameGoesBack", H + "3 down 1 2\n3 up 1 2\n",
                         "run.rec line 10: frame: 3 does not follow frame 3"},
        BadRecordingCase{"FrameZero", H + "0 up 1 2\n", "run.rec line 9: frame: 0 is not within 1 and 5184000"},
        BadRecordingCase{"PointerSideways", H + "3 left 1 2\n",
                         "run.rec line 9: pointer: \"left\" is neither up nor down"},
        BadRecordingCase{"NotANumber", H + "3 up nan 2\n",
                         "run.rec line 9: position x: \"nan\" is not a finite number"},
        BadRecordingCase{"HexNumber", H + "3 up 0x10 2\n",
                         "run.rec line 9: position x: \"0x10\" is not a finite number"},
        BadRecordingCase{"MissingY", H + "3 up 1\n", "run.rec line 9: position y: missing"},
        BadRecordingCase{"TwoSpaces", H + "3 up  1 2\n",
                         "run.rec line 9: position x: empty (one space between fields, none at the end)"},
        BadRecordingCase{"TapWhileDown", H + "3 down 1 2 tap\n", "run.rec line 9: tap: a tap ends up, not down"},
        BadRecordingCase{"NoSuchKey", H + "3 up 1 2 keys 128\n", "run.rec line 9: keys: 128 is not within 1 and 127"},
        BadRecordingCase{"ZeroWheel", H + "3 up 1 2 wheel 0\n",
                         "run.rec line 9: wheel: a turn of 0 is no turn; leave the field out"},
        BadRecordingCase{"FieldsOutOfOrder", H + "3 up 1 2 keys 1 tap\n",
                         "run.rec line 9: \"tap\": not a field of this line"},
        BadRecordingCase{"CarriageReturn", H + "3 up 1 2\r\n",
                         "run.rec line 9: a control character (fields are separated by single spaces, lines end with "
                         "a line feed)"},
        BadRecordingCase{"EmptyLine", H + "\n", "run.rec line 9: an empty line"},
        BadRecordingCase{"EndBeforeLastFrame", H + "30 up 1 2\nend 20 state x\n",
                         "run.rec line 10: end frame: 20 is not within 30 and 5184000"},
        BadRecordingCase{"EndWithoutState", H + "end 20 state\n", "run.rec line 9: state: missing"},
        BadRecordingCase{"AfterTheEnd", H + "end 20 state x\n21 up 1 2\n",
                         "run.rec line 10: a line after the end line"},
        BadRecordingCase{"CutMidLine", H + "3 up 1",
                         "run.rec line 9: the file does not end with a line break (it was "
                         "cut short)"}),
    Testing::CaseName{});

TEST(InputRecording, AFileIsReadOnlyWhenItIsARegularFileWithinTheLimit) {
  Testing::TempDir dir;
  const auto fifo = dir.Path() / "fifo.rec";
  // Opening a FIFO that has no writer normally blocks, so a reader that simply opened the path
  // could hang here instead of failing.
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  EXPECT_THROW(
      {
        try {
          InputRecording::Read(fifo);
        } catch (const RecordingError& e) {
          EXPECT_EQ(std::string(e.what()), "cannot read the recording " + fifo.string() + ": a FIFO");
          // Thrown again so that the surrounding EXPECT_THROW still sees the exception after its
          // message was checked.
          throw;
        }
      },
      RecordingError);
  // One byte over the limit: 16 << 20 is 16777216, and the file has 16777217.
  dir.Write("big.rec", std::string(InputRecording::MaxFileBytes + 1, 'x'));
  try {
    InputRecording::Read(dir.Path() / "big.rec");
    ADD_FAILURE() << "a file over the limit was read";
  } catch (const RecordingError& e) {
    EXPECT_NE(std::string(e.what()).find("16777217 bytes, more than the 16777216 allowed"), std::string::npos)
        << e.what();
  }
}

TEST(InputRecorder, RefusesADeviceOrAFifoAndReportsAFullDisk) {
  InputRecording header;
  header.Scene = "S";
  EXPECT_THROW(InputRecorder::Open("/dev/null", header), RecordingError);
  Testing::TempDir dir;
  const auto fifo = dir.Path() / "fifo.rec";
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  EXPECT_THROW(InputRecorder::Open(fifo, header), RecordingError);
  // The parent directory does not exist, and the recorder must report that instead of creating it.
  EXPECT_THROW(InputRecorder::Open(dir.Path() / "missing" / "run.rec", header), RecordingError);

  const auto path = dir.Path() / "full.rec";
  std::string problem;
  {
    const Testing::FileSizeLimit limit(300);
    auto recorder = InputRecorder::Open(path, header);
    // The position changes in every frame, so no frame repeats the one before and each needs its
    // own line. A hundred of them outgrow the limit of 300.
    for (int frame = 1; frame <= 100; ++frame) recorder->Add(frame, {true, {1.0f * frame, 2.0f}}, header.Screen);
    // A failed write comes back as text from Close, not as an exception; an empty string means
    // success, as the replay test expects.
    problem = recorder->Close(100, "done");
  }
  // Searching backwards from position 0 can match only at the start, so this is a prefix test. The
  // system's reason after the colon is left open.
  EXPECT_EQ(problem.rfind("the recording " + path.string() + " could not be written: ", 0), 0u) << problem;
}

// What the game reads from the pointer in one frame.
struct Seen {
  bool down, held, up;
  Vec2 position, downPosition, screen;
  std::uint32_t keys;
  float wheel;
  // Compares floats exactly, so a replay that is off by a rounding error counts as different.
  bool operator==(const Seen&) const = default;
};

std::vector<Seen> Play(Runtime& runtime, int frames) {
  std::vector<Seen> seen;
  for (int i = 0; i < frames; ++i) {
    // Runs a single frame at a time because down, up, keys and wheel describe only the current
    // frame and are overwritten by the next.
    runtime.RunFrames(1);
    const PointerInput& p = runtime.Pointer();
    std::uint32_t keys = 0;
    for (Key key : {Key::Left, Key::Right, Key::A, Key::D, Key::Space, Key::Enter, Key::Escape}) {
      if (p.KeyDown(key)) keys |= KeyBit(key);
    }
    seen.push_back({p.Down(), p.Held(), p.Up(), p.Position(), p.DownPosition(), p.ScreenSize(), keys, p.Wheel()});
  }
  return seen;
}

TEST(InputRecorder, AReplayGivesTheGameWhatTheRecordedSourceGaveFrameForFrame) {
  Testing::TempDir dir;
  const auto path = dir.Path() / "run.rec";
  std::vector<Seen> recorded;
  {
    Testing::TestRuntime env;
    ScriptedPointer fingers({720.0f, 1280.0f});
    InputRecording header;
    header.Scene = "S";
    // Without this the header would keep its default of 1080 by 1920 while the source reports 720
    // by 1280.
    header.Screen = fingers.ScreenSize();
    auto recorder = InputRecorder::Open(path, header);
    RecordingPointerSource source(fingers, *recorder);
    env.runtime.SetPointerSource(&source);
    fingers.Tap({100.0f, 100.0f});
    fingers.Swipe({200.0f, 300.0f}, {250.0f, 300.0f}, 1);  // a flick within one frame
    fingers.Swipe({10.0f, 10.0f}, {10.0f, 400.0f}, 5);
    fingers.PressKeys(KeyBit(Key::Enter));
    // The gestures queue nine samples: one for the tap, two for the flick, six for the swipe.
    // Eight play here, so the swipe's release is still waiting when the screen and wheel change,
    // and it plays in frame 9 with both.
    recorded = Play(env.runtime, 8);
    fingers.SetScreenSize({360.0f, 640.0f});
    fingers.TurnWheel(1.5f);
    fingers.Press({5.0f, 6.0f}, 3);
    const auto more = Play(env.runtime, 6);
    recorded.insert(recorded.end(), more.begin(), more.end());
    EXPECT_EQ(recorder->Close(source.Frames(), "x"), "");
  }
  const InputRecording recording = InputRecording::Read(path);
  ASSERT_EQ(recording.EndFrame, 14);
  // A fresh runtime, so no held button or position carries over from the recorded run.
  Testing::TestRuntime env;
  ReplayPointerSource replay(recording);
  env.runtime.SetPointerSource(&replay);
  EXPECT_EQ(Play(env.runtime, 14), recorded);
  EXPECT_TRUE(replay.Finished());
  // These checks look at the recorded values themselves, since two runs that were wrong in the
  // same way would still compare equal.
  EXPECT_EQ(recorded[0].down && recorded[0].up, true);
  EXPECT_EQ(recorded[1].downPosition, Vec2(200.0f, 300.0f));
  EXPECT_EQ(recorded[13].screen, Vec2(360.0f, 640.0f));
}

}  // namespace
}  // namespace Engine
