/*
 * Turns requests by sound kind into calls on eight channels and one shared fader. Play picks a
 * channel, fetches the cached entity, sets the volume, starts the sound and then clears the fade
 * the channel still had; PlayFadingIn builds on it and adds a new fade. Channels, entities and
 * master volumes are created on first use through GetChannels, GetEntity and Volumes, so the order
 * of the first calls does not matter. Timed fades advance only once Start has launched the fader's
 * routine.
 */
#include "base/sounds/sound_manager.h"

#include <algorithm>

#include <fmt/format.h>

#include "base/extensions/array_extension.h"
#include "base/extensions/ilist_extension.h"
#include "base/sounds/audio_clip_channel.h"
#include "base/sounds/audio_clip_entity.h"
#include "engine/audio/audio_system.h"
#include "engine/core/log.h"
#include "engine/core/misuse.h"
#include "engine/core/world.h"
#include "engine/routines/routine_scheduler.h"

namespace Pavobase::Sounds {
namespace {

constexpr int BgmChannel = 0;
constexpr int VoiceChannel = 1;
constexpr int FirstSeChannel = 2;
// The effect range ends at 2 + 6 = 8, which has to stay within NumChannels: Stop and Pause index
// the channels right up to that end.
constexpr int SeChannelCount = 6;
// Effects and voice fade out over this, whatever the caller asks.
constexpr float ShortFadeSeconds = 0.1f;

// Covers first up to, but not including, first + count: {2, 6} means channels 2 to 7.
struct ChannelRange {
  int first;
  int count;
};

std::optional<ChannelRange> ChannelsOf(SoundKind kind) {
  switch (kind) {
    case SoundKind::Bgm:
      return ChannelRange{BgmChannel, 1};
    case SoundKind::Voice:
      return ChannelRange{VoiceChannel, 1};
    case SoundKind::Se:
      return ChannelRange{FirstSeChannel, SeChannelCount};
    case SoundKind::Ambient:
      break;
  }
  return std::nullopt;
}

// The reverse of ChannelsOf, used by Mute to find the level of each channel; any index other than
// the music and voice ones counts as an effect.
SoundKind KindOfChannel(int index) {
  if (index == BgmChannel) return SoundKind::Bgm;
  if (index == VoiceChannel) return SoundKind::Voice;
  return SoundKind::Se;
}

}  // namespace

Engine::SceneInstance<SoundManager> SoundManager::_instance;

// A manager already being destroyed is replaced by a new one on a new object, so callers during a
// teardown do not get the dying instance.
SoundManager& SoundManager::Instance() {
  SoundManager* manager = _instance.Find();
  if (manager == nullptr || manager->IsDestroying()) {
    Engine::SceneObject& go = Engine::World::Create("SoundManager");
    manager = &go.AddComponent<SoundManager>();
    _instance.Set(*manager);
    Engine::World::DontDestroyOnLoad(go);
  }
  return *manager;
}

void SoundManager::Start() {
  Volumes();
  Engine::StartRoutine(*this, _fader.ExecuteFader());
}

void SoundManager::Play(SoundKind kind, const std::string& entityId, int loopCount) {
  const std::shared_ptr<ISoundChannel> channel = SelectChannel(kind, entityId);
  if (!channel) {
    Engine::Log::Warningf("SoundManager: {} sounds have no channel; \"{}\" is not played", ToString(kind), entityId);
    return;
  }
  // Only music is left running. A repeated voice line starts over, and music that has ended or is
  // fading out falls through to a fresh start.
  if (kind == SoundKind::Bgm && channel->EntityId() == entityId && channel->IsPlaying() &&
      !_fader.IsFadingOut(*channel)) {
    return;
  }
  const ISoundEntity& entity = GetEntity(entityId);
  // Effects and voices are decoded whole to start at once; only music may be long enough to
  // stream.
  if (const auto clip = entity.GetSource<Engine::AudioClip>(); clip && clip->Streamed() && kind != SoundKind::Bgm) {
    Engine::Log::Warningf(
        "{}: {:.0f} s is too long for a {} sound, which is decoded whole (at most {} s; Bgm streams "
        "longer ones); not played",
        clip->Path(), clip->Length(), ToString(kind), Engine::AudioClip::MaxDecodedSeconds);
    return;
  }
  // The channel is changed only from here on; the returns above leave its sound, volume and fade
  // alone.
  const float volume = Volumes().GetVolume(kind);
  channel->SetVolume(volume);
  channel->Play(entity, loopCount);
  // A fade left from the previous sound would silence the new one; drop it once it started.
  if (channel->EntityId() == entityId) _fader.SetFade(channel, volume, 0.0f);
}

void SoundManager::PlayFadingIn(SoundKind kind, const std::string& entityId, int loopCount, float seconds) {
  Play(kind, entityId, loopCount);
  if (kind != SoundKind::Bgm && kind != SoundKind::Voice) return;
  // Music and voice have one fixed channel each, so the one Play used can be found again; an
  // effect's channel is chosen inside Play and not reported.
  const std::shared_ptr<ISoundChannel>& channel = GetChannels()[kind == SoundKind::Bgm ? BgmChannel : VoiceChannel];
  // Play returns nothing, so the channel tells whether the sound started; if it did not, there is
  // nothing to fade in.
  if (channel->EntityId() != entityId || !channel->IsPlaying()) return;
  const float volume = Volumes().GetVolume(kind);
  // Muted, it already plays silently; a fade to silence would end it and stop the channel.
  if (!(volume > 0.0f)) return;
  // Has to come before SetFade, which works out its rate from the current volume: 0 to 0.8 over 2
  // s gives 0.4 per second.
  channel->SetVolume(0.0f);
  _fader.SetFade(channel, volume, seconds);
}

void SoundManager::Preload(std::initializer_list<std::string_view> entityIds) {
  Engine::AudioBackend& backend = Engine::AudioSystem::Current().Backend();
  for (const std::string_view id : entityIds) {
    // The entity stays in the cache, so a later Play finds the same clip. An id without a clip is
    // passed over, its reason having been logged at loading.
    if (const auto clip = GetEntity(std::string(id)).GetSource<Engine::AudioClip>()) backend.Prepare(*clip);
  }
}

bool SoundManager::IsPlaying(SoundKind kind, std::string_view entityId) {
  const std::optional<ChannelRange> range = ChannelsOf(kind);
  if (!range) return false;
  const auto& channels = GetChannels();
  for (int i = range->first; i < range->first + range->count; ++i) {
    const ISoundChannel& channel = *channels[i];
    // EntityId outlasts the sound, so a matching id alone does not prove that it still plays.
    if ((entityId.empty() || channel.EntityId() == entityId) && channel.IsPlaying()) return true;
  }
  return false;
}

void SoundManager::Stop(SoundKind kind, float fadeOutSec) {
  switch (kind) {
    case SoundKind::Bgm: {
      const std::shared_ptr<ISoundChannel>& channel = GetChannels()[BgmChannel];
      _fader.SetFade(channel, 0.0f, fadeOutSec);
      // Without a fade time the volume drops at once; stop too, or the music would go on
      // silently and a Play of the same id would do nothing.
      if (!(fadeOutSec > 0.0f)) channel->Stop();
      return;
    }
    case SoundKind::Se:
      // Idle channels are taken down to 0 as well; Play sets the level again before it starts a
      // sound.
      for (int i = FirstSeChannel; i < FirstSeChannel + SeChannelCount; ++i) {
        _fader.SetFade(GetChannels()[i], 0.0f, ShortFadeSeconds);
      }
      return;
    case SoundKind::Voice:
      _fader.SetFade(GetChannels()[VoiceChannel], 0.0f, ShortFadeSeconds);
      return;
    case SoundKind::Ambient:
      return;
  }
  // Each named kind returns above, so only a number cast to SoundKind gets here.
  Engine::Misuse("SoundManager::Stop",
                 fmt::format("parameter \"kind\" is out of range: {}", static_cast<std::int32_t>(kind)));
}

void SoundManager::Pause(SoundKind kind, bool paused) {
  switch (kind) {
    case SoundKind::Bgm:
      GetChannels()[BgmChannel]->SetPaused(paused);
      return;
    case SoundKind::Se:
      for (int i = FirstSeChannel; i < FirstSeChannel + SeChannelCount; ++i) GetChannels()[i]->SetPaused(paused);
      return;
    case SoundKind::Voice:
      GetChannels()[VoiceChannel]->SetPaused(paused);
      return;
    case SoundKind::Ambient:
      return;
  }
  Engine::Misuse("SoundManager::Pause",
                 fmt::format("parameter \"kind\" is out of range: {}", static_cast<std::int32_t>(kind)));
}

void SoundManager::Mute(bool isMute) {
  Sounds::MasterVolume& volumes = Volumes();
  // Set before the loop because GetVolume reads the flag and gives 0 for every kind while it is
  // set.
  volumes.Mute = isMute;
  volumes.Save();
  // Reads _channels directly, so muting before the first sound creates no channels; they pick up
  // the flag later through Play.
  for (int i = 0; i < static_cast<int>(_channels.size()); ++i) {
    const std::shared_ptr<ISoundChannel>& channel = _channels[i];
    // A fade-out goes on when unmuting, since SetFade would drop it and bring the ending sound
    // back to full level. Other channels jump to their level, which also ends a fade-in under way.
    if (!_fader.IsFadingOut(*channel)) {
      _fader.SetFade(channel, volumes.GetVolume(KindOfChannel(i)), 0.0f);
    } else if (isMute) {
      channel->SetVolume(0.0f);  // the fade completes at its next step and stops the channel
    }
  }
}

// The vector is filled once and does not grow afterwards, so references into it, such as those
// Stop and PlayFadingIn hold, stay valid.
const std::vector<std::shared_ptr<ISoundChannel>>& SoundManager::GetChannels() {
  if (_channels.empty()) {
    _channels.reserve(NumChannels);
    for (int i = 0; i < NumChannels; ++i) _channels.push_back(std::make_shared<AudioClipChannel>(i, Owner(), false));
  }
  return _channels;
}

std::shared_ptr<ISoundChannel> SoundManager::SelectSeChannel(
    const std::vector<std::shared_ptr<ISoundChannel>>& channels, const std::string& entityId) {
  if (static_cast<int>(channels.size()) <= FirstSeChannel) [[unlikely]] {
    Engine::Misuse("SoundManager::SelectSeChannel",
                   fmt::format("{} channels hold none of the effect channels, which start at channel {}",
                               channels.size(), FirstSeChannel));
    return nullptr;
  }
  // A shorter list is accepted: with five channels the end is min(5, 8) = 5, and the search covers
  // 2 to 4.
  const int end = std::min(static_cast<int>(channels.size()), FirstSeChannel + SeChannelCount);
  for (int i = FirstSeChannel; i < end; ++i) {
    if (!channels[i]->IsPlaying()) return channels[i];
  }
  const std::vector<std::shared_ptr<ISoundChannel>> effects =
      Extensions::ArrayExtension::Slice(channels, FirstSeChannel, SeChannelCount);
  // All effect channels are busy here. Taking the one that holds the same id restarts that sound
  // instead of cutting off a different one.
  for (const auto& channel : effects) {
    if (channel->EntityId() == entityId) return channel;
  }
  // min_element keeps the first of equal start times: the lower index.
  const auto oldest = std::min_element(effects.begin(), effects.end(),
                                       [](const auto& a, const auto& b) { return a->StartTime() < b->StartTime(); });
  if (oldest != effects.end()) return *oldest;
  // Not reached: past the check above the slice holds a channel. Sample is the rule's last step.
  return Extensions::IListExtension::Sample(effects);
}

std::shared_ptr<ISoundChannel> SoundManager::SelectChannel(SoundKind kind, const std::string& entityId) {
  switch (kind) {
    case SoundKind::Bgm:
      return GetChannels()[BgmChannel];
    case SoundKind::Voice:
      return GetChannels()[VoiceChannel];
    case SoundKind::Se:
      return SelectSeChannel(GetChannels(), entityId);
    case SoundKind::Ambient:
      break;
  }
  return nullptr;
}

// Entities without a clip are cached too, so a missing sound is looked up and logged once and not
// at each Play. The map holds pointers, so a returned reference survives later insertions.
ISoundEntity& SoundManager::GetEntity(const std::string& entityId) {
  auto found = _cache.find(entityId);
  if (found == _cache.end()) {
    auto entity = std::make_unique<AudioClipEntity>(entityId);
    found = _cache.emplace(entity->Id(), std::move(entity)).first;
  }
  return *found->second;
}

Sounds::MasterVolume& SoundManager::Volumes() {
  // Inside this class MasterVolume names the member, so the type needs its Sounds:: prefix.
  if (!MasterVolume) MasterVolume = Sounds::MasterVolume::Load();
  return *MasterVolume;
}

}  // namespace Pavobase::Sounds
