// A sound file known by name and exact length. Loading reads the file once: WAV samples are
// decoded; an Ogg Vorbis stream carries its decoded frame count in its last page. The back
// ends fetch the samples themselves when they play the clip.
#pragma once

#include <cstdint>
#include <string>

namespace Engine {

class AudioClip {
 public:
  // The largest clip file read, and the longest clip: a game's sounds and music loops are
  // far shorter, and a file claiming more is damaged or hostile.
  static constexpr std::uintmax_t MaxFileBytes = 64u << 20;
  static constexpr int MaxSeconds = 3600;
  // The longest clip decoded whole into memory (about 32 MB at 44.1 kHz stereo): effects
  // and short loops. A longer clip, music, streams from its file as it plays, so an hour of
  // Vorbis costs no more than a second of it; a device streams one such clip at a time.
  static constexpr int MaxDecodedSeconds = 180;

  // Reads a WAV (any format SDL decodes) or an Ogg Vorbis file, told apart by content, not by
  // extension. Throws std::runtime_error whose message names the file and what is wrong
  // (missing, unreadable, not a regular file, larger than MaxFileBytes, not a WAV or Ogg
  // Vorbis file, damaged, a chunk or frame count the file's bytes cannot hold, or longer than
  // MaxSeconds).
  static AudioClip Load(const std::string& path);

  // A clip described rather than decoded: frames per channel at the given sample rate.
  // Throws std::invalid_argument for negative frames or a sample rate that is not positive.
  AudioClip(std::string name, std::string path, std::int64_t frames, int frequency);

  // The file name without folder and extension ("coin_15").
  const std::string& Name() const { return _name; }
  const std::string& Path() const { return _path; }
  // Sample frames per channel.
  std::int64_t Frames() const { return _frames; }
  // Sample rate in Hz.
  int Frequency() const { return _frequency; }
  // Playing time in seconds.
  double Length() const { return static_cast<double>(_frames) / _frequency; }
  // Longer than MaxDecodedSeconds: played from the file as it goes, never decoded whole.
  bool Streamed() const { return _frames > static_cast<std::int64_t>(MaxDecodedSeconds) * _frequency; }

 private:
  std::string _name;
  std::string _path;
  std::int64_t _frames;
  int _frequency;
};

}  // namespace Engine
