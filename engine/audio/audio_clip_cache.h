// The mixer's samples of each clip file, loaded on first play and kept until cleared.
// Needs an open SDL2_mixer device: chunks are converted to its output format.
#pragma once

#include <memory>
#include <string>
#include <unordered_map>

#include "engine/audio/audio_clip.h"

struct Mix_Chunk;
typedef struct _Mix_Music Mix_Music;

namespace Engine {

class AudioClipCache {
 public:
  AudioClipCache() = default;
  AudioClipCache(const AudioClipCache&) = delete;
  AudioClipCache& operator=(const AudioClipCache&) = delete;

  // The chunk of the clip's file, or null when it cannot be loaded: the reason is logged on the
  // first attempt, and the file is not tried again until Clear. A streamed clip has none.
  Mix_Chunk* Get(const AudioClip& clip);
  // The music of a streamed clip's file (opened, not decoded), or null as for Get.
  Mix_Music* GetMusic(const AudioClip& clip);
  // Frees every chunk and music; none may be playing.
  void Clear() {
    _chunks.clear();
    _music.clear();
  }

 private:
  struct FreeChunk {
    void operator()(Mix_Chunk* chunk) const;
  };
  struct FreeMusic {
    void operator()(Mix_Music* music) const;
  };

  std::unordered_map<std::string, std::unique_ptr<Mix_Chunk, FreeChunk>> _chunks;
  std::unordered_map<std::string, std::unique_ptr<Mix_Music, FreeMusic>> _music;
};

}  // namespace Engine
