// Picks and opens the audio back end for a run, and says on the log which one it took.
#pragma once

#include <memory>

#include "engine/audio/audio_backend.h"

namespace Engine {

// An open back end: the null one for headless runs; otherwise the SDL2_mixer one, or the null
// one with a warning saying why when no audio device can be opened.
std::unique_ptr<AudioBackend> CreateAudioBackend(bool headless);

}  // namespace Engine
