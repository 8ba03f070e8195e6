// Writes a short synthetic clip with FFmpeg's encoders (H.264 where libavcodec has it, else
// MPEG-4 Part 2; AAC sound; MP4, or the container the file name asks for): the demo video of
// the kit's gallery, and the clips tests and benchmarks decode. Made from formulas, so the same
// settings give the same pictures. Built into squadrun_video_fixtures, for the clip tool, tests
// and benchmarks only: the game carries no encoder.
//
// The picture: the upper part is one solid colour per second (SegmentColor), the lower part
// three lanes in the runners' colours with dark bands moving down. The sound: a tone whose
// pitch steps up each second, fading in and out within the second.
#pragma once

#include <array>
#include <cstdint>
#include <string>

namespace Engine {

struct VideoClipSettings {
  int Width = 360;
  int Height = 640;
  int FrameRate = 30;
  double Seconds = 3.0;
  bool Sound = true;
  int Quality = 28;  // H.264 constant rate factor: lower is better and bigger
};

class VideoClipWriter {
 public:
  // Throws std::runtime_error naming the file and what failed.
  static void Write(const std::string& path, const VideoClipSettings& settings);

  // The upper part's colour during second `second` (RGB).
  static std::array<std::uint8_t, 3> SegmentColor(int second);
  // The share of the picture's height, from the top, that the segment colour fills.
  static constexpr double SegmentShare = 0.4;
};

}  // namespace Engine
