#include "engine/audio/mixer_audio_backend.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_mixer.h>

#include <cmath>

#include <fmt/format.h>

#include "engine/core/log.h"

namespace Engine {
namespace {

constexpr int Frequency = 44100;
constexpr int OutputChannels = 2;
constexpr int BufferFrames = 1024;  // about 23 ms: short enough for a click to feel immediate
constexpr int SilentChunkFrames = 4096;

// Runs on SDL's audio thread: the channel's silent samples become the stream's.
void FillFromStream(int, void* samples, int bytes, void* stream) {
  auto& source = **static_cast<std::shared_ptr<AudioStream>*>(stream);
  // A frame holds one 16-bit sample per channel: 4096 bytes of stereo are 1024 frames.
  const std::size_t frameBytes = sizeof(std::int16_t) * source.Format().Channels;
  source.Read(static_cast<std::int16_t*>(samples), static_cast<std::size_t>(bytes) / frameBytes);
}

// The mixer drops the effect when the channel halts, ends or plays something else.
void ReleaseStream(int, void* stream) { delete static_cast<std::shared_ptr<AudioStream>*>(stream); }

// Set when an output failed to open and SDL's audio was left started. Stopping it waits for
// the driver's device watcher (ALSA's wakes every 0.1 s): up to 0.1 s before the first frame on
// a machine without sound. The next open stops it first, so that it starts the driver asked
// for then.
bool leftStarted = false;

}  // namespace

bool MixerAudioBackend::OpenDevice(std::string& error) {
  if (leftStarted) {
    leftStarted = false;
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
  }
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    error = fmt::format("SDL cannot start audio: {}", SDL_GetError());
    return false;
  }
  if (Mix_OpenAudio(Frequency, AUDIO_S16SYS, OutputChannels, BufferFrames) != 0) {
    error = fmt::format("SDL_mixer cannot open an audio device on the \"{}\" driver: {}", SDL_GetCurrentAudioDriver(),
                        Mix_GetError());
    leftStarted = true;
    return false;
  }
  Mix_AllocateChannels(0);
  int frequency = 0;
  Uint16 format = 0;
  int channels = 0;
  Mix_QuerySpec(&frequency, &format, &channels);
  _format = {frequency, channels};
  _silence.assign(static_cast<std::size_t>(SilentChunkFrames) * channels * sizeof(std::int16_t), 0);
  _silentChunk = Mix_QuickLoad_RAW(_silence.data(), static_cast<Uint32>(_silence.size()));
  Log::Debugf("audio: SDL2_mixer opened on the \"{}\" driver, {} Hz, {} channels", SDL_GetCurrentAudioDriver(),
              frequency, channels);
  return true;
}

void MixerAudioBackend::CloseDevice() {
  Mix_HaltMusic();
  _musicVoice = -1;
  Mix_HaltChannel(-1);
  _cache.Clear();
  Mix_FreeChunk(_silentChunk);
  _silentChunk = nullptr;
  Mix_CloseAudio();
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void MixerAudioBackend::SetVoiceCount(int count) {
  Mix_AllocateChannels(count);
  _volumes.resize(static_cast<std::size_t>(count), 1.0f);
}

void MixerAudioBackend::PlayVoice(int index, const AudioClip& clip, bool loop) {
  StopMusicOf(index);
  if (clip.Streamed()) {
    Mix_HaltChannel(index);
    PlayMusicVoice(index, clip, loop);
    return;
  }
  Mix_Chunk* chunk = _cache.Get(clip);
  if (!chunk) {
    Mix_HaltChannel(index);
    return;
  }
  SDL_ClearError();
  if (Mix_PlayChannel(index, chunk, loop ? -1 : 0) < 0) {
    Log::Errorf("audio: cannot play \"{}\": {}", clip.Name(), Mix_GetError());
  }
}

void MixerAudioBackend::PlayMusicVoice(int index, const AudioClip& clip, bool loop) {
  Mix_Music* music = _cache.GetMusic(clip);
  if (!music) return;
  if (_musicVoice >= 0) {
    Log::Warningf("audio: \"{}\" stops for \"{}\": clips longer than {} s stream, one at a time", _musicName,
                  clip.Name(), AudioClip::MaxDecodedSeconds);
  }
  SDL_ClearError();
  if (Mix_PlayMusic(music, loop ? -1 : 0) != 0) {
    Log::Errorf("audio: cannot stream \"{}\": {}", clip.Name(), Mix_GetError());
    _musicVoice = -1;
    return;
  }
  _musicVoice = index;
  _musicName = clip.Name();
  Mix_VolumeMusic(static_cast<int>(std::lround(_volumes[static_cast<std::size_t>(index)] * MIX_MAX_VOLUME)));
}

void MixerAudioBackend::StopMusicOf(int index) {
  if (_musicVoice != index) return;
  Mix_HaltMusic();
  _musicVoice = -1;
}

void MixerAudioBackend::PlayStreamVoice(int index, std::shared_ptr<AudioStream> stream) {
  StopMusicOf(index);
  Mix_HaltChannel(index);
  if (_silentChunk == nullptr) {
    Log::Errorf("audio: cannot play a stream: the device opened without its silent samples");
    return;
  }
  SDL_ClearError();
  if (Mix_PlayChannel(index, _silentChunk, -1) < 0) {
    Log::Errorf("audio: cannot play a stream: {}", Mix_GetError());
    return;
  }
  auto* held = new std::shared_ptr<AudioStream>(std::move(stream));
  SDL_ClearError();
  if (Mix_RegisterEffect(index, FillFromStream, ReleaseStream, held) == 0) {
    Log::Errorf("audio: cannot play a stream: {}", Mix_GetError());
    delete held;
    Mix_HaltChannel(index);
  }
}

void MixerAudioBackend::StopVoice(int index) {
  StopMusicOf(index);
  Mix_HaltChannel(index);
}

void MixerAudioBackend::ApplyVolume(int index, float volume) {
  _volumes[static_cast<std::size_t>(index)] = volume;
  Mix_Volume(index, static_cast<int>(std::lround(volume * MIX_MAX_VOLUME)));
  if (index == _musicVoice) Mix_VolumeMusic(static_cast<int>(std::lround(volume * MIX_MAX_VOLUME)));
}

bool MixerAudioBackend::IsVoicePlaying(int index) const {
  if (index == _musicVoice) return Mix_PlayingMusic() != 0;
  return Mix_Playing(index) != 0;
}

// SDL_mixer counts a paused channel as playing, as the back end's interface does.
void MixerAudioBackend::PauseVoice(int index, bool paused) {
  if (paused) {
    Mix_Pause(index);
  } else {
    Mix_Resume(index);
  }
}

}  // namespace Engine
