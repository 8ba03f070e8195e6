/*
 * Picks a second's colour from a palette of six that repeats.
 */
#include "engine/video/video_clip_writer.h"

#include <algorithm>

namespace Engine {

std::array<std::uint8_t, 3> VideoClipWriter::SegmentColor(int second) {
  static constexpr std::array<std::array<std::uint8_t, 3>, 6> palette = {
      {{220, 40, 40}, {40, 180, 60}, {40, 80, 220}, {230, 200, 40}, {200, 60, 200}, {40, 200, 210}}};
  // Negative seconds count as 0; second 7 gives entry 1.
  return palette[static_cast<std::size_t>(std::max(second, 0)) % palette.size()];
}

}  // namespace Engine
