// A sound channel over engine AudioSource components on a scene object: one source, or two
// used in turn when double-buffered (each Play that interrupts a sound moves to the other).
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "base/sounds/isound_channel.h"
#include "engine/audio/audio_source.h"
#include "engine/core/object.h"
#include "engine/core/scene_object.h"

namespace Pavobase::Sounds {

class AudioClipChannel final : public ISoundChannel {
 public:
  // Adds its sources (one, or two with doubleBuffer) to the object.
  AudioClipChannel(int id, Engine::SceneObject& go, bool doubleBuffer);

  int Id() const override { return _id; }
  const std::optional<std::string>& EntityId() const override { return _entityId; }
  // Whether the source in use plays.
  bool IsPlaying() const override;
  float StartTime() const override { return _startTime; }
  float Volume() const override { return _volume; }
  // Clamped to 0..1 (NaN as 0) and applied to the source in use.
  void SetVolume(float volume) override;
  // An entity without an audio clip logs "Unsupported Source Type" and leaves the channel as
  // it was: what plays goes on, EntityId and StartTime keep their values.
  void Play(const ISoundEntity& entity, int loopCount) override;
  // Mutes, stops and clears every source; EntityId and StartTime stay.
  void Stop() override;
  void SetPaused(bool paused) override;

 private:
  // None once the manager's object (and so the source) has been destroyed.
  Engine::AudioSource* ActiveSource() const { return _sources[_activeSource].Get(); }

  std::vector<Engine::Ref<Engine::AudioSource>> _sources;
  int _activeSource = 0;
  int _id;
  std::optional<std::string> _entityId;
  float _startTime = 0.0f;
  float _volume = 1.0f;
};

}  // namespace Pavobase::Sounds
