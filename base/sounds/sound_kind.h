// Sound categories; each maps to a fixed set of the sound manager's channels.
#pragma once

#include <cstdint>
#include <string>

namespace Pavobase::Sounds {

enum class SoundKind : std::int32_t {
  Bgm = 0,      // background music: channel 0
  Se = 1,       // sound effects: channels 2 to 7
  Voice = 2,    // channel 1
  Ambient = 3,  // no channel
};

// The kind's name, or its number for a value outside the four kinds (for messages).
std::string ToString(SoundKind kind);

}  // namespace Pavobase::Sounds
