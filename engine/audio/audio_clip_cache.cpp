/*
 * Loads SDL2_mixer chunks and music on first request and keeps them by file path, so clips that
 * share a path share the samples. The cache goes on owning what it returns.
 */
#include "engine/audio/audio_clip_cache.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_mixer.h>

#include "engine/core/frame_events.h"
#include "engine/core/log.h"

namespace Engine {

void AudioClipCache::FreeChunk::operator()(Mix_Chunk* chunk) const { Mix_FreeChunk(chunk); }
void AudioClipCache::FreeMusic::operator()(Mix_Music* music) const { Mix_FreeMusic(music); }

Mix_Chunk* AudioClipCache::Get(const AudioClip& clip) {
  // A streamed clip is never decoded whole; callers get null without a log line and use GetMusic
  // instead.
  if (clip.Streamed()) return nullptr;
  auto found = _chunks.find(clip.Path());
  if (found == _chunks.end()) {
    // SDL keeps the last error of any call: cleared first, so the message is this load's.
    SDL_ClearError();
    Mix_Chunk* chunk = Mix_LoadWAV(clip.Path().c_str());
    FrameEvents::Note(FrameEvent::Sound);
    if (!chunk) {
      Log::Errorf("audio: cannot load the samples of \"{}\" from \"{}\": {}", clip.Name(), clip.Path(), Mix_GetError());
    }
    // A failed load is stored too, as null: later calls return null at once, without reading the
    // file or logging again.
    found = _chunks.emplace(clip.Path(), chunk).first;
  }
  return found->second.get();
}

Mix_Music* AudioClipCache::GetMusic(const AudioClip& clip) {
  auto found = _music.find(clip.Path());
  if (found == _music.end()) {
    SDL_ClearError();
    Mix_Music* music = Mix_LoadMUS(clip.Path().c_str());
    if (!music) {
      Log::Errorf("audio: cannot open \"{}\" from \"{}\" to stream it: {}", clip.Name(), clip.Path(), Mix_GetError());
    }
    found = _music.emplace(clip.Path(), music).first;
  }
  return found->second.get();
}

}  // namespace Engine
