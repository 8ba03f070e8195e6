#include "engine/audio/audio_clip_cache.h"

#include <SDL2/SDL_mixer.h>

#include "engine/core/frame_events.h"
#include "engine/core/log.h"

namespace Engine {

void AudioClipCache::FreeChunk::operator()(Mix_Chunk* chunk) const { Mix_FreeChunk(chunk); }

Mix_Chunk* AudioClipCache::Get(const AudioClip& clip) {
  auto found = _chunks.find(clip.Path());
  if (found == _chunks.end()) {
    Mix_Chunk* chunk = Mix_LoadWAV(clip.Path().c_str());
    FrameEvents::Note(FrameEvent::Sound);
    if (!chunk) {
      Log::Errorf("audio: cannot load the samples of \"{}\" from \"{}\": {}", clip.Name(), clip.Path(), Mix_GetError());
    }
    found = _chunks.emplace(clip.Path(), chunk).first;
  }
  return found->second.get();
}

}  // namespace Engine
