// The runtime's audio system: owns the back end that plays voices, keeps the back end's clock
// in step with the frame, and loads clips as cached resources. AudioSource components reach
// their voices through it.
//
// Clock: the back end is given unscaled time (Time::UnscaledNow). A device plays at wall-clock
// pace whatever the time scale, so the null back end's "ended by clip length" matches what a
// player hears, also while the game is paused or slowed. (The sound manager's channel start
// times only order its channels and its fades step with scaled frame time; neither reads this
// clock.) The clock is brought up to the frame's time at the first use of the back end in a
// frame, so a sound started in Update is timed from that frame, and at the latest in LateFrame.
#pragma once

#include <cstdint>
#include <memory>
#include <string_view>

#include <nlohmann/json.hpp>

#include "engine/audio/audio_backend.h"
#include "engine/audio/audio_clip.h"
#include "engine/core/engine_system.h"
#include "engine/core/field_reader.h"

namespace Engine {

struct TimeState;

class AudioSystem final : public IEngineSystem {
 public:
  // Starts with the null back end when headless, else with CreateAudioBackend; the back end's
  // clock follows the given frame clock. With `deviceLater` (and not headless) the device is
  // opened by OpenDevice or by the first call of Backend(), whichever comes first.
  AudioSystem(const TimeState& clock, bool headless, bool deviceLater = false);

  // The current runtime's audio system.
  static AudioSystem& Current();

  // The back end, its clock first brought up to the current frame (and its device opened).
  AudioBackend& Backend();
  // Opens the device left for later; does nothing otherwise.
  void OpenDevice();
  // Whether the device is still left for later.
  bool DeviceLater() const { return _deviceLater; }
  // Installs another back end (a test's mixer on SDL's disk driver), opening it if it is not
  // open yet. Every voice of the old one ends with it. Returns false, logging why, and keeps
  // the current back end when the new one is null or cannot be opened.
  bool SetBackend(std::unique_ptr<AudioBackend> backend);
  // Grows each time a back end is installed, so holders of voices know theirs are gone.
  std::uint64_t BackendEpoch() const { return _epoch; }

  void LateFrame() override;

  // The clip of resource path "Sounds/<id>": assets/Sounds/<id>.wav, else .ogg; loaded once
  // and cached by the runtime's resources. A missing or damaged file is an AssetError naming it.
  static std::shared_ptr<const AudioClip> LoadClip(std::string_view resourcePath);

 private:
  void SyncClock();

  const TimeState& _clock;
  bool _deviceLater;
  std::unique_ptr<AudioBackend> _backend;
  std::uint64_t _epoch = 0;
  double _syncedTime = -1.0;
};

// A clip field in a template: its resource path ("Sounds/hit_01"), or null for none.
template <>
struct FieldCodec<std::shared_ptr<const AudioClip>> {
  static std::shared_ptr<const AudioClip> Decode(const nlohmann::json& value, FieldReader& reader);
};

}  // namespace Engine
