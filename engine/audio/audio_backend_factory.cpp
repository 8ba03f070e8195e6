#include "engine/audio/audio_backend_factory.h"

#include "engine/audio/mixer_audio_backend.h"
#include "engine/audio/null_audio_backend.h"
#include "engine/core/log.h"

namespace Engine {
namespace {

std::unique_ptr<AudioBackend> OpenNull() {
  auto backend = std::make_unique<NullAudioBackend>();
  std::string unused;
  backend->Open(unused);  // the null back end always opens
  return backend;
}

}  // namespace

std::unique_ptr<AudioBackend> CreateAudioBackend(bool headless) {
  if (headless) {
    Log::Debug("audio: headless run, using the null back end");
    return OpenNull();
  }
  auto mixer = std::make_unique<MixerAudioBackend>();
  std::string error;
  if (!mixer->Open(error)) {
    // The reason is logged here because the caller receives no error of its own.
    Log::Warningf("audio: no audio device ({}); using the null back end, sounds stay silent", error);
    return OpenNull();
  }
  Log::Debug("audio: using the SDL2_mixer back end");
  return mixer;
}

}  // namespace Engine
