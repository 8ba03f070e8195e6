/*
 * Checks how AudioClip::Load derives a clip's frame count, rate, length and name from a file, and
 * how it refuses bad input. WAV files are built byte by byte, while altered Ogg files start from
 * one real tone and are changed in memory. AudioClipFiles gives a test its own folder, and the
 * parameterised fixtures add a table of cases to it. A bad-file case carries a function that makes
 * the file; one shared test body checks that the error names the path and the reason.
 */
#include "engine/audio/audio_clip.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <stdexcept>
#include <string>
#include <vector>

#include <sys/stat.h>

#include "engine/audio/audio_test_support.h"
#include "engine/testing/case_name.h"

namespace Engine {
namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<char>;

using AudioTest::PrintTo;

const std::string OggTone = AudioTest::OggTonePath();

Bytes ReadBytes(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return Bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// Appends the low `count` bytes of `value`, lowest first: 44100 (0xAC44) in 4 bytes becomes 44 AC
// 00 00. `count` must not exceed 4, since shifting a 32-bit value by 32 or more bits is undefined.
void PutLe(Bytes& out, std::uint32_t value, int count) {
  for (int i = 0; i < count; ++i) out.push_back(static_cast<char>((value >> (8 * i)) & 0xFF));
}

void PutTag(Bytes& out, const char* tag) { out.insert(out.end(), tag, tag + 4); }

// A WAV of silent frames; formatTag 1 is integer PCM, 3 is IEEE float. Without `withData`
// the file ends after its format chunk.
Bytes MakeWav(int formatTag, int channels, int bits, int frequency, int frames, bool withData = true) {
  const std::uint32_t frameBytes = channels * bits / 8;
  const std::uint32_t dataBytes = withData ? frameBytes * frames : 0;
  Bytes out;
  PutTag(out, "RIFF");
  // The RIFF size leaves out its own 8-byte header: 4 bytes for WAVE and 24 for the format chunk
  // make 28, and the 8-byte data header makes 36.
  PutLe(out, (withData ? 36 : 28) + dataBytes, 4);
  PutTag(out, "WAVE");
  PutTag(out, "fmt ");
  PutLe(out, 16, 4);
  PutLe(out, formatTag, 2);
  PutLe(out, channels, 2);
  PutLe(out, frequency, 4);
  PutLe(out, frequency * frameBytes, 4);
  PutLe(out, frameBytes, 2);
  PutLe(out, bits, 2);
  if (withData) {
    PutTag(out, "data");
    PutLe(out, dataBytes, 4);
    // 8-bit WAV samples are unsigned with their midpoint at 0x80, so zeros would not be silence
    // there; 16-bit and float samples are silent at zero.
    out.resize(out.size() + dataBytes, bits == 8 ? '\x80' : '\0');
  }
  return out;
}

// Each test gets its own folder for the files it writes.
class AudioClipFiles : public ::testing::Test {
 public:
  void SetUp() override {
    _folder = AudioTest::UniqueTempPath("audio_clip_test");
    fs::create_directories(_folder);
  }
  void TearDown() override { fs::remove_all(_folder); }

  // The temporary stream is destroyed at the end of its statement, which flushes and closes the
  // file before the path goes back to a caller that loads it.
  std::string Write(const std::string& name, const Bytes& bytes) {
    const fs::path path = _folder / name;
    std::ofstream(path, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    return path.string();
  }

  fs::path _folder;
};

struct WavFormatCase {
  const char* name;
  int formatTag;
  int channels;
  int bits;
  int frequency;
  int frames;
};

class AudioClipWavFormats : public AudioClipFiles, public ::testing::WithParamInterface<WavFormatCase> {};

// The frame count must come from the frame size of each format, not from the byte count.
TEST_P(AudioClipWavFormats, LengthComesFromTheDecodedFrames) {
  const WavFormatCase& c = GetParam();
  const std::string path = Write("sound.wav", MakeWav(c.formatTag, c.channels, c.bits, c.frequency, c.frames));
  const AudioClip clip = AudioClip::Load(path);
  EXPECT_EQ(clip.Frames(), c.frames);
  EXPECT_EQ(clip.Frequency(), c.frequency);
  EXPECT_DOUBLE_EQ(clip.Length(), static_cast<double>(c.frames) / c.frequency);
  EXPECT_EQ(clip.Name(), "sound");
  EXPECT_EQ(clip.Path(), path);
}

// Mono16Bit44k has 22050 data bytes but 11025 frames, so 0.25 s. In StereoFloat44k a frame takes 8
// bytes: 3528 data bytes, 441 frames, 0.01 s. Empty has a data chunk of size 0 and must load with
// a length of 0 rather than fail.
INSTANTIATE_TEST_SUITE_P(Formats, AudioClipWavFormats,
                         ::testing::Values(WavFormatCase{"Mono16Bit44k", 1, 1, 16, 44100, 11025},
                                           WavFormatCase{"Stereo16Bit48k", 1, 2, 16, 48000, 4800},
                                           WavFormatCase{"Mono8Bit22k", 1, 1, 8, 22050, 2205},
                                           WavFormatCase{"StereoFloat44k", 3, 2, 32, 44100, 441},
                                           WavFormatCase{"Empty", 1, 1, 16, 44100, 0}),
                         Engine::Testing::CaseName{});

TEST(AudioClip, OggVorbisLengthIsTheStreamsFrameCount) {
  const AudioClip clip = AudioClip::Load(OggTone);
  EXPECT_EQ(clip.Frames(), 11025);
  EXPECT_EQ(clip.Frequency(), 44100);
  EXPECT_DOUBLE_EQ(clip.Length(), 0.25);
  EXPECT_EQ(clip.Name(), "tone_880hz_250ms");
}

TEST(AudioClip, GameSoundsHaveTheirIntendedLengths) {
  const struct {
    const char* name;
    double minSeconds;
    double maxSeconds;
  } sounds[] = {{"DM-CGS-01", 0.04, 0.06},
                {"coin_15", 0.3, 0.5},
                {"hit_01", 0.15, 0.3},
                {"hit_02", 0.15, 0.3},
                {"hit_03", 0.15, 0.3}};
  for (const auto& sound : sounds) {
    SCOPED_TRACE(sound.name);
    const AudioClip clip = AudioClip::Load(std::string(SQUADRUN_ASSETS) + "/Sounds/" + sound.name + ".wav");
    EXPECT_EQ(clip.Name(), sound.name);
    EXPECT_EQ(clip.Frequency(), 44100);
    EXPECT_GE(clip.Length(), sound.minSeconds);
    EXPECT_LE(clip.Length(), sound.maxSeconds);
  }
}

// `make` is a function rather than a ready path because the cases are built when the tests are
// registered, before SetUp has created a folder to write in.
struct BadFileCase {
  const char* name;
  // Writes the bad file into the folder and returns its path.
  std::function<std::string(AudioClipFiles&)> make;
  const char* reason;
};

class AudioClipBadFiles : public AudioClipFiles, public ::testing::WithParamInterface<BadFileCase> {};

TEST_P(AudioClipBadFiles, FailureNamesTheFileAndTheReason) {
  const std::string path = GetParam().make(*this);
  try {
    AudioClip::Load(path);
    FAIL() << "loading " << path << " did not fail";
  } catch (const std::runtime_error& error) {
    const std::string message = error.what();
    EXPECT_NE(message.find("\"" + path + "\""), std::string::npos) << message;
    EXPECT_NE(message.find(GetParam().reason), std::string::npos) << message;
  }
}

// Each call rereads the tone, so a change stays in that copy and the file on disk is untouched.
Bytes OggToneWith(const std::function<void(Bytes&)>& change) {
  Bytes bytes = ReadBytes(OggTone);
  change(bytes);
  return bytes;
}

// The tone with its last page's granule position (the stream's frame count) replaced.
Bytes OggToneClaiming(std::uint64_t frames) {
  return OggToneWith([frames](Bytes& b) {
    const std::string tag = "OggS";
    const auto last = std::find_end(b.begin(), b.end(), tag.begin(), tag.end()) - b.begin();
    // The granule position starts at byte 6 of a page, after the 4-byte tag, the version and the
    // header type, and takes 8 bytes, lowest first. The page's checksum is left as it was.
    for (int i = 0; i < 8; ++i) b[last + 6 + i] = static_cast<char>((frames >> (8 * i)) & 0xFF);
  });
}

// Appends a page of 255 full segments that carries no frame count (granule -1).
void AppendPaddingPage(Bytes& b) {
  // Adds 27 header bytes, 255 segment sizes and 65025 bytes of content, 65307 in all. That lifts
  // the 4100-byte tone to 69407 bytes, so a claim of about an hour is not turned down for the
  // file's size and the length limit gets its turn.
  Bytes page;
  PutTag(page, "OggS");
  page.push_back(0);  // version
  page.push_back(0);  // header type
  PutLe(page, 0xFFFFFFFF, 4);
  PutLe(page, 0xFFFFFFFF, 4);
  page.insert(page.end(), b.begin() + 14, b.begin() + 18);  // the stream's serial number
  PutLe(page, 99, 4);                                       // page sequence
  PutLe(page, 0, 4);                                        // checksum, not read
  page.push_back(static_cast<char>(255));
  // A segment size of 255 means the packet goes on, so no packet ends on this page, which is what
  // a granule of -1 stands for.
  page.insert(page.end(), 255, static_cast<char>(255));
  page.insert(page.end(), 255 * 255, '\0');
  b.insert(b.end(), page.begin(), page.end());
}

// Overwrites one 32-bit size field in a 48-byte WAV that holds 4 bytes of sound. The format
// chunk's size is at byte 16 and the data chunk's at byte 40, each 4 bytes past the start of its
// chunk.
Bytes WavWithChunkSize(std::size_t sizeOffset, std::uint32_t size) {
  Bytes b = MakeWav(1, 1, 16, 44100, 2);
  for (int i = 0; i < 4; ++i) b[sizeOffset + i] = static_cast<char>((size >> (8 * i)) & 0xFF);
  return b;
}

// The numbers in the reasons follow from the files: the data size field ends at byte 44 of 48,
// hence 4 more bytes, and 3601 s at 44100 Hz is 158804100 frames.
INSTANTIATE_TEST_SUITE_P(
    Sizes, AudioClipBadFiles,
    ::testing::Values(
        BadFileCase{"WavDataClaims4GiB",
                    [](AudioClipFiles& f) { return f.Write("huge.wav", WavWithChunkSize(40, 0xFFFFFFF0u)); },
                    "the \"data\" chunk at byte 36 claims 4294967280 bytes, but the file holds only 4 more"},
        BadFileCase{"WavFormatChunkBeyondTheFile",
                    [](AudioClipFiles& f) { return f.Write("fmt.wav", WavWithChunkSize(16, 1000)); },
                    "the \"fmt \" chunk at byte 12 claims 1000 bytes"},
        BadFileCase{"OggClaims2To62Frames",
                    [](AudioClipFiles& f) { return f.Write("long.ogg", OggToneClaiming(std::uint64_t{1} << 62)); },
                    "claims 4611686018427387904 frames, more than its 4100 bytes can hold"},
        BadFileCase{"OggLongerThanAnHour",
                    [](AudioClipFiles& f) {
                      Bytes b = OggToneClaiming(3601ull * 44100);
                      AppendPaddingPage(b);
                      return f.Write("hour.ogg", b);
                    },
                    "158804100 frames at 44100 Hz is longer than the 3600 s a clip may last"},
        BadFileCase{"Fifo",
                    [](AudioClipFiles& f) {
                      const fs::path path = f._folder / "pipe.wav";
                      // Nothing opens the other end, so a plain blocking open for reading would
                      // hang the test instead of failing.
                      EXPECT_EQ(::mkfifo(path.c_str(), 0600), 0);
                      return path.string();
                    },
                    "not a regular file (a FIFO)"},
        BadFileCase{"LargerThanTheLimit",
                    [](AudioClipFiles& f) {
                      const std::string path = f.Write("big.wav", MakeWav(1, 1, 16, 44100, 2));
                      fs::resize_file(path, AudioClip::MaxFileBytes + 1);  // sparse: nothing is written
                      return path;
                    },
                    "too large"}),
    Engine::Testing::CaseName{});

// Claims exactly 3600 s, 158760000 frames: the limit itself is still allowed, while one second
// more is refused in OggLongerThanAnHour.
TEST(AudioClip, AnOggOfJustUnderAnHourLoads) {
  Bytes b = OggToneClaiming(3600ull * 44100);
  AppendPaddingPage(b);
  const fs::path path = AudioTest::UniqueTempPath("audio_clip_hour") += ".ogg";
  std::ofstream(path, std::ios::binary).write(b.data(), static_cast<std::streamsize>(b.size()));
  const AudioClip clip = AudioClip::Load(path.string());
  fs::remove(path);
  EXPECT_EQ(clip.Frames(), 3600ll * 44100);
}

INSTANTIATE_TEST_SUITE_P(
    Files, AudioClipBadFiles,
    ::testing::Values(
        BadFileCase{"Missing", [](AudioClipFiles& f) { return (f._folder / "none.wav").string(); }, "no such file"},
        BadFileCase{"Folder", [](AudioClipFiles& f) { return f._folder.string(); }, "not a regular file"},
        BadFileCase{"EmptyFile", [](AudioClipFiles& f) { return f.Write("empty.wav", {}); },
                    "not a WAV or Ogg Vorbis file"},
        BadFileCase{"Text",
                    [](AudioClipFiles& f) {
                      return f.Write("text.wav", {'h', 'e', 'l', 'l', 'o'});
                    },
                    "not a WAV or Ogg Vorbis file"},
        BadFileCase{"WavWithoutData",
                    [](AudioClipFiles& f) { return f.Write("nodata.wav", MakeWav(1, 1, 16, 44100, 0, false)); },
                    "data"},
        BadFileCase{"WavWithZeroChannels",
                    [](AudioClipFiles& f) { return f.Write("zero.wav", MakeWav(1, 0, 16, 44100, 10)); }, "channel"},
        BadFileCase{
            "OggCutShort",
            [](AudioClipFiles& f) { return f.Write("cut.ogg", OggToneWith([](Bytes& b) { b.resize(b.size() / 2); })); },
            "damaged or truncated"},
        BadFileCase{"OggNotVorbis",
                    [](AudioClipFiles& f) {
                      return f.Write("opus.ogg", OggToneWith([](Bytes& b) {
                                       auto at = std::search(b.begin(), b.end(), "vorbis", "vorbis" + 6);
                                       // Six bytes replace six, so the rest of the file keeps its
                                       // offsets and only the codec's name differs.
                                       std::copy_n("OpusHe", 6, at);
                                     }));
                    },
                    "not Vorbis"}),
    Engine::Testing::CaseName{});

// The constructor takes the frame count and rate directly, with no file to load. A length is
// frames divided by rate, so a rate of 0 has none; 22050 frames at 44100 Hz give 0.5 s.
TEST(AudioClip, DescribedClipRejectsImpossibleLengths) {
  EXPECT_THROW(AudioClip("a", "a.wav", -1, 44100), std::invalid_argument);
  EXPECT_THROW(AudioClip("a", "a.wav", 100, 0), std::invalid_argument);
  EXPECT_DOUBLE_EQ(AudioClip("a", "a.wav", 22050, 44100).Length(), 0.5);
}

}  // namespace
}  // namespace Engine
