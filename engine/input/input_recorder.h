// Writes a recording (InputRecording's format) while the run goes: the header at once, a
// line for every frame where the pointer source gave something new, the end line when the
// run closes it. Each line reaches the file when it is made, so a run that dies leaves the
// frames up to its last, which replay as far as they go. Only a regular file, or a new name
// in a folder that exists, is written: a FIFO or a device at the path is refused.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

#include "engine/input/input_recording.h"
#include "engine/input/pointer_input.h"

namespace Engine {

class InputRecorder {
 public:
  // Creates or truncates the file and writes the header (its Frames and end are not used);
  // throws RecordingError.
  static std::unique_ptr<InputRecorder> Open(const std::filesystem::path& path, const InputRecording& header);
  ~InputRecorder();
  InputRecorder(const InputRecorder&) = delete;
  InputRecorder& operator=(const InputRecorder&) = delete;

  // The sample the source gave for a frame (counted from 1), with the screen size then.
  void Add(std::int64_t frame, const PointerSample& sample, Vec2 screen);
  // Writes the end line and closes the file; empty, or what went wrong since it opened.
  std::string Close(std::int64_t frames, std::string_view state);
  const std::filesystem::path& Path() const { return _path; }
  std::int64_t LinesWritten() const { return _lines; }

 private:
  InputRecorder(std::filesystem::path path, int fd, Vec2 screen);
  void Write(std::string_view text);

  std::filesystem::path _path;
  int _fd;
  PointerSample _last;
  Vec2 _screen;
  std::string _problem;
  std::int64_t _lines = 0;
};

// A pointer source that records what another one gives, frame by frame.
class RecordingPointerSource final : public IPointerSource {
 public:
  RecordingPointerSource(IPointerSource& inner, InputRecorder& recorder) : _inner(inner), _recorder(recorder) {}
  PointerSample Poll() override;
  Vec2 ScreenSize() const override { return _inner.ScreenSize(); }
  // Frames polled so far.
  std::int64_t Frames() const { return _frames; }

 private:
  IPointerSource& _inner;
  InputRecorder& _recorder;
  std::int64_t _frames = 0;
};

// Plays a recording's samples back, one a frame, as the source recorded them.
class ReplayPointerSource final : public IPointerSource {
 public:
  explicit ReplayPointerSource(const InputRecording& recording) : _recording(recording), _screen(recording.Screen) {}
  PointerSample Poll() override;
  Vec2 ScreenSize() const override { return _screen; }
  std::int64_t Frames() const { return _frames; }
  // The frames the recording holds: up to its end line, or its last frame when it was cut.
  std::int64_t Length() const;
  bool Finished() const { return _frames >= Length(); }

 private:
  const InputRecording& _recording;
  std::size_t _next = 0;
  std::int64_t _frames = 0;
  PointerSample _last;
  Vec2 _screen;
};

}  // namespace Engine
