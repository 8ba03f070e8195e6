/*
 * Passes sound from a writer to a reader through a fixed ring, with the shared counters guarded by
 * one mutex. The state is a read position and a count of buffered frames; the write position is
 * derived from them, so a full ring and an empty one stay distinct. Write never overwrites unread
 * frames, and Read counts only real sound as played, which keeps a clock built on it still during
 * a gap.
 */
#include "engine/audio/audio_stream.h"

#include <algorithm>
#include <cstring>
#include <stdexcept>

namespace Engine {

AudioStream::AudioStream(AudioFormat format, std::size_t capacityFrames) : _format(format), _capacity(capacityFrames) {
  if (format.Frequency <= 0 || format.Channels <= 0 || capacityFrames == 0) {
    throw std::invalid_argument("audio stream: frequency, channels and capacity must be positive");
  }
  _ring.resize(capacityFrames * format.Channels);
}

std::size_t AudioStream::Write(const std::int16_t* samples, std::size_t frames) {
  std::lock_guard lock(_mutex);
  const std::size_t count = std::min(frames, _capacity - _buffered);
  const std::size_t channels = _format.Channels;
  std::size_t writeFrame = (_readFrame + _buffered) % _capacity;
  std::size_t done = 0;
  while (done < count) {
    // A copy stops at the ring's end and goes on from frame 0; as `count` is at most the capacity,
    // two runs are enough.
    const std::size_t run = std::min(count - done, _capacity - writeFrame);
    std::memcpy(&_ring[writeFrame * channels], samples + done * channels, run * channels * sizeof(std::int16_t));
    done += run;
    writeFrame = (writeFrame + run) % _capacity;
  }
  _buffered += count;
  return count;
}

std::size_t AudioStream::FreeFrames() const {
  std::lock_guard lock(_mutex);
  return _capacity - _buffered;
}

std::size_t AudioStream::BufferedFrames() const {
  std::lock_guard lock(_mutex);
  return _buffered;
}

void AudioStream::Finish() {
  std::lock_guard lock(_mutex);
  _finished = true;
}

std::size_t AudioStream::Read(std::int16_t* out, std::size_t frames) {
  std::lock_guard lock(_mutex);
  const std::size_t count = std::min(frames, _buffered);
  const std::size_t channels = _format.Channels;
  std::size_t done = 0;
  while (done < count) {
    const std::size_t run = std::min(count - done, _capacity - _readFrame);
    if (out) std::memcpy(out + done * channels, &_ring[_readFrame * channels], run * channels * sizeof(std::int16_t));
    done += run;
    _readFrame = (_readFrame + run) % _capacity;
  }
  if (out && count < frames) std::memset(out + count * channels, 0, (frames - count) * channels * sizeof(std::int16_t));
  _buffered -= count;
  _played += static_cast<std::int64_t>(count);
  // Set anew by each read, so one full read clears it; a short read after Finish is the end, not a
  // gap.
  _starved = count < frames && !_finished;
  return count;
}

std::int64_t AudioStream::PlayedFrames() const {
  std::lock_guard lock(_mutex);
  return _played;
}

// Takes no lock itself: PlayedFrames locks the mutex, which is not recursive.
double AudioStream::PlayedSeconds() const { return static_cast<double>(PlayedFrames()) / _format.Frequency; }

bool AudioStream::Starved() const {
  std::lock_guard lock(_mutex);
  return _starved;
}

bool AudioStream::Drained() const {
  std::lock_guard lock(_mutex);
  return _finished && _buffered == 0;
}

}  // namespace Engine
