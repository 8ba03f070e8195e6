// The hand-over between a decoding thread and the main thread: the decoder's state, the
// decoded pictures waiting for their time, and a pool of pixel buffers that go round between
// the two, so playback allocates nothing per frame once it runs. The main thread only ever
// takes what is there; it never waits for the decoder.
#pragma once

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "engine/audio/audio_stream.h"

namespace Engine {

struct VideoInfo {
  int Width = 0;  // of the pictures handed over (the target size when one was asked for)
  int Height = 0;
  double FrameRate = 0.0;
  double Duration = 0.0;  // seconds; 0 when the file does not say
  bool HasSound = false;
};

struct VideoFrame {
  double Time = 0.0;               // seconds of playback, counted on across loops
  std::vector<std::uint8_t> Rgba;  // Width x Height, top row first
};

class VideoFrameQueue {
 public:
  enum class Status { Opening, Ready, Failed };

  // Pictures decoded ahead of their time; more only while the sound runs short.
  static constexpr std::size_t FramesAhead = 3;
  static constexpr std::size_t MostFramesAhead = 8;

  explicit VideoFrameQueue(bool loop) : _loop(loop) {}

  // Main thread.
  Status GetStatus() const;
  std::string Error() const;
  VideoInfo Info() const;
  // The sound track's samples when the file has one and sound was asked for.
  std::shared_ptr<AudioStream> Sound() const;
  void SetLooping(bool loop);
  // The newest picture due at `time`; the older ones it passes over go back to the pool.
  std::optional<VideoFrame> TakeFrame(double time);
  void Recycle(std::vector<std::uint8_t> pixels);
  // The content came to its end (not looping) and every picture was taken.
  bool Ended() const;
  // Asks the decoder to stop; it then stops waiting and ends.
  void Close();

  // Decoding thread.
  bool Closed() const;
  bool Looping() const;
  void SetReady(const VideoInfo& info, std::shared_ptr<AudioStream> sound);
  // Stops the decoding with a message for the player's error report.
  void Fail(std::string error);
  // A buffer of `bytes` bytes, from the pool when one is there.
  std::vector<std::uint8_t> FreeBuffer(std::size_t bytes);
  // Waits until there is room for one more picture (or the queue is closed); false if closed.
  bool WaitForRoom();
  void Push(VideoFrame frame);
  void EndContent();
  // The decoding thread's last act: it holds nothing of the file any more.
  void Finish();

  // Waits at most `bound` for Finish; false when the decoding thread has not finished.
  bool WaitForFinish(std::chrono::milliseconds bound);

 private:
  bool HasRoom() const;

  mutable std::mutex _mutex;
  std::condition_variable _changed;
  Status _status = Status::Opening;
  std::string _error;
  VideoInfo _info;
  std::shared_ptr<AudioStream> _sound;
  std::deque<VideoFrame> _frames;
  std::vector<std::vector<std::uint8_t>> _pool;
  bool _loop;
  bool _closed = false;
  bool _contentEnded = false;
  bool _finished = false;
};

}  // namespace Engine
