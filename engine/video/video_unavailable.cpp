// VideoDecoder for builds without FFmpeg: every video fails at once with a clear message, so
// a player reports its error and the game goes on.
#include "engine/video/video_decoder.h"

namespace Engine {

bool VideoDecoder::Available() { return false; }

void VideoDecoder::SetLibraryFolderForTesting(std::string) {}

std::unique_ptr<VideoDecoder> VideoDecoder::Open(std::string path, VideoDecoderOptions options, ReadFunction) {
  std::unique_ptr<VideoDecoder> decoder(new VideoDecoder(std::move(path), options.Loop));
  decoder->_queue->Fail("cannot play \"" + decoder->_path + "\": " + UnavailableMessage + " in this build");
  return decoder;
}

}  // namespace Engine
