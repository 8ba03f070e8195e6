// One playback channel of the sound manager: plays one sound entity at a time at the
// channel's volume and remembers which sound it started last and when.
#pragma once

#include <optional>
#include <string>

#include "base/sounds/isound_entity.h"

namespace Pavobase::Sounds {

class ISoundChannel {
 public:
  virtual ~ISoundChannel() = default;

  virtual int Id() const = 0;
  // The id of the sound last started here; none before the first start. Kept when the sound
  // ends or the channel is stopped.
  virtual const std::optional<std::string>& EntityId() const = 0;
  virtual bool IsPlaying() const = 0;
  // Game time in seconds (scaled, since start-up) of the last start; 0 before the first.
  virtual float StartTime() const = 0;
  virtual float Volume() const = 0;
  // Clamped to 0..1.
  virtual void SetVolume(float volume) = 0;
  // Starts the entity; a negative loopCount loops it until stopped, any other plays it once.
  virtual void Play(const ISoundEntity& entity, int loopCount) = 0;
  virtual void Stop() = 0;
  // Holds the sound where it is, or goes on from there; a Play or Stop ends the pause.
  virtual void SetPaused(bool paused) = 0;
};

}  // namespace Pavobase::Sounds
