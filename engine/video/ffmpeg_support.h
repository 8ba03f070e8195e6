// What the FFmpeg-based decoder and clip writer share: owners for FFmpeg's objects, error
// texts, and FFmpeg's console log silenced once per process (both report their errors
// themselves, naming the file, so FFmpeg's own lines would only repeat them).
#pragma once

#include <string>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libswresample/swresample.h>
#include <libswscale/swscale.h>
}

namespace Engine::Ffmpeg {

void QuietLog();
std::string ErrorText(int code);

struct CodecCloser {
  void operator()(AVCodecContext* c) const { avcodec_free_context(&c); }
};
struct FrameFreer {
  void operator()(AVFrame* f) const { av_frame_free(&f); }
};
struct PacketFreer {
  void operator()(AVPacket* p) const { av_packet_free(&p); }
};
struct ScaleFreer {
  void operator()(SwsContext* s) const { sws_freeContext(s); }
};
struct ResampleFreer {
  void operator()(SwrContext* s) const { swr_free(&s); }
};

}  // namespace Engine::Ffmpeg
