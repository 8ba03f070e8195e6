// What the FFmpeg-based decoder and clip writer share: the libraries opened at run time,
// owners for FFmpeg's objects, error texts, and FFmpeg's console log silenced once per
// process (both report their errors themselves, naming the file, so FFmpeg's own lines would
// only repeat them).
//
// The game does not link FFmpeg: its libraries pull in about 130 others, whose loading and
// relocation the loader would do before every start. They are opened at the first video
// instead (`Load`), on the decoding thread, and their functions called through `Library`.
#pragma once

#include <string>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/channel_layout.h>
#include <libswresample/swresample.h>
#include <libswscale/swscale.h>
}

namespace Engine::Ffmpeg {

// Every FFmpeg function the decoder and the shared helpers call, with the library it is in.
#define SQUADRUN_FFMPEG_FUNCTIONS(X)        \
  X(avutil, av_log_set_level)               \
  X(avutil, av_strerror)                    \
  X(avutil, av_malloc)                      \
  X(avutil, av_free)                        \
  X(avutil, av_freep)                       \
  X(avutil, av_frame_alloc)                 \
  X(avutil, av_frame_free)                  \
  X(avutil, av_frame_unref)                 \
  X(avutil, av_channel_layout_default)      \
  X(avutil, av_channel_layout_uninit)       \
  X(swresample, swr_alloc_set_opts2)        \
  X(swresample, swr_init)                   \
  X(swresample, swr_free)                   \
  X(swresample, swr_get_out_samples)        \
  X(swresample, swr_convert)                \
  X(swscale, sws_getContext)                \
  X(swscale, sws_scale)                     \
  X(swscale, sws_freeContext)               \
  X(avcodec, avcodec_find_decoder)          \
  X(avcodec, avcodec_get_name)              \
  X(avcodec, avcodec_alloc_context3)        \
  X(avcodec, avcodec_parameters_to_context) \
  X(avcodec, avcodec_open2)                 \
  X(avcodec, avcodec_free_context)          \
  X(avcodec, avcodec_send_packet)           \
  X(avcodec, avcodec_receive_frame)         \
  X(avcodec, avcodec_flush_buffers)         \
  X(avcodec, av_packet_alloc)               \
  X(avcodec, av_packet_free)                \
  X(avcodec, av_packet_unref)               \
  X(avformat, avio_alloc_context)           \
  X(avformat, avio_context_free)            \
  X(avformat, avformat_alloc_context)       \
  X(avformat, avformat_open_input)          \
  X(avformat, avformat_find_stream_info)    \
  X(avformat, avformat_close_input)         \
  X(avformat, av_find_best_stream)          \
  X(avformat, av_read_frame)                \
  X(avformat, av_seek_frame)                \
  X(avformat, av_guess_frame_rate)

struct Library {
#define SQUADRUN_FFMPEG_MEMBER(library, name) decltype(&::name) name = nullptr;
  SQUADRUN_FFMPEG_FUNCTIONS(SQUADRUN_FFMPEG_MEMBER)
#undef SQUADRUN_FFMPEG_MEMBER
};

// Opens the libraries at the first call and keeps them for the process; any thread may call
// it. Null when a library or a function is missing, with the reason in `error`.
const Library* Load(std::string& error);
// The libraries Load opened; only once it has succeeded.
const Library& Av();

void QuietLog();
std::string ErrorText(int code);

struct CodecCloser {
  void operator()(AVCodecContext* c) const { Av().avcodec_free_context(&c); }
};
struct FrameFreer {
  void operator()(AVFrame* f) const { Av().av_frame_free(&f); }
};
struct PacketFreer {
  void operator()(AVPacket* p) const { Av().av_packet_free(&p); }
};
struct ScaleFreer {
  void operator()(SwsContext* s) const { Av().sws_freeContext(s); }
};
struct ResampleFreer {
  void operator()(SwrContext* s) const { Av().swr_free(&s); }
};

}  // namespace Engine::Ffmpeg
