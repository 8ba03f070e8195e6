// Sound made while it plays (a video's audio track): a bounded ring of interleaved 16-bit
// samples in the back end's output format. One thread writes (the decoder), one reads (the
// back end: SDL's audio thread, or the null back end's clock), so it is locked inside. What
// has been read tells how much of the track was heard: the video's clock follows it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <mutex>
#include <vector>

namespace Engine {

struct AudioFormat {
  int Frequency = 44100;
  int Channels = 2;
  friend bool operator==(const AudioFormat&, const AudioFormat&) = default;
};

class AudioStream {
 public:
  // Throws std::invalid_argument for a format or capacity that is not positive.
  AudioStream(AudioFormat format, std::size_t capacityFrames);

  const AudioFormat& Format() const { return _format; }

  // Producer: copies up to `frames` frames and returns how many fit.
  std::size_t Write(const std::int16_t* samples, std::size_t frames);
  std::size_t FreeFrames() const;
  std::size_t BufferedFrames() const;
  // Producer: nothing more will come; a reader then finds the end instead of a gap.
  void Finish();

  // Consumer: fills `frames` frames, silence where nothing is buffered, and returns how many
  // were sound. `out` may be null to drop the frames (a back end that plays no sound).
  std::size_t Read(std::int16_t* out, std::size_t frames);
  // Frames read as sound so far: the position heard in the track.
  std::int64_t PlayedFrames() const;
  double PlayedSeconds() const;
  // The last read found too little while more was still to come.
  bool Starved() const;
  // Finished and every buffered frame read.
  bool Drained() const;

 private:
  AudioFormat _format;
  mutable std::mutex _mutex;
  std::vector<std::int16_t> _ring;
  std::size_t _capacity;  // frames
  std::size_t _readFrame = 0;
  std::size_t _buffered = 0;
  std::int64_t _played = 0;
  bool _finished = false;
  bool _starved = false;
};

}  // namespace Engine
