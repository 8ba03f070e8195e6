/*
 * Decodes small generated clips with VideoDecoder and checks the pictures, times, sound and error
 * messages that come out of its frame queue. Decoding runs on another thread, so the tests go
 * through the same steps: open a file, poll until the queue leaves Opening, then take pictures by
 * time from Frames(). The fixture holds the helpers for this, and two parameterized suites run one
 * body over target sizes and over unusable files. The last tests cover missing libraries and the
 * destruction of a decoder that is waiting, still opening or blocked in a read.
 */
#include "engine/video/video_decoder.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <condition_variable>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>

#include "engine/audio/audio_test_support.h"
#include "engine/core/resources.h"
#include "engine/video/video_test_support.h"

namespace Engine {
namespace {

using namespace std::chrono_literals;
using AudioTest::PrintTo;

// The decoding thread's pace is the machine's: tests wait for a state, with a generous bound.
bool WaitFor(const std::function<bool()>& done, std::chrono::milliseconds bound = 20s) {
  // The condition is tested before the first sleep, so a state already reached costs no delay. The
  // bound is checked only between calls of `done`, so a condition that blocks is not cut short by
  // it.
  const auto deadline = std::chrono::steady_clock::now() + bound;
  while (!done()) {
    if (std::chrono::steady_clock::now() > deadline) return false;
    std::this_thread::sleep_for(1ms);
  }
  return true;
}

// Fixture shared by the plain tests and, through inheritance, by both parameterized suites. Its
// helpers are static and keep no state, so each test owns its decoder and must keep it alive while
// they use the queue.
class VideoDecoderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // A skip raised in SetUp also keeps the test body from running, so a machine without the video
    // libraries reports skipped tests and not failed ones.
    if (!VideoDecoder::Available()) GTEST_SKIP() << VideoDecoder::UnavailableMessage;
  }

  static bool Ready(VideoDecoder& decoder) {
    // Waits for the end of Opening and not for Ready itself, so a failed open returns at once and
    // the caller can still print Error(), instead of using up the whole bound.
    return WaitFor([&] { return decoder.Frames().GetStatus() != VideoFrameQueue::Status::Opening; }) &&
           decoder.Frames().GetStatus() == VideoFrameQueue::Status::Ready;
  }

  // Takes every picture in order, one at a time (at 30 per second the next is due within one
  // and a half frames of the last, the one after it is not), and calls `look` on each.
  static int TakeAll(VideoDecoder& decoder, const std::function<void(const VideoFrame&)>& look) {
    int taken = 0;
    // Only the picture at time 0 is due at first; each one taken then moves the limit on.
    double due = 0.0;
    WaitFor([&] {
      while (auto frame = decoder.Frames().TakeFrame(due)) {
        look(*frame);
        // After the picture at 0 the limit is 0.05: the next, at 0.033, is due and the one at
        // 0.067 is not. TakeFrame therefore never has two to choose from, which would drop the
        // older one and make the count too small.
        due = frame->Time + 1.5 / 30;
        // The pixels go back to the pool here, so `look` must copy whatever it wants to keep from
        // the frame.
        decoder.Frames().Recycle(std::move(frame->Rgba));
        ++taken;
      }
      // No audio output reads the sound in these tests, so the helper takes it along with the
      // pictures. The pointer is null when the queue has no sound.
      if (auto sound = decoder.Frames().Sound()) sound->Read(nullptr, 4096);
      return decoder.Frames().Ended();
    });
    return taken;
  }

  // Rows follow each other without padding, four bytes to a pixel: column 90 of row 40 in a
  // picture 180 wide starts at byte (40 * 180 + 90) * 4 = 29160. The caller keeps x and y inside
  // the picture.
  static const std::uint8_t* Pixel(const VideoFrame& frame, int width, int x, int y) {
    return &frame.Rgba[(static_cast<std::size_t>(y) * width + x) * 4];
  }
};

// Asks for no target size, so the pictures keep the clip's 180 x 320. Two seconds at 30 per second
// give 60 pictures, each carrying the colour of the whole second it falls in.
TEST_F(VideoDecoderTest, DecodesEveryPictureWithItsSecondsColourAndTheSound) {
  const auto decoder = VideoDecoder::Open(VideoTest::SmallClipPath(), {AudioFormat{44100, 2}, std::nullopt, false});
  ASSERT_TRUE(Ready(*decoder)) << decoder->Frames().Error();
  const VideoInfo info = decoder->Frames().Info();
  EXPECT_EQ(info.Width, 180);
  EXPECT_EQ(info.Height, 320);
  EXPECT_DOUBLE_EQ(info.FrameRate, 30.0);
  EXPECT_NEAR(info.Duration, 2.0, 0.05);
  ASSERT_TRUE(info.HasSound);
  const auto sound = decoder->Frames().Sound();
  // Mismatches are counted and checked once after the run, so a wrong colour gives one failure and
  // not up to 60.
  int wrongColour = 0;
  double last = -1.0;
  const int taken = TakeAll(*decoder, [&](const VideoFrame& frame) {
    ASSERT_EQ(frame.Rgba.size(), 180u * 320 * 4);
    last = frame.Time;
    // The small addition keeps a time such as 0.9999999, meant as 1, from being cut down to second
    // 0.
    const auto expected = VideoClipWriter::SegmentColor(static_cast<int>(frame.Time + 1e-6));
    if (!VideoTest::Near(Pixel(frame, 180, 90, 40), expected)) ++wrongColour;
  });
  EXPECT_EQ(taken, 60);
  EXPECT_EQ(wrongColour, 0);
  // Pictures are numbered from 0, so the sixtieth starts at 59/30, about 1.967 seconds, and not at
  // 2.
  EXPECT_NEAR(last, 59.0 / 30, 1e-6);
  // Taking the last picture does not mean that the sound has been read to its end, so reading goes
  // on until the stream is drained; the played time is complete only then.
  ASSERT_TRUE(WaitFor([&] {
    sound->Read(nullptr, 4096);
    return sound->Drained();
  }));
  EXPECT_NEAR(sound->PlayedSeconds(), 2.0, 0.05) << "two seconds of sound, converted to 44.1 kHz stereo";
}

// One target size and one pixel to look at. The row is an eighth of the target's height, so only
// the column is given here.
struct FitCase {
  const char* label;
  int width;
  int height;
  int x;  // a pixel in the upper, single-coloured part
  bool black;
};

// Takes the skip and the helpers from the fixture and the target from the parameter.
class VideoDecoderFit : public VideoDecoderTest, public ::testing::WithParamInterface<FitCase> {};

// The scale comes from the heights alone: a 400 x 320 target keeps the 180 wide picture at its
// size and leaves (400 - 180) / 2 = 110 black columns on each side.
TEST_P(VideoDecoderFit, FillsTheTargetsHeightAndKeepsTheProportion) {
  const FitCase& c = GetParam();
  const auto decoder =
      VideoDecoder::Open(VideoTest::SmallClipPath(), {std::nullopt, VideoSize{c.width, c.height}, false});
  ASSERT_TRUE(Ready(*decoder)) << decoder->Frames().Error();
  EXPECT_EQ(decoder->Frames().Info().Width, c.width);
  // The first picture has time 0, so it is due at once and shows the colour of segment 0.
  const auto frame = decoder->Frames().TakeFrame(0.0);
  ASSERT_TRUE(frame.has_value());
  ASSERT_EQ(frame->Rgba.size(), static_cast<std::size_t>(c.width) * c.height * 4);
  const std::uint8_t* p = Pixel(*frame, c.width, c.x, c.height / 8);
  if (c.black) {
    EXPECT_TRUE(VideoTest::Near(p, {0, 0, 0}, 2)) << "a bar beside the picture";
  } else {
    EXPECT_TRUE(VideoTest::Near(p, VideoClipWriter::SegmentColor(0))) << "the picture";
  }
}

// Column 10 lies in the left bar of the 400 wide target and column 200 in the picture. A 60 wide
// target has no bars: fitting the width instead would shrink the picture to about 107 rows, and
// row 40 could miss it. At 360 x 640 both sides double, so column 5 is already picture.
INSTANTIATE_TEST_SUITE_P(Cases, VideoDecoderFit,
                         ::testing::Values(FitCase{"WiderTargetBarAtTheSide", 400, 320, 10, true},
                                           FitCase{"WiderTargetPictureInTheMiddle", 400, 320, 200, false},
                                           FitCase{"NarrowerTargetIsCutNotSquashed", 60, 320, 0, false},
                                           FitCase{"TwiceTheSize", 360, 640, 5, false}),
                         [](const auto& info) { return std::string(info.param.label); });

// The clip lasts 2 seconds, so a picture later than 3.0 can only come from a second pass whose
// times continue from the first. Times starting again at 0 would never get there, and the wait
// would fail.
TEST_F(VideoDecoderTest, ALoopingVideoCountsItsTimeOnAcrossTheLoop) {
  const auto decoder = VideoDecoder::Open(VideoTest::SmallClipPath(), {std::nullopt, std::nullopt, true});
  ASSERT_TRUE(Ready(*decoder)) << decoder->Frames().Error();
  double latest = 0.0;
  ASSERT_TRUE(WaitFor([&] {
    // Looking half a second ahead lets the test pass over pictures and run faster than real time,
    // as only the newest one due is returned.
    if (auto frame = decoder->Frames().TakeFrame(latest + 0.5)) {
      latest = frame->Time;
      decoder->Frames().Recycle(std::move(frame->Rgba));
    }
    return latest > 3.0;
  }));
  EXPECT_FALSE(decoder->Frames().Ended());
}

// A function makes the file when the test runs, not when the cases are registered, and returns its
// path. The reason is the part of the message after the path.
struct BadFileCase {
  const char* label;
  std::string (*make)();
  const char* reason;
};

std::string MissingFile() { return VideoTest::TempFile("no_such_video.mp4").string(); }
std::string TextFile() {
  const std::string path = VideoTest::TempFile("notes.mp4").string();
  // The temporary stream is destroyed at the end of this statement, so the text is flushed and the
  // file closed before the path is returned.
  std::ofstream(path) << "These are not the pictures you are looking for.\n";
  return path;
}
std::string TruncatedFile() { return VideoTest::TruncatedClipPath(); }
std::string SoundOnlyFile() { return std::string(SQUADRUN_ASSETS) + "/Sounds/coin_15.wav"; }
// A FIFO with no writer: opened for a blocking read it would wait for ever.
std::string FifoFile() {
  const std::string path = VideoTest::TempFile("fifo.mp4").string();
  // mkfifo fails when the name already exists, so anything left under it goes first.
  std::filesystem::remove(path);
  EXPECT_EQ(::mkfifo(path.c_str(), 0600), 0);
  return path;
}
std::string LinkToADevice() {
  const std::string path = VideoTest::TempFile("zeroes.mp4").string();
  std::filesystem::remove(path);
  // The path is a link and the error is expected to speak of a device, so the check has to follow
  // the link. Reading /dev/zero would never come to an end.
  std::filesystem::create_symlink("/dev/zero", path);
  return path;
}
std::string Folder() {
  const std::string path = VideoTest::TempFile("folder.mp4").string();
  std::filesystem::create_directories(path);
  return path;
}
// Sparse: a byte past the size limit every asset is held to, costing no disk.
std::string LargerThanTheLimit() {
  const std::string path = VideoTest::TempFile("huge.mp4").string();
  std::ofstream(path) << "";
  // resize_file needs an existing file, which the line above creates. The result is 67108865
  // bytes, one more than allowed, so the case sits right at the edge of the limit.
  std::filesystem::resize_file(path, Resources::MaxFileBytes + 1);
  return path;
}

// Combines the fixture with one bad file for each test.
class VideoDecoderBadFile : public VideoDecoderTest, public ::testing::WithParamInterface<BadFileCase> {};

TEST_P(VideoDecoderBadFile, FailsWithAMessageNamingTheFileAndWhy) {
  const BadFileCase& c = GetParam();
  // Called once and kept, because some makers remove and create the file anew on each call.
  const std::string path = c.make();
  const auto decoder = VideoDecoder::Open(path, {AudioFormat{44100, 2}, std::nullopt, false});
  ASSERT_TRUE(WaitFor([&] { return decoder->Frames().GetStatus() == VideoFrameQueue::Status::Failed; }));
  EXPECT_EQ(decoder->Frames().Error(), "cannot play \"" + path + "\": " + c.reason);
  // The time lies far beyond the start, so any picture in the queue would be due; none may be
  // there after a failure.
  EXPECT_FALSE(decoder->Frames().TakeFrame(100.0).has_value());
}

INSTANTIATE_TEST_SUITE_P(Cases, VideoDecoderBadFile,
                         ::testing::Values(BadFileCase{"Missing", MissingFile, "no such file"},
                                           BadFileCase{"Text", TextFile, "not a video file, or a damaged one"},
                                           BadFileCase{"Truncated", TruncatedFile,
                                                       "not a video file, or a damaged one"},
                                           BadFileCase{"SoundOnly", SoundOnlyFile, "it has no picture track"},
                                           BadFileCase{"Fifo", FifoFile, "not a regular file (a FIFO)"},
                                           BadFileCase{"LinkToADevice", LinkToADevice, "not a regular file (a device)"},
                                           BadFileCase{"Folder", Folder, "not a regular file (a folder)"},
                                           BadFileCase{"LargerThanTheLimit", LargerThanTheLimit,
                                                       "too large (67108865 bytes, more than the 67108864 allowed)"}),
                         [](const auto& info) { return std::string(info.param.label); });

TEST_F(VideoDecoderTest, WithoutTheLibrariesAVideoFailsSayingVideoIsNotAvailableAndPlaysOnceTheyAreThere) {
  const std::string clip = VideoTest::SmallClipPath();  // written before the libraries go
  VideoDecoder::SetLibraryFolderForTesting("/no/such/folder");
  const auto missing = VideoDecoder::Open(clip, {AudioFormat{44100, 2}, std::nullopt, false});
  ASSERT_TRUE(WaitFor([&] { return missing->Frames().GetStatus() != VideoFrameQueue::Status::Opening; }));
  // Changed only after the first decoder has left Opening, so its attempt has already run against
  // the missing folder, and before the second decoder opens.
  VideoDecoder::SetLibraryFolderForTesting("");
  EXPECT_EQ(missing->Frames().GetStatus(), VideoFrameQueue::Status::Failed);
  // The message is checked from both ends, which leaves out the library's version number after
  // "libavutil.so.".
  EXPECT_THAT(
      missing->Frames().Error(),
      ::testing::StartsWith("cannot play \"" + clip + "\": video is not available: /no/such/folder/libavutil.so."));
  EXPECT_THAT(missing->Frames().Error(),
              ::testing::EndsWith(": cannot open shared object file: No such file or directory"));
  EXPECT_FALSE(missing->Frames().TakeFrame(100.0).has_value());

  const auto found = VideoDecoder::Open(clip, {std::nullopt, std::nullopt, false});
  ASSERT_TRUE(Ready(*found)) << found->Frames().Error();
  // The full count shows that the earlier failure does not stay with the process: a new decoder
  // plays the whole clip.
  EXPECT_EQ(TakeAll(*found, [](const VideoFrame&) {}), 60);
}

TEST_F(VideoDecoderTest, LettingGoOfABusyDecoderEndsItsThread) {
  // The decoder waits with pictures nobody takes; destroying it must not hang.
  for (int i = 0; i < 3; ++i) {
    // Looping means the content never runs out, so the thread is sure to fill the queue and wait
    // for room. Each pass destroys the decoder at its closing brace.
    const auto decoder = VideoDecoder::Open(VideoTest::SmallClipPath(), {AudioFormat{44100, 2}, std::nullopt, true});
    ASSERT_TRUE(Ready(*decoder));
  }
  // And one destroyed while it may still be opening.
  const auto opening = VideoDecoder::Open(VideoTest::SmallClipPath(), {});
  EXPECT_EQ(opening->Path(), VideoTest::SmallClipPath());
}

// A read of the file that never returns (a disk that hangs): letting go of the decoder
// still returns within its bound, and the thread ends once the read does.
TEST_F(VideoDecoderTest, LettingGoOfADecoderStuckInAReadWaitsAtMostItsBound) {
  // Shared by the test and the replaced read function: `entered` tells the test that the thread is
  // inside a read, `open` lets the read go on.
  struct Gate {
    std::mutex mutex;
    std::condition_variable changed;
    bool entered = false;
    bool open = false;
  };
  auto gate = std::make_shared<Gate>();
  // Once the gate is open it stays open, so later reads pass straight through to the real read.
  auto read = [gate](int fd, void* data, std::size_t size) -> ssize_t {
    std::unique_lock lock(gate->mutex);
    gate->entered = true;
    gate->changed.notify_all();
    gate->changed.wait(lock, [&] { return gate->open; });
    return ::read(fd, data, size);
  };
  auto decoder =
      VideoDecoder::Open(VideoTest::SmallClipPath(), {AudioFormat{44100, 2}, std::nullopt, false}, std::move(read));
  {
    std::unique_lock lock(gate->mutex);
    // Letting go before the thread is inside the read could find it still able to stop at once,
    // and the lower bound checked below would not hold.
    ASSERT_TRUE(gate->changed.wait_for(lock, 20s, [&] { return gate->entered; }));
  }
  const auto start = std::chrono::steady_clock::now();
  decoder.reset();
  const auto waited = std::chrono::steady_clock::now() - start;
  // The thread cannot finish while the gate is shut, so the full StopWait must pass; the five
  // seconds above it allow for a loaded machine.
  EXPECT_GE(waited, VideoDecoder::StopWait);
  EXPECT_LT(waited, VideoDecoder::StopWait + 5s);
  {
    std::lock_guard lock(gate->mutex);
    // Set under the mutex, so the change cannot fall between the reader's test of `open` and its
    // sleep, where the notification would be lost.
    gate->open = true;
  }
  gate->changed.notify_all();
  // The thread holds the read function, and with it the gate, until it ends.
  EXPECT_TRUE(WaitFor([&] { return gate.use_count() == 1; }));
}

}  // namespace
}  // namespace Engine
