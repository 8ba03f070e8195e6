// The one sound test that listens: the interface click, played through the sound manager,
// reaches a real SDL2_mixer device. SDL's "disk" driver writes what the device is sent to a
// file, which is read back once the device is closed.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "base/sounds/sound_manager.h"
#include "engine/audio/audio_system.h"
#include "engine/audio/audio_test_support.h"
#include "engine/audio/mixer_audio_backend.h"
#include "engine/audio/null_audio_backend.h"
#include "engine/testing/test_runtime.h"

namespace Pavobase::Sounds {
namespace {

namespace fs = std::filesystem;

// Sets an environment variable for the scope and puts the old value back.
class ScopedEnv {
 public:
  ScopedEnv(const char* name, const std::string& value) : _name(name) {
    if (const char* old = std::getenv(name)) _old = old;
    setenv(name, value.c_str(), 1);
  }
  ~ScopedEnv() {
    if (_old) {
      setenv(_name, _old->c_str(), 1);
    } else {
      unsetenv(_name);
    }
  }

 private:
  const char* _name;
  std::optional<std::string> _old;
};

int PeakOf(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  const std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  std::vector<std::int16_t> samples(bytes.size() / 2);
  std::copy_n(bytes.data(), samples.size() * 2, reinterpret_cast<char*>(samples.data()));
  int peak = 0;
  for (std::int16_t s : samples) peak = std::max(peak, std::abs(static_cast<int>(s)));
  return peak;
}

TEST(SoundManagerDevice, ClickIsHeardThroughTheMixer) {
  const fs::path output = Engine::AudioTest::UniqueTempPath("sound_manager_disk");
  const ScopedEnv driver("SDL_AUDIODRIVER", "disk");
  const ScopedEnv file("SDL_DISKAUDIOFILE", output.string());
  Engine::Testing::TestRuntime env(SQUADRUN_ASSETS);
  ASSERT_TRUE(Engine::AudioSystem::Current().SetBackend(std::make_unique<Engine::MixerAudioBackend>()));
  SoundManager& manager = SoundManager::Instance();
  env.runtime.RunFrames(1);

  manager.Play(SoundKind::Se, "DM-CGS-01", 0);
  ASSERT_TRUE(manager.IsPlaying(SoundKind::Se, "DM-CGS-01"));
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(2);
  while (manager.IsPlaying(SoundKind::Se, "DM-CGS-01") && std::chrono::steady_clock::now() < deadline) {
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
    env.runtime.RunFrames(1);
  }
  EXPECT_FALSE(manager.IsPlaying(SoundKind::Se, "DM-CGS-01")) << "the 50 ms click should end well within 2 s";

  // Replacing the mixer closes its device, which flushes the file.
  ASSERT_TRUE(Engine::AudioSystem::Current().SetBackend(std::make_unique<Engine::NullAudioBackend>()));
  const int peak = PeakOf(output);
  fs::remove(output);
  EXPECT_GT(peak, 32767 / 4) << "the click peaks near -3 dBFS at the default volume of 1";
}

}  // namespace
}  // namespace Pavobase::Sounds
