// Video files decoded on a decoding thread of their own (libavformat, libavcodec, libswscale,
// libswresample): opening, decoding and conversion to RGBA pictures and to the audio back
// end's sample format all happen there, and the results wait in a VideoFrameQueue for the
// main thread. The libraries are opened at the first video, not at the program's start; when
// they are missing every decoder fails with VideoDecoder::UnavailableMessage and the reason.
// A build without FFmpeg (the web build, SQUADRUN_FFMPEG=OFF) keeps this interface; its
// decoders fail at once with the same message.
#pragma once

#include <chrono>
#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <thread>

#include <sys/types.h>

#include "engine/audio/audio_stream.h"
#include "engine/video/video_frame_queue.h"

namespace Engine {

struct VideoSize {
  int Width = 0;
  int Height = 0;
};

struct VideoDecoderOptions {
  // The sound track converted to this format, or no sound decoded.
  std::optional<AudioFormat> Sound;
  // Pictures scaled to this size, the height filling it and the width kept in proportion
  // (centred: cut at the sides, or bars left black); none keeps the file's own size.
  std::optional<VideoSize> Target;
  bool Loop = false;
};

class VideoDecoder {
 public:
  static constexpr const char* UnavailableMessage = "video is not available";
  // How long letting go of a decoder waits for its thread; one that is still in a read of
  // the file then ends on its own, later.
  static constexpr std::chrono::milliseconds StopWait{1000};

  // Whether this build decodes video at all (the libraries may still be missing).
  static bool Available();
  // Tests: while `folder` is set, the libraries are looked for there alone and not kept, so a
  // missing folder stands for a machine without them; empty restores the usual search.
  static void SetLibraryFolderForTesting(std::string folder);
  // Starts decoding `path` and returns at once; the queue tells when it is ready or failed.
  // The file is opened as every asset is: a regular file of at most Resources::MaxFileBytes,
  // so a FIFO or a device in its place fails at once instead of blocking the thread.
  // `read` (same contract as ::read) reads the file's bytes; tests swap it to simulate a read
  // that never returns.
  using ReadFunction = std::function<ssize_t(int fd, void* data, std::size_t size)>;
  static std::unique_ptr<VideoDecoder> Open(std::string path, VideoDecoderOptions options, ReadFunction read = {});
  // Stops the decoding thread and waits for it, StopWait at most; an open or a read in
  // progress is interrupted where FFmpeg allows.
  ~VideoDecoder();
  VideoDecoder(const VideoDecoder&) = delete;
  VideoDecoder& operator=(const VideoDecoder&) = delete;

  VideoFrameQueue& Frames() { return *_queue; }
  const std::string& Path() const { return _path; }

 private:
  VideoDecoder(std::string path, bool loop) : _path(std::move(path)), _queue(std::make_shared<VideoFrameQueue>(loop)) {}

  std::string _path;
  std::shared_ptr<VideoFrameQueue> _queue;
  std::thread _thread;
};

}  // namespace Engine
