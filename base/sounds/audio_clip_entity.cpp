/*
 * Loads the clip once at construction and turns an AssetError into a logged warning, so a missing
 * sound gives an empty source instead of an exception.
 */
#include "base/sounds/audio_clip_entity.h"

#include "engine/audio/audio_system.h"
#include "engine/core/asset_error.h"
#include "engine/core/log.h"

namespace Pavobase::Sounds {

AudioClipEntity::AudioClipEntity(std::string name) : _id(std::move(name)) {
  try {
    _clip = Engine::AudioSystem::LoadClip("Sounds/" + _id);
  } catch (const Engine::AssetError& e) {
    Engine::Log::Warningf("sound \"{}\" has no audio clip: {}", _id, e.what());
  }
}

std::any AudioClipEntity::Source() const { return _clip ? std::any(_clip) : std::any(); }

}  // namespace Pavobase::Sounds
