// Moves channel volumes towards a target at a constant rate, one step per frame of scaled
// frame time, and stops a channel whose fade reaches silence. A channel has at most one fade.
#pragma once

#include <memory>
#include <vector>

#include "base/sounds/isound_channel.h"
#include "engine/routines/routine.h"

namespace Pavobase::Sounds {

class SoundFader {
 public:
  struct FaderState {
    std::shared_ptr<ISoundChannel> Channel;
    float TargetVolume = 0.0f;
    // Volume units per second; negative for a fade-out.
    float DeltaVolume = 0.0f;

    bool IsCompleted() const { return Channel->Volume() == TargetVolume; }
    // One frame of the fade: never past the target, so the last step lands on it exactly.
    void Update();
  };

  // Starts, replaces or cuts short the channel's fade. With seconds 0 the volume is set at
  // once and the fade dropped; the channel is not stopped, even at 0. Otherwise the rate is
  // worked out from the channel's volume now. A target outside 0..1 (never reachable by a
  // channel) is clamped into it, and negative seconds taken as 0, each with a warning.
  void SetFade(const std::shared_ptr<ISoundChannel>& channel, float targetVolume, float seconds);
  // Whether the channel has a fade in progress with a negative rate.
  bool IsFadingOut(const ISoundChannel& channel) const;
  // Advances every fade once now and then once per frame, endlessly; run it as a step routine.
  Engine::Routine ExecuteFader();

 private:
  // One step of every fade: completed ones are dropped, those that reached 0 stop their channel.
  void Step();
  // The index of the channel's fade in _states; -1 when it has none.
  int IndexOf(const ISoundChannel& channel) const;

  std::vector<FaderState> _states;
  // Fades finished in the current step; empty between steps, kept to reuse its storage.
  std::vector<FaderState> _removeList;
};

}  // namespace Pavobase::Sounds
