// A recording of a run's input: how the run began (scene, stage, settings, random seed,
// screen size) and the pointer sample of every frame where something happened, as the
// pointer source gave it (the window's events, before key handlers and queued gestures).
// Frames are exact 1/60 s, so replaying the samples from the same beginning plays the same
// run. The text format, one record a line, version 1:
//
//   squadrun recording 1
//   seed 2463534242
//   screen 720 1280
//   scene GameScene
//   stage 2
//   int Tutorial 1              (one line per stored integer, then per float)
//   float Volume 0.5
//   frames
//   97 down 360 640             (frame, up|down, x y, then any of: tap, from X Y,
//   98 down 362 600 from 360 640 keys 4 wheel -1 screen 360 640)
//   end 5021 state ...          (the frames run and the run's state; missing when it was cut)
//
// A frame without a line repeats the last one's pointer, without keys, wheel or tap. Reading
// is strict: anything else is an error naming the file, the line and the field.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/input/pointer_input.h"

namespace Engine {

class RecordingError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

struct RecordedFrame {
  std::int64_t Frame = 0;  // from 1, the first frame run
  PointerSample Sample;
  std::optional<Vec2> Screen;  // the screen size from this frame on, when it changed
  bool operator==(const RecordedFrame& other) const;
};

struct InputRecording {
  static constexpr int Version = 1;
  static constexpr std::uintmax_t MaxFileBytes = 16u << 20;
  // A day of frames at 60 a second, the longest run the program makes.
  static constexpr std::int64_t MaxFrames = 60ll * 86400;
  // Screen sides, positions and wheel turns beyond these are no input a screen gives.
  static constexpr float MaxScreenSide = 16384.0f;
  static constexpr float MaxCoordinate = 1.0e6f;
  static constexpr float MaxWheel = 1.0e4f;
  static constexpr std::size_t MaxNameBytes = 256;

  std::uint32_t Seed = 0;
  Vec2 Screen{1080.0f, 1920.0f};
  std::string Scene;
  int Stage = 0;
  std::vector<std::pair<std::string, int>> Ints;
  std::vector<std::pair<std::string, float>> Floats;
  std::vector<RecordedFrame> Frames;
  // Set when the recording was closed: the frames the run made and its state then.
  std::optional<std::int64_t> EndFrame;
  std::string EndState;

  // The whole recording as text (the header, every frame, the end line when set).
  std::string Text() const;
  // The header lines up to and including "frames".
  std::string HeaderText() const;
  static std::string FrameLine(const RecordedFrame& frame);

  // Parses text read from `name` (used in messages); throws RecordingError.
  static InputRecording Parse(std::string_view text, const std::string& name);
  // Reads a regular file of at most MaxFileBytes; throws RecordingError.
  static InputRecording Read(const std::filesystem::path& path);

  bool operator==(const InputRecording& other) const;
};

}  // namespace Engine
