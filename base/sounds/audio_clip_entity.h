// A sound entity over an engine audio clip, loaded once from "Sounds/<id>".
#pragma once

#include <memory>
#include <string>

#include "base/sounds/isound_entity.h"
#include "engine/audio/audio_clip.h"

namespace Pavobase::Sounds {

class AudioClipEntity final : public ISoundEntity {
 public:
  // Loads the clip of "Sounds/" + name. When there is none, or it cannot be read, the entity
  // holds no clip and the reason is logged once, here.
  explicit AudioClipEntity(std::string name);

  const std::string& Id() const override { return _id; }

 protected:
  std::any Source() const override;

 private:
  std::string _id;
  std::shared_ptr<const Engine::AudioClip> _clip;
};

}  // namespace Pavobase::Sounds
