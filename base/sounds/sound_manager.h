// Pavobase sounds: the process-wide sound player. Callers name a sound by id and kind; the
// manager maps the kind to its channels (Bgm 0, Voice 1, Se 2 to 7, Ambient none), loads the
// sound once from "Sounds/<id>", plays it at the kind's master volume once or looping, answers
// whether a sound plays, fades a kind out and switches the persisted mute flag.
// Depends on the engine's audio (AudioSource, clips loaded by AudioSystem), persistent store,
// step routines and log, and on base/extensions (Slice, Sample).
//
// Behaviour chosen where the library leaves room, as a player would expect it:
// - Play of Ambient (or of any kind without a channel) is ignored with a warning saying so.
// - Play ends a fade in progress on the channel it starts a sound on, so music restarted
//   while fading out, or an effect played just after Stop(Se), is heard and not faded away.
// - Stop(Bgm, 0) (or a negative fade time) stops the music at once; a later Play of the same
//   id starts it again instead of leaving it silent at volume 0.
// - IsPlaying(kind, id) is true while any channel of the kind plays that id, not only the
//   first channel that names it.
// - Mute is heard at once: playing channels go to their kind's master volume (0 while muted;
//   back to the level when unmuted), and a channel fading out when muted goes silent and stops.
// - Play, IsPlaying, Stop and Mute in the frame that creates the manager load the master
//   volume on demand instead of failing; the first frame then keeps what was loaded.
#pragma once

#include <initializer_list>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "base/sounds/isound_channel.h"
#include "base/sounds/isound_entity.h"
#include "base/sounds/master_volume.h"
#include "base/sounds/sound_fader.h"
#include "base/sounds/sound_kind.h"
#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/scene_instance.h"

namespace Pavobase::Sounds {

class SoundManager final : public Engine::Component {
 public:
  static constexpr int NumChannels = 8;
  // The loop count that repeats a sound until it is stopped.
  static constexpr int LoopInfinite = -1;

  // The running runtime's manager, created on first access on a scene object "SoundManager"
  // kept across scene loads.
  static SoundManager& Instance();

  // Plays the sound as the kind: a negative loopCount loops endlessly, 0 or more plays it once.
  // Music already playing that id (and not fading out) goes on without a restart.
  void Play(SoundKind kind, const std::string& entityId, int loopCount);
  // Loads the sounds and readies their samples for the audio device now (a scene does it at
  // its load, under the fader), so that their first Play costs its frame nothing.
  void Preload(std::initializer_list<std::string_view> entityIds);
  // Whether a channel of the kind plays the sound; an empty id asks whether anything of the
  // kind plays. False for Ambient.
  bool IsPlaying(SoundKind kind, std::string_view entityId);
  // Fades the kind out and stops it: music over fadeOutSec, effects and voice over 0.1 s.
  // Ambient does nothing; a value outside the kinds is misuse naming "kind" (a release build
  // logs it and stops nothing).
  void Stop(SoundKind kind, float fadeOutSec);
  // Plays the music (or voice) from silence up to its kind's master volume over the seconds,
  // looping as loopCount says; muted, it stays silent. Effects and Ambient start as Play does.
  void PlayFadingIn(SoundKind kind, const std::string& entityId, int loopCount, float seconds);
  // Holds what the kind plays where it is (a paused game's music), or goes on from there.
  // Ambient does nothing; a value outside the kinds is misuse naming "kind" (a release build
  // logs it and pauses nothing).
  void Pause(SoundKind kind, bool paused);
  // Sets and saves the mute flag.
  void Mute(bool isMute);

  // The channels, created on first use; index i has Id i.
  const std::vector<std::shared_ptr<ISoundChannel>>& GetChannels();
  // The effect channel rule over channels 2 to 7: the first idle one; else the first holding
  // the id; else the one started longest ago (lower index on a tie). Fewer than three channels
  // is misuse (a release build logs it and answers null).
  static std::shared_ptr<ISoundChannel> SelectSeChannel(const std::vector<std::shared_ptr<ISoundChannel>>& channels,
                                                        const std::string& entityId);

  // The kind volumes and the mute flag; present from the manager's first frame.
  std::optional<Sounds::MasterVolume> MasterVolume;

 protected:
  void Start() override;

 private:
  // Channel 0 for Bgm, 1 for Voice, the effect rule for Se; null for the other kinds.
  std::shared_ptr<ISoundChannel> SelectChannel(SoundKind kind, const std::string& entityId);
  // The cached entity of the id, loaded on its first use.
  ISoundEntity& GetEntity(const std::string& entityId);
  // The master volume, loaded from the store if that has not happened yet.
  Sounds::MasterVolume& Volumes();

  static Engine::SceneInstance<SoundManager> _instance;
  std::unordered_map<std::string, std::unique_ptr<ISoundEntity>> _cache;
  SoundFader _fader;
  std::vector<std::shared_ptr<ISoundChannel>> _channels;
};

}  // namespace Pavobase::Sounds
