/*
 * Turns a sound kind into text for messages; a cast value such as 9 matches no case and becomes
 * "9".
 */
#include "base/sounds/sound_kind.h"

namespace Pavobase::Sounds {

std::string ToString(SoundKind kind) {
  switch (kind) {
    case SoundKind::Bgm:
      return "Bgm";
    case SoundKind::Se:
      return "Se";
    case SoundKind::Voice:
      return "Voice";
    case SoundKind::Ambient:
      return "Ambient";
  }
  return std::to_string(static_cast<std::int32_t>(kind));
}

}  // namespace Pavobase::Sounds
