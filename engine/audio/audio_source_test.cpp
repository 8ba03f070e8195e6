/*
 * Checks AudioSource through a back end that writes down what each voice was told instead of
 * making sound. The fixture installs it in a test runtime before adding a source to an object, and
 * the tests compare the source's own answers with the recorded voice. The field tests stand apart:
 * they build a runtime per case, write a small template into its assets and instantiate it,
 * expecting either the field values or an error text.
 */
#include "engine/audio/audio_source.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <limits>
#include <string>
#include <vector>

#include "engine/audio/audio_system.h"
#include "engine/audio/audio_test_support.h"
#include "engine/audio/null_audio_backend.h"
#include "engine/core/asset_error.h"
#include "engine/core/log.h"
#include "engine/core/templates.h"
#include "engine/runtime/runtime.h"
#include "engine/testing/case_name.h"
#include "engine/testing/test_runtime.h"

namespace Engine {
namespace {

using AudioTest::PrintTo;

// Records what reaches each voice, so tests can see what a player would hear.
class RecordingBackend final : public AudioBackend {
 public:
  struct Voice {
    float audible = 1.0f;
    bool playing = false;
    bool loop = false;
    std::string clip;
  };

  // Close is called here because virtual calls made from the base destructor would no longer reach
  // this class's CloseDevice.
  ~RecordingBackend() override { Close(); }
  std::string_view Name() const override { return "recording"; }
  void Update(double) override {}

  std::vector<Voice> voices;

 protected:
  bool OpenDevice(std::string&) override { return true; }
  void CloseDevice() override {}
  void SetVoiceCount(int count) override { voices.resize(count); }
  void PlayVoice(int index, const AudioClip& clip, bool loop) override {
    // The level is carried over because AudioSource sends it when the voice is made, not at each
    // Play.
    voices[index] = {voices[index].audible, true, loop, clip.Name()};
  }
  void PlayStreamVoice(int index, std::shared_ptr<AudioStream>) override {
    voices[index] = {voices[index].audible, true, true, "stream"};
  }
  void StopVoice(int index) override { voices[index].playing = false; }
  void ApplyVolume(int index, float volume) override { voices[index].audible = volume; }
  // Nothing here lets a clip run out, so a started voice counts as playing until StopVoice.
  bool IsVoicePlaying(int index) const override { return voices[index].playing; }
  void PauseVoice(int, bool) override {}
};

class AudioSourceTest : public ::testing::Test {
 protected:
  void SetUp() override {
    auto backend = std::make_unique<RecordingBackend>();
    // Taken before the move: the system owns the back end from then on, and this pointer is good
    // only until another one is installed.
    _backend = backend.get();
    ASSERT_TRUE(AudioSystem::Current().SetBackend(std::move(backend)));
    _source = &_object.AddComponent<AudioSource>();
    _source->SetClip(AudioSystem::LoadClip("Sounds/hit_01"));
  }

  // The one voice the source plays on.
  const RecordingBackend::Voice& Heard() const { return _backend->voices.at(0); }

  // Declared before _object, since members are initialized in declaration order and World::Create
  // needs the runtime.
  Testing::TestRuntime env{SQUADRUN_ASSETS};
  SceneObject& _object = World::Create("Speaker");
  AudioSource* _source = nullptr;
  RecordingBackend* _backend = nullptr;
};

TEST_F(AudioSourceTest, PlayStartsTheClipOnItsVoiceOnceOrLooping) {
  EXPECT_FALSE(_source->IsPlaying());
  _source->Play();
  EXPECT_TRUE(_source->IsPlaying());
  EXPECT_EQ(Heard().clip, "hit_01");
  EXPECT_FALSE(Heard().loop);

  _source->SetLoop(true);
  _source->SetClip(AudioSystem::LoadClip("Sounds/coin_15"));
  EXPECT_EQ(Heard().clip, "hit_01") << "a new clip waits for the next Play";
  _source->Play();
  EXPECT_EQ(Heard().clip, "coin_15");
  EXPECT_TRUE(Heard().loop);
  EXPECT_EQ(_backend->voices.size(), 1u) << "one voice per source, reused";

  _source->Stop();
  EXPECT_FALSE(_source->IsPlaying());
}

TEST_F(AudioSourceTest, StartTimeIsTheGameTimeOfTheLastPlay) {
  EXPECT_FALSE(_source->StartTime().has_value());
  env.runtime.RunFrames(5);
  _source->Play();
  ASSERT_TRUE(_source->StartTime().has_value());
  EXPECT_DOUBLE_EQ(*_source->StartTime(), Time::Now());
  // Five frames of 1/60 s put the clock at about 0.0833 s.
  EXPECT_NEAR(*_source->StartTime(), 5.0 / 60.0, 1e-9);
}

// One SetVolume call: set goes in, and read is expected both from Volume() and on the voice.
struct VolumeCase {
  const char* name;
  float set;
  float read;
  bool warns;
};

class AudioSourceVolume : public AudioSourceTest, public ::testing::WithParamInterface<VolumeCase> {};

TEST_P(AudioSourceVolume, IsClampedAndHeardAtOnce) {
  const VolumeCase& c = GetParam();
  // The voice must exist first, as Heard() throws on an empty list.
  _source->Play();
  LogCapture log;
  _source->SetVolume(c.set);
  EXPECT_FLOAT_EQ(_source->Volume(), c.read);
  EXPECT_FLOAT_EQ(Heard().audible, c.read);
  EXPECT_EQ(log.Count(LogLevel::Warning, "volume is not a number"), c.warns ? 1 : 0);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, AudioSourceVolume,
    ::testing::Values(VolumeCase{"Within", 0.3f, 0.3f, false}, VolumeCase{"Negative", -0.5f, 0.0f, false},
                      VolumeCase{"AboveOne", 2.0f, 1.0f, false},
                      VolumeCase{"NotANumber", std::numeric_limits<float>::quiet_NaN(), 0.0f, true}),
    Engine::Testing::CaseName{});

TEST_F(AudioSourceTest, VolumeAndMuteSetBeforeTheFirstPlayReachTheVoice) {
  _source->SetVolume(0.4f);
  _source->SetMute(true);
  _source->Play();
  // The recorded level starts at 1 and changes only through ApplyVolume, so the mute arrives there
  // as 0, while the back end keeps 0.4 for the unmute.
  EXPECT_FLOAT_EQ(Heard().audible, 0.0f);
  EXPECT_TRUE(_source->IsPlaying()) << "a muted source goes on playing";
  _source->SetMute(false);
  EXPECT_FLOAT_EQ(Heard().audible, 0.4f);
}

TEST_F(AudioSourceTest, PlayWithoutAClipOrWhileDisabledIsRefusedWithAWarning) {
  LogCapture log;
  _source->SetClip(nullptr);
  _source->Play();
  EXPECT_EQ(log.Count(LogLevel::Warning, "on 'Speaker' has no clip"), 1);
  _source->SetClip(AudioSystem::LoadClip("Sounds/hit_01"));
  _source->SetEnabled(false);
  _source->Play();
  EXPECT_EQ(log.Count(LogLevel::Warning, "is disabled and cannot play \"hit_01\""), 1);
  EXPECT_FALSE(_source->IsPlaying());
  EXPECT_TRUE(_backend->voices.empty()) << "no voice was taken for nothing";
}

TEST_F(AudioSourceTest, DisablingStopsTheSound) {
  _source->SetLoop(true);
  _source->Play();
  _object.SetActive(false);
  EXPECT_FALSE(Heard().playing);
}

TEST_F(AudioSourceTest, DestroyReleasesTheVoice) {
  _source->Play();
  // The first voice of a fresh back end: slot 0, generation 1.
  const VoiceId taken{0, 1};
  World::Destroy(*_source);
  env.runtime.RunFrames(1);
  EXPECT_FALSE(Heard().playing);
  // The released slot is the one handed out next, under a new generation.
  const VoiceId next = AudioSystem::Current().Backend().CreateVoice();
  EXPECT_EQ(next.Index, taken.Index);
  EXPECT_NE(next, taken);
  EXPECT_EQ(_backend->voices.size(), 1u);
}

TEST_F(AudioSourceTest, AfterABackEndSwapTheSourcePlaysOnANewVoice) {
  _source->SetLoop(true);
  _source->Play();
  // This destroys the recording back end, so Heard() and _backend must not be used below. The
  // epoch rises, which is what makes the source's voice count as gone.
  ASSERT_TRUE(AudioSystem::Current().SetBackend(std::make_unique<NullAudioBackend>()));
  EXPECT_FALSE(_source->IsPlaying()) << "the old back end's voice is gone";
  LogCapture log;
  _source->Play();
  EXPECT_TRUE(_source->IsPlaying());
  // OnDestroy now releases the voice made on the new back end, which must not log an error.
  World::Destroy(_object);
  env.runtime.RunFrames(1);
  EXPECT_EQ(log.Count(LogLevel::Error), 0);
}

// A null errorPart means the template must load with the values checked at the end of the test;
// otherwise the text must occur in the AssetError.
struct FieldCase {
  const char* name;
  const char* fields;
  const char* errorPart;
};

class AudioSourceFields : public ::testing::TestWithParam<FieldCase> {};

TEST_P(AudioSourceFields, AreReadFromTemplatesOrNamed) {
  const FieldCase& c = GetParam();
  Testing::TestRuntime env;
  // Only this sound is written, so a template naming Sounds/nope has no file to find.
  env.assets.Write("Sounds/hit_01.wav", Testing::ReadFileText(std::string(SQUADRUN_ASSETS) + "/Sounds/hit_01.wav"));
  // The case's fields are spliced in after the type, so they must form the inside of a JSON object
  // without a leading or trailing comma.
  env.assets.Write("Prefabs/Speaker.json",
                   std::string(R"({"name": "Speaker", "components": [{"type": "AudioSource", )") + c.fields + "}]}");
  if (c.errorPart) {
    try {
      Templates::Instantiate("Prefabs/Speaker");
      FAIL() << "expected an AssetError";
    } catch (const AssetError& e) {
      EXPECT_NE(std::string(e.what()).find(Testing::InAssets(c.errorPart, env.assets.Path())), std::string::npos)
          << e.what();
    }
    return;
  }
  const AudioSource* source = Templates::Instantiate("Prefabs/Speaker").GetComponent<AudioSource>();
  ASSERT_NE(source, nullptr);
  ASSERT_NE(source->Clip(), nullptr);
  EXPECT_EQ(source->Clip()->Name(), "hit_01");
  EXPECT_TRUE(source->Loop());
  EXPECT_TRUE(source->Mute());
  EXPECT_FLOAT_EQ(source->Volume(), 0.5f);
  env.runtime.RunFrames(1);
  EXPECT_FALSE(source->IsPlaying()) << "a source never plays by itself";
}

// A volume of 3 is an error here, whereas SetVolume would clamp it to 1.
INSTANTIATE_TEST_SUITE_P(
    Cases, AudioSourceFields,
    ::testing::Values(FieldCase{"All", R"("_clip": "Sounds/hit_01", "_loop": true, "_mute": true, "_volume": 0.5)",
                                nullptr},
                      FieldCase{"MissingClip", R"("_clip": "Sounds/nope")",
                                "field '_clip' assets/Sounds/nope.wav (or .ogg): audio clip not found"},
                      FieldCase{"ClipNotAPath", R"("_clip": 3)", "expected a sound path"},
                      FieldCase{"VolumeAboveOne", R"("_volume": 3)", "field '_volume' must be within 0 and 1"}),
    Engine::Testing::CaseName{});

}  // namespace
}  // namespace Engine
