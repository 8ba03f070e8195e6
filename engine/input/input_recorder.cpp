/*
 * Appends pointer input to a file as it happens and plays a parsed recording back through the same
 * polling interface. On the way in, RecordingPointerSource polls the real source, and the recorder
 * drops frames that merely continue the last one. On the way out, ReplayPointerSource fills those
 * gaps from the last sample it read. Both sides count frames from 1, so one Poll per frame keeps
 * them in step.
 */
#include "engine/input/input_recorder.h"

#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fmt/format.h>

#include "engine/core/regular_file.h"

namespace Engine {

namespace {

// Whether the frame's sample says more than "as the frame before".
bool Happened(const PointerSample& s, const PointerSample& last) {
  // Button and position are lasting states, so only a change counts; the other fields are events
  // of one frame, so taps on two successive frames give two lines.
  return s.pressed != last.pressed || !(s.position == last.position) || s.tapped || s.keysDown != 0 ||
         s.pressedAt.has_value() || s.wheel != 0.0f;
}

}  // namespace

std::unique_ptr<InputRecorder> InputRecorder::Open(const std::filesystem::path& path, const InputRecording& header) {
  // No O_CREAT on what exists: a FIFO is never opened for writing (that would block), a
  // device never written.
  struct stat info {};
  // A path that does not exist skips this check and is created by the open below.
  if (::lstat(path.c_str(), &info) == 0 && !S_ISREG(info.st_mode)) {
    // A link is judged by what it leads to, and one that leads nowhere is refused.
    if (!S_ISLNK(info.st_mode) || ::stat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) {
      throw RecordingError(fmt::format("cannot record to {}: it is {}, not a regular file", path.string(),
                                       RegularFile::KindOf(info.st_mode)));
    }
  }
  // O_NONBLOCK keeps the open from hanging if a FIFO has taken the path since the check.
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NONBLOCK | O_CLOEXEC, 0644);
  if (fd < 0) throw RecordingError(fmt::format("cannot record to {}: {}", path.string(), std::strerror(errno)));
  // Asks the open descriptor itself, since the path may name something else by now.
  if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
    ::close(fd);
    throw RecordingError(fmt::format("cannot record to {}: not a regular file", path.string()));
  }
  // From here the recorder owns the descriptor, so the throw below closes it through the
  // destructor.
  std::unique_ptr<InputRecorder> recorder(new InputRecorder(path, fd, header.Screen));
  recorder->Write(header.HeaderText());
  if (!recorder->_problem.empty()) throw RecordingError(recorder->_problem);
  return recorder;
}

InputRecorder::InputRecorder(std::filesystem::path path, int fd, Vec2 screen)
    : _path(std::move(path)), _fd(fd), _screen(screen) {}

InputRecorder::~InputRecorder() {
  if (_fd >= 0) ::close(_fd);
}

void InputRecorder::Write(std::string_view text) {
  // The first failure ends all writing, so no later line can land after a gap.
  if (_fd < 0 || !_problem.empty()) return;
  while (!text.empty()) {
    const ssize_t written = ::write(_fd, text.data(), text.size());
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) {
      _problem = fmt::format("the recording {} could not be written: {}", _path.string(),
                             written < 0 ? std::strerror(errno) : "nothing written");
      return;
    }
    // The system may accept only part of the text; the loop goes on with the remainder.
    text.remove_prefix(static_cast<std::size_t>(written));
  }
}

void InputRecorder::Add(std::int64_t frame, const PointerSample& sample, Vec2 screen) {
  // A new screen size earns a line even when the pointer is idle.
  const bool resized = !(screen == _screen);
  if (!resized && !Happened(sample, _last)) return;
  RecordedFrame line{frame, sample, std::nullopt};
  if (resized) line.Screen = screen;
  _screen = screen;
  _last = sample;
  Write(InputRecording::FrameLine(line));
  ++_lines;
}

std::string InputRecorder::Close(std::int64_t frames, std::string_view state) {
  Write(fmt::format("end {} state {}\n", frames, state));
  // Closing can report a write error that came late; an earlier problem keeps precedence.
  if (_fd >= 0 && ::close(_fd) != 0 && _problem.empty()) {
    _problem = fmt::format("the recording {} could not be written: {}", _path.string(), std::strerror(errno));
  }
  // Stops the destructor from closing the descriptor again and turns later writes into no-ops.
  _fd = -1;
  return _problem;
}

PointerSample RecordingPointerSource::Poll() {
  const PointerSample sample = _inner.Poll();
  _recorder.Add(++_frames, sample, _inner.ScreenSize());
  return sample;
}

std::int64_t ReplayPointerSource::Length() const {
  if (_recording.EndFrame) return *_recording.EndFrame;
  // Without an end line, idle frames after the last recorded one are unknown and not counted.
  return _recording.Frames.empty() ? 0 : _recording.Frames.back().Frame;
}

PointerSample ReplayPointerSource::Poll() {
  ++_frames;
  const auto& frames = _recording.Frames;
  // Frame numbers strictly ascend in a parsed recording, so one look at the next entry is enough.
  // With lines for frames 1 and 4, polls 2 and 3 fall through to the idle sample.
  if (_next < frames.size() && frames[_next].Frame == _frames) {
    const RecordedFrame& frame = frames[_next++];
    if (frame.Screen) _screen = *frame.Screen;
    _last = frame.Sample;
    return frame.Sample;
  }
  // Only button and position carry over; repeating the whole sample would fire its tap, keys or
  // wheel again on every idle frame.
  return PointerSample{_last.pressed, _last.position};
}

}  // namespace Engine
