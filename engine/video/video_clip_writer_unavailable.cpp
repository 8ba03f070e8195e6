// The clip writer of builds without FFmpeg: it has no encoders, and says so.
#include <stdexcept>

#include "engine/video/video_clip_writer.h"
#include "engine/video/video_decoder.h"

namespace Engine {

void VideoClipWriter::Write(const std::string& path, const VideoClipSettings&) {
  throw std::runtime_error("cannot write video \"" + path + "\": " + VideoDecoder::UnavailableMessage +
                           " in this build");
}

}  // namespace Engine
