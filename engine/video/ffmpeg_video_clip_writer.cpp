/*
 * Computes a short clip from formulas and encodes it into a media file with FFmpeg. Write loads
 * the shared helpers and runs one ClipEncoding, whose Run sets up the container, the encoders and
 * the file, in that order, and then feeds the encoders until the wanted length is reached. Paint
 * and EncodeSound derive their content from a position in the clip, and Send moves the resulting
 * packets into the container. The encoders are flushed before the trailer, since no packet may
 * follow it.
 */
#include <algorithm>
#include <cmath>
#include <memory>
#include <numbers>
#include <stdexcept>
#include <vector>

#include <fmt/format.h>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/channel_layout.h>
#include <libavutil/opt.h>
#include <libswscale/swscale.h>
}

#include "engine/video/ffmpeg_support.h"
#include "engine/video/video_clip_writer.h"

namespace Engine {
namespace {

constexpr int SoundRate = 44100;

// Closes the file before freeing the context that points to it. AVFMT_NOFILE formats have no file
// to close here; avio_closep accepts a null pb, which is what remains when avio_open was not
// reached or failed.
struct OutputCloser {
  void operator()(AVFormatContext* c) const {
    if (!(c->oformat->flags & AVFMT_NOFILE)) avio_closep(&c->pb);
    avformat_free_context(c);
  }
};

class ClipEncoding {
 public:
  ClipEncoding(const std::string& path, const VideoClipSettings& settings) : _path(path), _settings(settings) {}

  void Run() {
    // The length is tested as not greater than zero so that NaN is refused too; comparing with <=
    // 0 would let it through.
    if (_settings.Width < 2 || _settings.Height < 2 || _settings.FrameRate <= 0 || !(_settings.Seconds > 0.0)) {
      Fail("size, frame rate and length must be positive");
    }
    AVFormatContext* output = nullptr;
    if (const int e = avformat_alloc_output_context2(&output, nullptr, nullptr, _path.c_str()); e < 0) {
      Fail("no container for this file name: " + Ffmpeg::ErrorText(e));
    }
    _output.reset(output);
    OpenPicture();
    if (_settings.Sound) OpenSound();
    // The file is created only after the encoders have opened, so a missing encoder leaves no
    // empty file behind. The header comes next because it needs both the streams and the open
    // file.
    if (!(output->oformat->flags & AVFMT_NOFILE)) {
      if (const int e = avio_open(&output->pb, _path.c_str(), AVIO_FLAG_WRITE); e < 0)
        Fail("cannot create it: " + Ffmpeg::ErrorText(e));
    }
    if (const int e = avformat_write_header(output, nullptr); e < 0)
      Fail("cannot write its header: " + Ffmpeg::ErrorText(e));
    const int pictures = static_cast<int>(std::lround(_settings.Seconds * _settings.FrameRate));
    const auto samples = static_cast<std::int64_t>(std::lround(_settings.Seconds * SoundRate));
    int picture = 0;
    std::int64_t sample = 0;
    while (picture < pictures || (_sound && sample < samples)) {
      // Takes the track that is behind in time, which keeps the two interleaved; on a tie the
      // picture goes first. With sound frames of 1024 samples at 30 pictures a second: picture 0,
      // sound at 0 and at 1024 (0.023 s, before picture 1 at 0.033 s), then picture 1, because
      // sample 2048 is already at 0.046 s.
      const bool soundFirst = _sound && sample < samples &&
                              (picture >= pictures || static_cast<double>(sample) / SoundRate <
                                                          static_cast<double>(picture) / _settings.FrameRate);
      if (soundFirst) {
        sample += EncodeSound(sample, samples);
      } else {
        EncodePicture(picture++);
      }
    }
    Flush(_picture.get(), _pictureStream);
    if (_sound) Flush(_sound.get(), _soundStream);
    if (const int e = av_write_trailer(output); e < 0) Fail("cannot finish it: " + Ffmpeg::ErrorText(e));
  }

 private:
  [[noreturn]] void Fail(const std::string& what) const {
    throw std::runtime_error(fmt::format("cannot write video \"{}\": {}", _path, what));
  }

  void OpenPicture() {
    const AVCodec* codec = avcodec_find_encoder_by_name("libx264");
    if (codec == nullptr) codec = avcodec_find_encoder(AV_CODEC_ID_MPEG4);
    if (codec == nullptr) Fail("libavcodec has neither an H.264 nor an MPEG-4 encoder");
    _picture.reset(avcodec_alloc_context3(codec));
    AVCodecContext& c = *_picture;
    c.width = _settings.Width;
    c.height = _settings.Height;
    // One tick per picture, so the picture's index serves directly as its timestamp.
    c.time_base = {1, _settings.FrameRate};
    c.framerate = {_settings.FrameRate, 1};
    c.pix_fmt = AV_PIX_FMT_YUV420P;
    c.gop_size = _settings.FrameRate;
    c.max_b_frames = 0;
    c.thread_count = 2;
    // preset and crf are options private to the H.264 encoder; the MPEG-4 fallback gets a fixed
    // bit rate and ignores Quality.
    if (codec->id == AV_CODEC_ID_H264) {
      av_opt_set(c.priv_data, "preset", "veryfast", 0);
      av_opt_set_int(c.priv_data, "crf", _settings.Quality, 0);
    } else {
      c.bit_rate = 400'000;
    }
    _pictureStream = OpenStream(c, codec);
    _frame.reset(av_frame_alloc());
    _frame->format = c.pix_fmt;
    _frame->width = c.width;
    _frame->height = c.height;
    if (av_frame_get_buffer(_frame.get(), 0) < 0) Fail("out of memory");
    _toYuv.reset(sws_getContext(c.width, c.height, AV_PIX_FMT_RGBA, c.width, c.height, AV_PIX_FMT_YUV420P, SWS_BILINEAR,
                                nullptr, nullptr, nullptr));
    // Spare bytes after the picture: the converter reads whole blocks of pixels.
    _rgba.resize(static_cast<std::size_t>(c.width) * c.height * 4 + 256);
    _packet.reset(av_packet_alloc());
  }

  void OpenSound() {
    const AVCodec* codec = avcodec_find_encoder(AV_CODEC_ID_AAC);
    if (codec == nullptr) Fail("libavcodec has no AAC encoder");
    _sound.reset(avcodec_alloc_context3(codec));
    AVCodecContext& c = *_sound;
    c.sample_fmt = AV_SAMPLE_FMT_FLTP;
    c.sample_rate = SoundRate;
    c.ch_layout = AV_CHANNEL_LAYOUT_MONO;
    c.bit_rate = 64'000;
    c.time_base = {1, SoundRate};
    _soundStream = OpenStream(c, codec);
    _soundFrame.reset(av_frame_alloc());
    _soundFrame->format = c.sample_fmt;
    _soundFrame->sample_rate = SoundRate;
    _soundFrame->nb_samples = c.frame_size > 0 ? c.frame_size : 1024;
    av_channel_layout_copy(&_soundFrame->ch_layout, &c.ch_layout);
    if (av_frame_get_buffer(_soundFrame.get(), 0) < 0) Fail("out of memory");
  }

  // Opens the encoder and adds its stream, which _output owns. The global header flag must be set
  // before avcodec_open2: the encoder then puts its setup data into the context, from where it is
  // copied to the stream for the container's header.
  AVStream* OpenStream(AVCodecContext& c, const AVCodec* codec) {
    if (_output->oformat->flags & AVFMT_GLOBALHEADER) c.flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
    if (const int e = avcodec_open2(&c, codec, nullptr); e < 0)
      Fail(fmt::format("cannot open {}: {}", codec->name, Ffmpeg::ErrorText(e)));
    AVStream* stream = avformat_new_stream(_output.get(), nullptr);
    if (stream == nullptr) Fail("out of memory");
    stream->time_base = c.time_base;
    avcodec_parameters_from_context(stream->codecpar, &c);
    return stream;
  }

  void EncodePicture(int index) {
    Paint(index);
    // The encoder may still hold a reference to the buffers sent last time; this gives the frame
    // its own before they are overwritten.
    if (av_frame_make_writable(_frame.get()) < 0) Fail("out of memory");
    const std::uint8_t* src[4] = {_rgba.data()};
    const int srcStride[4] = {_settings.Width * 4};
    sws_scale(_toYuv.get(), src, srcStride, 0, _settings.Height, _frame->data, _frame->linesize);
    _frame->pts = index;
    Send(_picture.get(), _frame.get(), _pictureStream);
  }

  void Paint(int index) {
    const int w = _settings.Width;
    const int h = _settings.Height;
    const double time = static_cast<double>(index) / _settings.FrameRate;
    // The cast drops the fraction: at 30 pictures a second, pictures 30 to 59 belong to segment 1.
    const auto segment = VideoClipWriter::SegmentColor(static_cast<int>(time));
    const int split = static_cast<int>(h * VideoClipWriter::SegmentShare);
    const std::array<std::array<std::uint8_t, 3>, 3> lanes = {{{70, 200, 90}, {240, 210, 60}, {230, 70, 70}}};
    const double bandPeriod = h / 4.0;
    const double offset = time * h / 2.0;  // bands move down by half a picture per second
    for (int y = 0; y < h; ++y) {
      const bool band = y >= split && std::fmod(y - offset + 4.0 * h, bandPeriod) < bandPeriod * 0.25;
      for (int x = 0; x < w; ++x) {
        std::uint8_t* p = &_rgba[(static_cast<std::size_t>(y) * w + x) * 4];
        std::array<std::uint8_t, 3> c = y < split ? segment : lanes[std::min(2, x * 3 / w)];
        if (band) {
          for (auto& v : c) v = static_cast<std::uint8_t>(v / 3);
        }
        p[0] = c[0];
        p[1] = c[1];
        p[2] = c[2];
        p[3] = 255;
      }
    }
  }

  // Encodes one full frame starting at sample `first` and returns its size, padding included,
  // which is what ends Run's loop. Three seconds are 132300 samples; in frames of 1024 the 130th
  // starts at 132096, holds 204 computed samples and ends in 820 zeros.
  int EncodeSound(std::int64_t first, std::int64_t total) {
    if (av_frame_make_writable(_soundFrame.get()) < 0) Fail("out of memory");
    const int count = static_cast<int>(std::min<std::int64_t>(_soundFrame->nb_samples, total - first));
    auto* out = reinterpret_cast<float*>(_soundFrame->data[0]);
    for (int i = 0; i < _soundFrame->nb_samples; ++i) {
      const std::int64_t n = first + i;
      if (i >= count) {
        out[i] = 0.0f;
        continue;
      }
      const int second = static_cast<int>(n / SoundRate);
      const double within = static_cast<double>(n % SoundRate) / SoundRate;
      const double pitch = 440.0 * std::pow(2.0, second / 4.0);
      // Ramps up and down over 0.05 s at the ends of each second: 0.025 s in, the factor is 0.5.
      // The tone is nearly silent where the pitch steps, which hides the break in the wave.
      const double envelope = std::min({1.0, within / 0.05, (1.0 - within) / 0.05});
      out[i] = static_cast<float>(0.3 * envelope * std::sin(2.0 * std::numbers::pi * pitch * n / SoundRate));
    }
    _soundFrame->pts = first;
    Send(_sound.get(), _soundFrame.get(), _soundStream);
    return _soundFrame->nb_samples;
  }

  void Flush(AVCodecContext* codec, AVStream* stream) { Send(codec, nullptr, stream); }

  // Sends one frame, or null to start draining, then collects packets until the encoder wants more
  // input (EAGAIN) or is finished (EOF). Emptying it each time keeps it ready for the next frame.
  void Send(AVCodecContext* codec, AVFrame* frame, AVStream* stream) {
    if (const int e = avcodec_send_frame(codec, frame); e < 0) Fail("cannot encode: " + Ffmpeg::ErrorText(e));
    for (;;) {
      const int e = avcodec_receive_packet(codec, _packet.get());
      if (e == AVERROR(EAGAIN) || e == AVERROR_EOF) return;
      if (e < 0) Fail("cannot encode: " + Ffmpeg::ErrorText(e));
      // avformat_write_header may have changed the stream's time base, so encoder ticks cannot be
      // used as they are.
      av_packet_rescale_ts(_packet.get(), codec->time_base, stream->time_base);
      _packet->stream_index = stream->index;
      // Takes over the packet's data and leaves the packet blank, so the next round can reuse it.
      if (const int w = av_interleaved_write_frame(_output.get(), _packet.get()); w < 0) {
        Fail("cannot write: " + Ffmpeg::ErrorText(w));
      }
    }
  }

  std::string _path;
  VideoClipSettings _settings;
  std::unique_ptr<AVFormatContext, OutputCloser> _output;
  std::unique_ptr<AVCodecContext, Ffmpeg::CodecCloser> _picture;
  std::unique_ptr<AVCodecContext, Ffmpeg::CodecCloser> _sound;
  AVStream* _pictureStream = nullptr;
  AVStream* _soundStream = nullptr;
  std::unique_ptr<AVFrame, Ffmpeg::FrameFreer> _frame;
  std::unique_ptr<AVFrame, Ffmpeg::FrameFreer> _soundFrame;
  std::unique_ptr<AVPacket, Ffmpeg::PacketFreer> _packet;
  std::unique_ptr<SwsContext, Ffmpeg::ScaleFreer> _toYuv;
  std::vector<std::uint8_t> _rgba;
};

}  // namespace

// The writer links FFmpeg itself (it is never part of the game); the helpers it shares with
// the decoder go through the libraries opened at run time, which are then the same ones.
void VideoClipWriter::Write(const std::string& path, const VideoClipSettings& settings) {
  std::string unavailable;
  if (Ffmpeg::Load(unavailable) == nullptr)
    throw std::runtime_error("cannot write video \"" + path + "\": " + unavailable);
  Ffmpeg::QuietLog();
  ClipEncoding(path, settings).Run();
}

}  // namespace Engine
