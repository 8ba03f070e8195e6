/*
 * Passes decoded pictures from the decoding thread to the main thread under one mutex. The
 * decoding side waits for room, fills a free buffer and pushes it; the main side takes the picture
 * due and recycles its pixels, which feed the next FreeBuffer. One condition variable serves both
 * the wait for room and the wait for the finish, so wake-ups go to all waiters and each checks its
 * own condition again.
 */
#include "engine/video/video_frame_queue.h"

#include <chrono>

namespace Engine {

namespace {
// Sound buffered below this lets the decoder run further ahead in pictures, so a file whose
// sound lies behind its pictures still plays without a gap.
constexpr double LowSoundSeconds = 0.2;
// The decoder also looks again this often while it waits, as the sound drains without telling.
constexpr auto SoundPoll = std::chrono::milliseconds(5);
}  // namespace

VideoFrameQueue::Status VideoFrameQueue::GetStatus() const {
  std::lock_guard lock(_mutex);
  return _status;
}

std::string VideoFrameQueue::Error() const {
  std::lock_guard lock(_mutex);
  return _error;
}

VideoInfo VideoFrameQueue::Info() const {
  std::lock_guard lock(_mutex);
  return _info;
}

std::shared_ptr<AudioStream> VideoFrameQueue::Sound() const {
  std::lock_guard lock(_mutex);
  return _sound;
}

void VideoFrameQueue::SetLooping(bool loop) {
  std::lock_guard lock(_mutex);
  _loop = loop;
}

std::optional<VideoFrame> VideoFrameQueue::TakeFrame(double time) {
  std::optional<VideoFrame> due;
  {
    std::lock_guard lock(_mutex);
    // Relies on pictures being pushed in time order. With pictures at 0, 0.033 and 0.067, a time
    // of 0.05 returns the second, pools the first's buffer and leaves the third.
    while (!_frames.empty() && _frames.front().Time <= time) {
      if (due) _pool.push_back(std::move(due->Rgba));
      due = std::move(_frames.front());
      _frames.pop_front();
    }
  }
  if (due) _changed.notify_all();
  return due;
}

void VideoFrameQueue::Recycle(std::vector<std::uint8_t> pixels) {
  std::lock_guard lock(_mutex);
  _pool.push_back(std::move(pixels));
}

bool VideoFrameQueue::Ended() const {
  std::lock_guard lock(_mutex);
  // The end of the content alone is not enough, as the last pictures may still be waiting.
  return _contentEnded && _frames.empty();
}

void VideoFrameQueue::Close() {
  {
    std::lock_guard lock(_mutex);
    _closed = true;
  }
  _changed.notify_all();
}

bool VideoFrameQueue::Closed() const {
  std::lock_guard lock(_mutex);
  return _closed;
}

bool VideoFrameQueue::Looping() const {
  std::lock_guard lock(_mutex);
  return _loop;
}

void VideoFrameQueue::SetReady(const VideoInfo& info, std::shared_ptr<AudioStream> sound) {
  std::lock_guard lock(_mutex);
  _info = info;
  _sound = std::move(sound);
  // Set under the same lock as the info and sound, so whoever sees Ready also finds both in place.
  _status = Status::Ready;
}

void VideoFrameQueue::Fail(std::string error) {
  std::lock_guard lock(_mutex);
  _error = std::move(error);
  _status = Status::Failed;
}

std::vector<std::uint8_t> VideoFrameQueue::FreeBuffer(std::size_t bytes) {
  std::vector<std::uint8_t> buffer;
  {
    std::lock_guard lock(_mutex);
    if (!_pool.empty()) {
      buffer = std::move(_pool.back());
      _pool.pop_back();
    }
  }
  // Outside the lock, as it may allocate. A recycled buffer of the same size keeps its old pixels,
  // so the caller must overwrite them all.
  buffer.resize(bytes);
  return buffer;
}

// The caller must hold the mutex; it is not recursive, so locking here would deadlock.
bool VideoFrameQueue::HasRoom() const {
  if (_frames.size() < FramesAhead) return true;
  if (_frames.size() >= MostFramesAhead || !_sound) return false;
  // At 44100 Hz the limit is 0.2 * 44100 = 8820 sound frames: with 3 to 7 pictures waiting,
  // decoding goes on only below that. Eight pictures stop it however short the sound is.
  const auto lowFrames = static_cast<std::size_t>(LowSoundSeconds * _sound->Format().Frequency);
  return _sound->BufferedFrames() < lowFrames && !_sound->Drained();
}

// Closing wins over room: a closed queue returns false even when it is empty.
bool VideoFrameQueue::WaitForRoom() {
  std::unique_lock lock(_mutex);
  while (!_closed && !HasRoom()) _changed.wait_for(lock, SoundPoll);
  return !_closed;
}

void VideoFrameQueue::Push(VideoFrame frame) {
  // Adds without checking for room, so WaitForRoom must come first. Nobody is notified, as the
  // main thread polls.
  std::lock_guard lock(_mutex);
  _frames.push_back(std::move(frame));
}

void VideoFrameQueue::EndContent() {
  std::lock_guard lock(_mutex);
  _contentEnded = true;
}

void VideoFrameQueue::Finish() {
  {
    std::lock_guard lock(_mutex);
    _finished = true;
  }
  _changed.notify_all();
}

bool VideoFrameQueue::WaitForFinish(std::chrono::milliseconds bound) {
  std::unique_lock lock(_mutex);
  // Wake-ups meant for other waiters do not end this early; only the flag or the bound does.
  return _changed.wait_for(lock, bound, [this] { return _finished; });
}

}  // namespace Engine
