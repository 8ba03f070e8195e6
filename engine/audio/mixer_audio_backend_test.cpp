/*
 * Plays clips and streams through the SDL2_mixer back end and measures the sound a device would
 * have received. SDL's "disk" driver writes the output to a temp file; the fixture opens the back
 * end on it, a test plays and waits by the clock, and CloseAndReadOutput closes the device before
 * it reads the samples back. The driver and its file are chosen through environment variables,
 * which the whole process shares, so they are set before each open. The last tests open back ends
 * of their own, to check a failed open and the factory's choice.
 */
#include "engine/audio/mixer_audio_backend.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_mixer.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "engine/audio/audio_backend_factory.h"
#include "engine/audio/audio_test_support.h"
#include "engine/core/log.h"
#include "engine/testing/case_name.h"

namespace Engine {
namespace {

namespace fs = std::filesystem;
using Samples = std::vector<std::int16_t>;

using AudioTest::PrintTo;

const std::string Click = std::string(SQUADRUN_ASSETS) + "/Sounds/DM-CGS-01.wav";
const std::string OggTone = AudioTest::OggTonePath();

fs::path TempOutput() { return AudioTest::UniqueTempPath("disk_audio"); }

// Sends SDL's audio to a file: the CTest default "dummy" driver would discard it.
void UseDiskDriver(const fs::path& output) {
  // The last argument replaces a value that is already set, such as the one from CTest. SDL reads
  // these when audio starts, so a call after Open would change nothing for that device.
  setenv("SDL_AUDIODRIVER", "disk", 1);
  setenv("SDL_DISKAUDIOFILE", output.c_str(), 1);
}

// Samples are widened to int, so -32768 counts as 32768, which 16 bits cannot hold. No samples
// give 0, the same as silence.
int Peak(const Samples& samples) {
  int peak = 0;
  for (std::int16_t s : samples) peak = std::max(peak, std::abs(static_cast<int>(s)));
  return peak;
}

// The mean size of the samples louder than about -40 dBFS: a steady level however the device
// resampled its edges.
double MeanLoudLevel(const Samples& samples) {
  double sum = 0.0;
  std::size_t count = 0;
  for (std::int16_t s : samples) {
    // 330 of 32768 is about 1 %, which is -40 dB. Quieter samples are left out of the count too,
    // so silence before and after the sound does not pull the mean down.
    if (std::abs(static_cast<int>(s)) > 330) {
      sum += std::abs(static_cast<int>(s));
      ++count;
    }
  }
  // Output with nothing loud in it gives 0 instead of a division by zero.
  return count == 0 ? 0.0 : sum / static_cast<double>(count);
}

// Seconds between the first and the last output frame louder than about -40 dBFS.
double AudibleSeconds(const Samples& samples, int channels, int frequency) {
  const auto loud = [](std::int16_t s) { return std::abs(static_cast<int>(s)) > 330; };
  const auto first = std::find_if(samples.begin(), samples.end(), loud);
  // Past this line at least one loud sample exists, so the search from the back is sure to find
  // one.
  if (first == samples.end()) return 0.0;
  // base() of a reverse iterator points one past its sample, so the difference below counts both
  // ends. Dividing by the channels turns interleaved samples into frames: 17640 samples / 2
  // channels / 44100 Hz = 0.2 s. Quiet gaps between the two ends count as audible.
  const auto last = std::find_if(samples.rbegin(), samples.rend(), loud).base();
  return static_cast<double>(last - first) / channels / frequency;
}

// The click's own loudest sample, as the device should reproduce it at full volume.
int SourcePeak(const std::string& wavPath) {
  SDL_AudioSpec format;
  Uint8* data = nullptr;
  Uint32 length = 0;
  // -1 stands for a file that does not load or is not 16-bit little-endian; a caller must rule it
  // out before it scales the result.
  if (!SDL_LoadWAV(wavPath.c_str(), &format, &data, &length) || format.format != AUDIO_S16LSB) return -1;
  Samples samples(length / 2);
  std::copy_n(data, length, reinterpret_cast<Uint8*>(samples.data()));
  SDL_FreeWAV(data);
  return Peak(samples);
}

// Plays through SDL2_mixer on SDL's "disk" driver, then reads back what the device received.
class DiskAudio : public ::testing::Test {
 protected:
  // The driver has to be chosen before Open, which starts SDL's audio.
  void SetUp() override {
    _output = TempOutput();
    UseDiskDriver(_output);
    std::string error;
    ASSERT_TRUE(_audio.Open(error)) << error;
    Uint16 format = 0;
    // Samples are turned into seconds with the rate and channels the mixer reports, which may
    // differ from those it was asked for. The format is asserted because the output is read back
    // as 16-bit samples.
    Mix_QuerySpec(&_frequency, &format, &_channels);
    ASSERT_EQ(format, AUDIO_S16SYS);
  }
  // This also runs after a test that has closed the back end itself. The file goes last, once the
  // driver no longer writes to it.
  void TearDown() override {
    _audio.Close();
    fs::remove(_output);
  }

  // Pumps until the voice has ended; false if it still plays after `maxSeconds`.
  bool WaitUntilEnded(VoiceId voice, double maxSeconds) {
    // The sound runs on SDL's audio thread in real time, so the wait goes by the clock and needs
    // no Update calls. Tests of endless or long sounds expect false from here.
    const Uint64 deadline = SDL_GetTicks64() + static_cast<Uint64>(maxSeconds * 1000);
    while (_audio.IsPlaying(voice)) {
      if (SDL_GetTicks64() > deadline) return false;
      SDL_Delay(5);
    }
    return true;
  }

  // Closes the device, which flushes it, and returns everything it was sent.
  Samples CloseAndReadOutput() {
    _audio.Close();
    std::ifstream in(_output, std::ios::binary);
    // The extra parentheses around the first argument keep the line from being read as a function
    // declaration.
    const std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // An odd last byte is dropped: 5 bytes give 2 samples and 4 copied bytes. A file that cannot
    // be opened gives no samples, so the level checks that follow fail.
    Samples samples(bytes.size() / 2);
    std::copy_n(bytes.data(), samples.size() * 2, reinterpret_cast<char*>(samples.data()));
    return samples;
  }

  MixerAudioBackend _audio;
  fs::path _output;
  int _frequency = 0;
  int _channels = 0;
};

TEST_F(DiskAudio, ClickReachesTheDeviceAndEnds) {
  const AudioClip click = AudioClip::Load(Click);
  const VoiceId voice = _audio.CreateVoice();
  _audio.Play(voice, click, false);
  EXPECT_TRUE(_audio.IsPlaying(voice));
  ASSERT_TRUE(WaitUntilEnded(voice, 2.0));

  const Samples output = CloseAndReadOutput();
  // Half of full scale is about -6 dBFS, which leaves some 3 dB for what resampling may take off
  // the click's peak.
  EXPECT_GT(Peak(output), 32767 / 2) << "the click should reach about -3 dBFS";
  const double audible = AudibleSeconds(output, _channels, _frequency);
  EXPECT_GT(audible, 0.02);
  // Quiet edges can only make the audible part shorter than the clip, so a longer one would mean
  // that the click was repeated or stretched.
  EXPECT_LE(audible, click.Length());
}

// One setting of a voice and the output it should give; peakRatio is the output's peak divided by
// the peak in the source file.
struct VolumeCase {
  const char* name;
  float volume;
  bool mute;
  double peakRatio;
};

class DiskAudioVolume : public DiskAudio, public ::testing::WithParamInterface<VolumeCase> {};

TEST_P(DiskAudioVolume, OutputScalesWithTheVoiceVolume) {
  const VolumeCase& c = GetParam();
  const int sourcePeak = SourcePeak(Click);
  ASSERT_GT(sourcePeak, 0);
  const VoiceId voice = _audio.CreateVoice();
  // Volume and mute are set before Play so that they hold from the first sample. Set later, a few
  // samples could pass at full level and decide the peak.
  _audio.SetVolume(voice, c.volume);
  _audio.SetMute(voice, c.mute);
  _audio.Play(voice, AudioClip::Load(Click), false);
  EXPECT_TRUE(_audio.IsPlaying(voice)) << "a muted voice still plays";
  ASSERT_TRUE(WaitUntilEnded(voice, 2.0));
  // The tolerance is 2 % of the source's peak, not of the expected one, so the silent cases have
  // some room as well. With a source peak of 20000, "Half" expects 10000 and "Zero" expects 0,
  // both give or take 400.
  EXPECT_NEAR(Peak(CloseAndReadOutput()), c.peakRatio * sourcePeak, 0.02 * sourcePeak);
}

// "HalfMuted" shows that mute wins over a volume that is not zero.
INSTANTIATE_TEST_SUITE_P(Cases, DiskAudioVolume,
                         ::testing::Values(VolumeCase{"Full", 1.0f, false, 1.0}, VolumeCase{"Half", 0.5f, false, 0.5},
                                           VolumeCase{"Zero", 0.0f, false, 0.0},
                                           VolumeCase{"HalfMuted", 0.5f, true, 0.0}),
                         Engine::Testing::CaseName{});

TEST_F(DiskAudio, LoopPlaysPastTheClipsEndUntilStopped) {
  const AudioClip click = AudioClip::Load(Click);
  const VoiceId voice = _audio.CreateVoice();
  _audio.Play(voice, click, true);
  // False is the wanted answer: after eight lengths the loop still plays. The output need only
  // span more than two, which already proves a repeat and leaves room for a slow machine.
  EXPECT_FALSE(WaitUntilEnded(voice, 8 * click.Length()));
  _audio.Stop(voice);
  EXPECT_FALSE(_audio.IsPlaying(voice));
  EXPECT_GT(AudibleSeconds(CloseAndReadOutput(), _channels, _frequency), 2 * click.Length());
}

TEST_F(DiskAudio, AStreamReachesTheDeviceAtItsVoicesVolume) {
  const AudioFormat format = _audio.OutputFormat();
  // A stream has to be in the output format, because its samples replace the channel's without any
  // conversion.
  ASSERT_EQ(format.Frequency, _frequency);
  ASSERT_EQ(format.Channels, _channels);
  const auto stream = std::make_shared<AudioStream>(format, format.Frequency);
  const std::size_t frames = format.Frequency / 5;  // 0.2 s of a steady level
  const Samples level(frames * format.Channels, 16000);
  // One Write must take the whole sound: at 44100 Hz that is 8820 frames, or 17640 samples in
  // stereo.
  ASSERT_EQ(stream->Write(level.data(), frames), frames);
  stream->Finish();
  const VoiceId voice = _audio.CreateVoice();
  _audio.SetVolume(voice, 0.5f);
  _audio.PlayStream(voice, stream);
  // The voice loops a silent chunk under the stream, so it goes on playing after the stream's last
  // frame. The wait therefore asks the stream, for at most 3 s.
  const Uint64 deadline = SDL_GetTicks64() + 3000;
  while (!stream->Drained() && SDL_GetTicks64() < deadline) SDL_Delay(5);
  ASSERT_TRUE(stream->Drained());
  // The callbacks after the last frame bring silence, which must not count as played.
  EXPECT_EQ(stream->PlayedFrames(), static_cast<std::int64_t>(frames));
  _audio.Stop(voice);
  const Samples output = CloseAndReadOutput();
  // 16000 at volume 0.5 gives 8000. The level is steady from the first frame to the last, so the
  // audible part is also as long as the stream, within 10 ms.
  EXPECT_NEAR(Peak(output), 8000, 200) << "half of the stream's level";
  EXPECT_NEAR(AudibleSeconds(output, _channels, _frequency), 0.2, 0.01);
}

TEST_F(DiskAudio, OggVorbisClipPlays) {
  const VoiceId voice = _audio.CreateVoice();
  _audio.Play(voice, AudioClip::Load(OggTone), false);
  EXPECT_TRUE(_audio.IsPlaying(voice));
  ASSERT_TRUE(WaitUntilEnded(voice, 2.0));
  // A half-scale sine peaks near 16383; the bound of 8191 is half of that, to allow for lossy
  // coding and resampling.
  EXPECT_GT(Peak(CloseAndReadOutput()), 32767 / 4) << "the tone is a half-scale sine";
}

// Prepare decodes the samples up front: the first Play reads nothing, so it plays even once
// the file is gone.
TEST_F(DiskAudio, APreparedClipPlaysWithoutItsFile) {
  // The test deletes the file it plays, so it works on a copy and leaves the asset alone.
  const fs::path copy = AudioTest::UniqueTempPath("prepared_click").replace_extension(".wav");
  fs::copy_file(Click, copy);
  const AudioClip click = AudioClip::Load(copy.string());
  EXPECT_TRUE(_audio.Prepare(click));
  // The file goes before the first Play. If Play still had to read it, the voice would stay idle
  // and an error would be logged.
  fs::remove(copy);
  const VoiceId voice = _audio.CreateVoice();
  LogCapture log;
  _audio.Play(voice, click, false);
  EXPECT_TRUE(_audio.IsPlaying(voice));
  ASSERT_TRUE(WaitUntilEnded(voice, 2.0));
  EXPECT_EQ(log.Count(LogLevel::Error), 0);
  EXPECT_GT(Peak(CloseAndReadOutput()), 32767 / 2);

  // CloseAndReadOutput has closed the back end by now, and Prepare has to answer false.
  const AudioClip gone("gone", "/nonexistent/gone.wav", 44100, 44100);
  EXPECT_FALSE(_audio.Prepare(gone)) << "closed";
}

TEST_F(DiskAudio, ClipWhoseFileIsGoneIsReportedOnceAndStaysSilent) {
  const AudioClip gone("gone", "/nonexistent/gone.wav", 44100, 44100);
  const VoiceId voice = _audio.CreateVoice();
  LogCapture log;
  _audio.Play(voice, gone, false);
  // PlayVoice halts the channel and logs nothing itself when the cache has no samples for the
  // clip. The repeated Play must not add a second line for the same file.
  _audio.Play(voice, gone, false);
  EXPECT_FALSE(_audio.IsPlaying(voice));
  EXPECT_EQ(log.Count(LogLevel::Error, "/nonexistent/gone.wav"), 1);
}

// SDL keeps the last error of any call, of the game's or of a library's: a failure is told
// with its own reason, never with text an earlier call left.
TEST_F(DiskAudio, AFailureIsToldWithItsOwnReasonNotAnEarlierCallsError) {
  const AudioClip gone("gone", "/nonexistent/gone.wav", 44100, 44100);
  // The length is given by hand, so no file is needed: 181 s at 44100 Hz is 7982100 frames, just
  // long enough to stream. The two clips thus cover both ways to load, as samples and as music.
  const AudioClip goneLong("long", "/nonexistent/long.ogg",
                           static_cast<std::int64_t>(AudioClip::MaxDecodedSeconds + 1) * 44100, 44100);
  const VoiceId voice = _audio.CreateVoice();
  for (const AudioClip* clip : {&gone, &goneLong}) {
    // The old error is planted again for each clip, since the failure of the first one changes
    // SDL's error text.
    SDL_SetError("Unsupported Source Type: an earlier call's error");
    LogCapture log;
    _audio.Play(voice, *clip, false);
    ASSERT_EQ(log.Lines().size(), 1u) << clip->Path();
    const std::string& line = log.Lines()[0].text;
    EXPECT_NE(line.find(clip->Path() + "\""), std::string::npos) << line;
    EXPECT_EQ(line.find("earlier call"), std::string::npos) << line;
    // A line that ends in ": " would have an empty reason, which is what clearing the old error
    // alone could leave.
    EXPECT_NE(line.substr(line.size() - 2), ": ") << "a reason is given: " << line;
  }
}

// A WAV of mono 16-bit samples at 8000 Hz, each the same level.
fs::path WriteSteadyWav(const std::string& name, double seconds, std::int16_t level) {
  // The low rate keeps long files small: 181 s is 1448000 frames, or about 2.9 MB. The caller
  // removes the file.
  const fs::path path = AudioTest::UniqueTempPath(name).replace_extension(".wav");
  const auto frames = static_cast<std::uint32_t>(seconds * 8000);
  const std::uint32_t dataBytes = frames * 2;
  std::ofstream out(path, std::ios::binary);
  // Numbers go out in the machine's own byte order, which is the one WAV uses on a little-endian
  // machine.
  const auto u32 = [&](std::uint32_t v) { out.write(reinterpret_cast<const char*>(&v), 4); };
  const auto u16 = [&](std::uint16_t v) { out.write(reinterpret_cast<const char*>(&v), 2); };
  out << "RIFF";
  // The RIFF size leaves out its own tag and size field: a 44-byte header less 8, plus the
  // samples.
  u32(36 + dataBytes);
  out << "WAVEfmt ";
  u32(16);
  u16(1);  // PCM
  u16(1);  // mono
  u32(8000);
  // Bytes per second, 8000 frames of 2 bytes; then come the bytes per frame and the bits per
  // sample.
  u32(16000);
  u16(2);
  u16(16);
  out << "data";
  u32(dataBytes);
  const std::vector<std::int16_t> samples(frames, level);
  out.write(reinterpret_cast<const char*>(samples.data()), dataBytes);
  return path;
}

// A clip longer than MaxDecodedSeconds is never decoded whole: it streams from its file as
// the mixer's music, at its voice's volume, and ends or stops like any clip.
TEST_F(DiskAudio, ALongClipStreamsAtItsVoicesVolume) {
  // One second over the limit is enough to make the clip stream.
  const fs::path file = WriteSteadyWav("long_level", AudioClip::MaxDecodedSeconds + 1, 16000);
  const AudioClip clip = AudioClip::Load(file.string());
  ASSERT_TRUE(clip.Streamed());
  EXPECT_TRUE(_audio.Prepare(clip));
  const VoiceId voice = _audio.CreateVoice();
  // The music has a volume apart from the channels', so Play must hand it the one kept for this
  // voice.
  _audio.SetVolume(voice, 0.5f);
  LogCapture log;
  _audio.Play(voice, clip, false);
  EXPECT_TRUE(_audio.IsPlaying(voice));
  EXPECT_FALSE(WaitUntilEnded(voice, 0.4)) << "three minutes do not end in 0.4 s";
  _audio.Stop(voice);
  EXPECT_FALSE(_audio.IsPlaying(voice));
  EXPECT_EQ(log.Count(LogLevel::Error), 0);
  const Samples output = CloseAndReadOutput();
  EXPECT_NEAR(MeanLoudLevel(output), 8000, 200) << "half of the clip's level";
  // The clip ran for about 0.4 s; half of that is asked for, as the start may lag.
  EXPECT_GT(AudibleSeconds(output, _channels, _frequency), 0.2);
  fs::remove(file);
}

// The mixer streams one long clip at a time: a second one takes over, the first is said to
// stop, and short clips play beside either.
TEST_F(DiskAudio, ASecondLongClipTakesOverTheStream) {
  const fs::path fileA = WriteSteadyWav("long_a", AudioClip::MaxDecodedSeconds + 1, 8000);
  const fs::path fileB = WriteSteadyWav("long_b", AudioClip::MaxDecodedSeconds + 30, 8000);
  const AudioClip a = AudioClip::Load(fileA.string());
  const AudioClip b = AudioClip::Load(fileB.string());
  const VoiceId first = _audio.CreateVoice();
  const VoiceId second = _audio.CreateVoice();
  const VoiceId click = _audio.CreateVoice();
  LogCapture log;
  // A looping clip cannot end by itself, so only the second long clip can be what stops it.
  _audio.Play(first, a, true);
  _audio.Play(click, AudioClip::Load(Click), false);
  _audio.Play(second, b, false);
  // The music now belongs to the second voice, so the first is judged by its own channel, which is
  // idle. The click has a channel to itself that the change does not halt.
  EXPECT_FALSE(_audio.IsPlaying(first));
  EXPECT_TRUE(_audio.IsPlaying(second));
  EXPECT_TRUE(_audio.IsPlaying(click));
  EXPECT_EQ(
      log.Count(LogLevel::Warning, "stops for \"" + b.Name() + "\": clips longer than 180 s stream, one at a time"), 1);
  _audio.Stop(first);
  EXPECT_TRUE(_audio.IsPlaying(second)) << "stopping a voice that lost the stream leaves the stream alone";
  // Play also stops the music of its voice first, so a short clip on the old voice must not cut
  // off the stream either.
  _audio.Play(first, AudioClip::Load(Click), false);
  EXPECT_TRUE(_audio.IsPlaying(second));
  EXPECT_TRUE(_audio.IsPlaying(first));
  fs::remove(fileA);
  fs::remove(fileB);
}

// A device that cannot be opened leaves SDL's audio started (stopping it can wait for the
// driver's device watcher); the next open must still start the driver asked for then.
TEST(MixerAudioBackendOpen, AfterAFailedOpenTheNextOpenStartsTheDriverAskedFor) {
  setenv("SDL_AUDIODRIVER", "disk", 1);
  // The "disk" driver starts, but it cannot create a file in a folder that does not exist, so the
  // failure comes from opening the device and not from starting SDL's audio.
  setenv("SDL_DISKAUDIOFILE", "/nonexistent-folder/out.raw", 1);
  std::string error;
  {
    // The back end is destroyed before the next one opens. The note that audio was left started is
    // kept outside the object, so it outlives it.
    MixerAudioBackend failed;
    EXPECT_FALSE(failed.Open(error));
    EXPECT_NE(error.find("\"disk\" driver"), std::string::npos) << error;
  }
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  MixerAudioBackend next;
  ASSERT_TRUE(next.Open(error)) << error;
  // SDL counts the starts of a subsystem. Without a stop before the second start, only the count
  // would rise and "disk" would stay the driver.
  EXPECT_STREQ(SDL_GetCurrentAudioDriver(), "dummy");
  next.Close();
  EXPECT_EQ(SDL_WasInit(SDL_INIT_AUDIO), 0u) << "a closed back end leaves SDL's audio stopped";
}

// One way to ask for a back end: the driver named in the environment, the name expected back, and
// a piece of the log line with its level.
struct FactoryCase {
  const char* name;
  bool headless;
  const char* driver;
  const char* backend;
  LogLevel level;
  const char* logged;
};

class AudioBackendFactory : public ::testing::TestWithParam<FactoryCase> {};

TEST_P(AudioBackendFactory, PicksTheBackEndAndSaysWhich) {
  const FactoryCase& c = GetParam();
  const fs::path output = TempOutput();
  UseDiskDriver(output);
  // This replaces the driver that UseDiskDriver has just set; the output file it chose stays.
  setenv("SDL_AUDIODRIVER", c.driver, 1);
  LogCapture log;
  {
    const std::unique_ptr<AudioBackend> backend = CreateAudioBackend(c.headless);
    ASSERT_NE(backend, nullptr);
    EXPECT_EQ(backend->Name(), c.backend);
    EXPECT_TRUE(backend->IsOpen());
    EXPECT_NE(backend->CreateVoice(), VoiceId{});
  }
  // The back end is destroyed by now, so the "disk" driver is done with the file before it is
  // removed.
  EXPECT_EQ(log.Count(c.level, c.logged), 1);
  fs::remove(output);
}

// "Headless" names a driver that would open, so the flag alone must lead to the null back end.
// "NoDevice" names one SDL does not have, so the start fails and the fallback comes with a
// warning.
INSTANTIATE_TEST_SUITE_P(
    Cases, AudioBackendFactory,
    ::testing::Values(FactoryCase{"Headless", true, "disk", "null", LogLevel::Debug, "headless run, using the null"},
                      FactoryCase{"NoDevice", false, "nosuchdriver", "null", LogLevel::Warning, "no audio device"},
                      FactoryCase{"Device", false, "disk", "SDL2_mixer", LogLevel::Debug, "using the SDL2_mixer"}),
    Engine::Testing::CaseName{});

}  // namespace
}  // namespace Engine
