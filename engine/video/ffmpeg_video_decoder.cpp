// VideoDecoder over FFmpeg: one thread per video reads packets, decodes them, converts the
// pictures to RGBA (scaled to the target) and the sound to the back end's format, and hands
// both over through the queue. Errors end the thread with a message naming the file; so do
// missing FFmpeg libraries, which the first decoding thread opens. The file is opened here,
// checked as every asset is, and FFmpeg reads it through that descriptor: FFmpeg's own
// opening would block on a FIFO.
#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cmath>
#include <cstring>
#include <mutex>
#include <thread>

#include <fmt/format.h>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/channel_layout.h>
#include <libavutil/imgutils.h>
#include <libavutil/opt.h>
#include <libswresample/swresample.h>
#include <libswscale/swscale.h>
}

#include <unistd.h>

#include "engine/core/regular_file.h"
#include "engine/core/resources.h"
#include "engine/video/ffmpeg_support.h"
#include "engine/video/video_decoder.h"

namespace Engine {
namespace {

// Sound decoded ahead of what is heard; enough to ride over a picture that is slow to decode.
constexpr double SoundBufferSeconds = 1.0;

// The bytes FFmpeg reads from the file at a time.
constexpr int ReadBufferBytes = 64 << 10;

// With AVFMT_FLAG_CUSTOM_IO set, avformat_close_input leaves pb alone, which is why IoFreer has to
// release it separately.
struct FormatCloser {
  void operator()(AVFormatContext* c) const { Ffmpeg::Av().avformat_close_input(&c); }
};
// avio_context_free does not free the buffer, so that goes first, while the context can still tell
// where it is.
struct IoFreer {
  void operator()(AVIOContext* c) const {
    Ffmpeg::Av().av_freep(&c->buffer);  // FFmpeg may have replaced the buffer given
    Ffmpeg::Av().avio_context_free(&c);
  }
};
struct FileCloser {
  void operator()(const int* fd) const {
    ::close(*fd);
    delete fd;
  }
};

// A failure that ends the decoding; its message goes to the player's error report.
struct DecodeFailure {
  std::string message;
};

// Does the work of one decoding thread. OpenFile gives the object's address to FFmpeg for its
// callbacks, so it must not move while they are in use; Open keeps it on the heap. Run goes
// through the file until its end or until the queue is closed, and turns a DecodeFailure thrown by
// the methods below into one message on the queue.
class Decoding {
 public:
  Decoding(std::string path, VideoDecoderOptions options, VideoDecoder::ReadFunction read,
           std::shared_ptr<VideoFrameQueue> queue)
      : _path(std::move(path)), _options(std::move(options)), _read(std::move(read)), _queue(std::move(queue)) {}

  void Run() {
    try {
      std::string unavailable;
      if (Ffmpeg::Load(unavailable) == nullptr) throw DecodeFailure{std::move(unavailable)};
      Ffmpeg::QuietLog();
      Open();
      Decode();
    } catch (const DecodeFailure& failure) {
      _queue->Fail(fmt::format("cannot play \"{}\": {}", _path, failure.message));
    }
  }

 private:
  void OpenFile() {
    const RegularFile::Opened file = RegularFile::Open(_path, Resources::MaxFileBytes);
    switch (file.status) {
      case RegularFile::Status::Read:
        break;
      case RegularFile::Status::Missing:
        throw DecodeFailure{"no such file"};
      case RegularFile::Status::NotRegular:
        throw DecodeFailure{"not a regular file (" + file.reason + ")"};
      case RegularFile::Status::TooLarge:
        throw DecodeFailure{"too large (" + file.reason + ")"};
      case RegularFile::Status::Unreadable:
        throw DecodeFailure{"cannot be read (" + file.reason + ")"};
    }
    _file.reset(new int(file.fd));
    _fileSize = static_cast<std::int64_t>(file.size);
    auto* buffer = static_cast<unsigned char*>(_av.av_malloc(ReadBufferBytes));
    if (buffer == nullptr) throw DecodeFailure{"out of memory"};
    // The 0 makes the context read-only, hence no write callback. If creation fails nothing has
    // taken over the buffer, so it is freed by hand.
    _io.reset(_av.avio_alloc_context(buffer, ReadBufferBytes, 0, this, &ReadPacket, nullptr, &Seek));
    if (!_io) {
      _av.av_free(buffer);
      throw DecodeFailure{"out of memory"};
    }
  }

  // FFmpeg's read callback. An interrupted read is tried again unless the queue was closed
  // meanwhile. The end of the file is reported as AVERROR_EOF, because FFmpeg's callbacks must not
  // return 0 for it.
  static int ReadPacket(void* opaque, std::uint8_t* data, int size) {
    const Decoding& self = *static_cast<const Decoding*>(opaque);
    for (;;) {
      const ssize_t n = self._read ? self._read(*self._file, data, static_cast<std::size_t>(size))
                                   : ::read(*self._file, data, static_cast<std::size_t>(size));
      if (n < 0 && errno == EINTR && !self._queue->Closed()) continue;
      if (n < 0) return AVERROR(errno);
      return n == 0 ? AVERROR_EOF : static_cast<int>(n);
    }
  }

  // FFmpeg asks two things of this callback: with AVSEEK_SIZE the file's size, without moving, and
  // otherwise a move as lseek does it. AVSEEK_FORCE is stripped because lseek does not know that
  // flag.
  static std::int64_t Seek(void* opaque, std::int64_t offset, int whence) {
    const Decoding& self = *static_cast<const Decoding*>(opaque);
    if (whence & AVSEEK_SIZE) return self._fileSize;
    const off_t at = ::lseek(*self._file, static_cast<off_t>(offset), whence & ~AVSEEK_FORCE);
    return at < 0 ? AVERROR(errno) : static_cast<std::int64_t>(at);
  }

  void Open() {
    OpenFile();
    AVFormatContext* format = _av.avformat_alloc_context();
    if (format == nullptr) throw DecodeFailure{"out of memory"};
    // Lets closing the queue from another thread break off FFmpeg's waiting, while opening as well
    // as in later reads. It is set before avformat_open_input so that it covers the opening too.
    format->interrupt_callback = {&Interrupted, _queue.get()};
    format->pb = _io.get();
    format->flags |= AVFMT_FLAG_CUSTOM_IO;
    // On failure avformat_open_input frees the context itself, so _format takes it over only after
    // success; earlier ownership would free it twice.
    if (const int e = _av.avformat_open_input(&format, _path.c_str(), nullptr, nullptr); e < 0) {
      throw DecodeFailure{e == AVERROR(ENOENT)       ? "no such file"
                          : e == AVERROR_INVALIDDATA ? "not a video file, or a damaged one"
                                                     : Ffmpeg::ErrorText(e)};
    }
    _format.reset(format);
    if (const int e = _av.avformat_find_stream_info(format, nullptr); e < 0) {
      throw DecodeFailure{"cannot read its streams: " + Ffmpeg::ErrorText(e)};
    }
    _videoIndex = _av.av_find_best_stream(format, AVMEDIA_TYPE_VIDEO, -1, -1, nullptr, 0);
    if (_videoIndex < 0) throw DecodeFailure{"it has no picture track"};
    _video = OpenCodec(_videoIndex, "picture");
    if (_options.Sound) {
      // Passing the picture's index prefers a sound track of the same program. Without a sound
      // track _audio and _sound stay null and decoding goes on with pictures alone.
      _audioIndex = _av.av_find_best_stream(format, AVMEDIA_TYPE_AUDIO, -1, _videoIndex, nullptr, 0);
      if (_audioIndex >= 0) {
        _audio = OpenCodec(_audioIndex, "sound");
        const auto capacity = static_cast<std::size_t>(SoundBufferSeconds * _options.Sound->Frequency);
        _sound = std::make_shared<AudioStream>(*_options.Sound, capacity);
      }
    }
    _width = _options.Target ? _options.Target->Width : _video->width;
    _height = _options.Target ? _options.Target->Height : _video->height;
    if (_width <= 0 || _height <= 0) throw DecodeFailure{"its picture has no size"};
    const AVStream* stream = format->streams[_videoIndex];
    const AVRational rate = _av.av_guess_frame_rate(format, format->streams[_videoIndex], nullptr);
    _frameRate = rate.num > 0 && rate.den > 0 ? av_q2d(rate) : 30.0;
    _timeBase = av_q2d(stream->time_base);
    // A stream need not start at 0, so picture times are counted from its first timestamp. The
    // duration comes in microseconds: 2500000 becomes 2.5 s, and an unknown one becomes 0.
    _startPts = stream->start_time != AV_NOPTS_VALUE ? stream->start_time : 0;
    _duration = format->duration > 0 ? static_cast<double>(format->duration) / AV_TIME_BASE : 0.0;
    _frame.reset(_av.av_frame_alloc());
    _packet.reset(_av.av_packet_alloc());
    if (!_frame || !_packet) throw DecodeFailure{"out of memory"};
  }

  // Needs _format to be set. The stream's parameters go into the context before avcodec_open2,
  // since the decoder takes its setup data from there; `what` only names the track in messages.
  std::unique_ptr<AVCodecContext, Ffmpeg::CodecCloser> OpenCodec(int index, const char* what) {
    const AVCodecParameters* parameters = _format->streams[index]->codecpar;
    const AVCodec* codec = _av.avcodec_find_decoder(parameters->codec_id);
    if (codec == nullptr) {
      throw DecodeFailure{
          fmt::format("no decoder for its {} format ({})", what, _av.avcodec_get_name(parameters->codec_id))};
    }
    std::unique_ptr<AVCodecContext, Ffmpeg::CodecCloser> context(_av.avcodec_alloc_context3(codec));
    if (!context) throw DecodeFailure{"out of memory"};
    _av.avcodec_parameters_to_context(context.get(), parameters);
    // One core: the game's own frame must keep the rest of the machine.
    context->thread_count = 1;
    if (const int e = _av.avcodec_open2(context.get(), codec, nullptr); e < 0) {
      throw DecodeFailure{fmt::format("cannot open its {} decoder: {}", what, Ffmpeg::ErrorText(e))};
    }
    return context;
  }

  static int Interrupted(void* queue) { return static_cast<VideoFrameQueue*>(queue)->Closed() ? 1 : 0; }

  // Reads packets in file order and sends those of the two chosen streams to their decoders. At
  // the end of the file the decoders are drained, then the loop rewinds or stops. The queue is
  // checked after each packet, and once it is closed the method returns quietly instead of
  // failing.
  void Decode() {
    for (;;) {
      const int read = _av.av_read_frame(_format.get(), _packet.get());
      if (read == AVERROR_EOF) {
        Drain(_video.get(), true);
        if (_audio) Drain(_audio.get(), false);
        if (_queue->Closed()) return;
        // Also keeps a looping file without a decodable picture from being rewound forever.
        if (_pictures == 0) throw DecodeFailure{"no picture in it could be decoded"};
        if (!_queue->Looping()) break;
        Rewind();
        continue;
      }
      if (read < 0) {
        // Closing the queue interrupts the read, so an error is expected then and is not reported.
        if (_queue->Closed()) return;
        throw DecodeFailure{"cannot read it: " + Ffmpeg::ErrorText(read)};
      }
      const bool picture = _packet->stream_index == _videoIndex;
      const bool sound = _audio && _packet->stream_index == _audioIndex;
      if (picture || sound) {
        // A damaged packet costs its own frames only; what follows is still played.
        if (_av.avcodec_send_packet(picture ? _video.get() : _audio.get(), _packet.get()) == 0) {
          ReceiveFrames(picture ? _video.get() : _audio.get(), picture);
        }
      }
      _av.av_packet_unref(_packet.get());
      if (_queue->Closed()) return;
    }
    MarkReady();
    if (_sound) _sound->Finish();
    _queue->EndContent();
  }

  // A null packet makes the decoder give out the frames it still holds. Afterwards it takes no
  // more packets until avcodec_flush_buffers, which Rewind calls.
  void Drain(AVCodecContext* codec, bool picture) {
    _av.avcodec_send_packet(codec, nullptr);
    ReceiveFrames(codec, picture);
  }

  // Starts another pass whose times continue from the last one. With 90 pictures at 30 a second
  // the last is at 2.967 s, so the offset becomes 3.0 s. _lastPictureTime already includes the
  // offset, so the third pass starts at 6.0 s.
  void Rewind() {
    _loopOffset = _lastPictureTime + 1.0 / _frameRate;
    if (const int e = _av.av_seek_frame(_format.get(), _videoIndex, _startPts, AVSEEK_FLAG_BACKWARD); e < 0) {
      throw DecodeFailure{"cannot go back to its start to loop: " + Ffmpeg::ErrorText(e)};
    }
    _av.avcodec_flush_buffers(_video.get());
    if (_audio) _av.avcodec_flush_buffers(_audio.get());
  }

  // One packet may yield no frame or several. All are taken out before the next packet is sent, as
  // a decoder with frames left unread may refuse further input.
  void ReceiveFrames(AVCodecContext* codec, bool picture) {
    while (_av.avcodec_receive_frame(codec, _frame.get()) == 0) {
      if (picture) {
        HandPicture();
      } else {
        HandSound();
      }
      _av.av_frame_unref(_frame.get());
      if (_queue->Closed()) return;
    }
  }

  // Room in the queue is awaited before a buffer is taken and filled, so no conversion is done for
  // a picture that cannot be delivered. A picture without a timestamp is placed at the start of
  // the pass, and so is one stamped earlier than the stream's start.
  void HandPicture() {
    const std::int64_t pts =
        _frame->best_effort_timestamp != AV_NOPTS_VALUE ? _frame->best_effort_timestamp : _startPts;
    const double time = std::max(0.0, (pts - _startPts) * _timeBase) + _loopOffset;
    if (!_queue->WaitForRoom()) return;
    VideoFrame out{time, _queue->FreeBuffer(static_cast<std::size_t>(_width) * _height * 4)};
    Convert(out.Rgba);
    _lastPictureTime = time;
    ++_pictures;
    _queue->Push(std::move(out));
    // Comes after Push, so that a picture is already waiting when the video is announced as ready.
    MarkReady();
  }

  // The picture fills the target's height; its width is cut or padded evenly at the sides.
  // The converter writes whole blocks of pixels, past a row's end when the width is not a
  // multiple of its block: it writes into a padded buffer, from which the rows are copied.
  void Convert(std::vector<std::uint8_t>& rgba) {
    const int srcW = _frame->width;
    const int srcH = _frame->height;
    // For a 360x640 target, a 1920x1080 picture is scaled to 1138 pixels wide and loses 389 at the
    // left; a 480x1080 one is scaled to 284 and gets a 38 pixel bar at the left.
    const int scaledW =
        _options.Target ? std::max(1, static_cast<int>(std::lround(static_cast<double>(_height) * srcW / srcH))) : srcW;
    // The converter is reused from picture to picture and rebuilt when the source's size or pixel
    // format changes, which can happen in the middle of a stream.
    if (!_scale || srcW != _scaleSrcW || srcH != _scaleSrcH || _frame->format != _scaleSrcFormat) {
      _scale.reset(_av.sws_getContext(srcW, srcH, static_cast<AVPixelFormat>(_frame->format), scaledW, _height,
                                      AV_PIX_FMT_RGBA, SWS_BILINEAR, nullptr, nullptr, nullptr));
      if (!_scale) throw DecodeFailure{"cannot convert its pictures"};
      _scaleSrcW = srcW;
      _scaleSrcH = srcH;
      _scaleSrcFormat = _frame->format;
    }
    constexpr std::size_t Slack = 256;  // bytes: more than the widest block the converter writes
    // Rounded up to a multiple of 64: 1138 pixels take 4552 bytes, 4808 with the slack, which
    // gives 4864. The extra row allocated below leaves room after the last one.
    const std::size_t stride = (static_cast<std::size_t>(scaledW) * 4 + Slack + 63) / 64 * 64;
    _converted.resize(stride * (static_cast<std::size_t>(_height) + 1));
    std::uint8_t* dst[4] = {_converted.data()};
    const int dstStride[4] = {static_cast<int>(stride)};
    _av.sws_scale(_scale.get(), _frame->data, _frame->linesize, 0, srcH, dst, dstStride);
    const std::size_t row = static_cast<std::size_t>(_width) * 4;
    const int shown = std::min(scaledW, _width);
    const std::size_t from = static_cast<std::size_t>(std::max(0, (scaledW - _width) / 2)) * 4;
    const std::size_t to = static_cast<std::size_t>(std::max(0, (_width - scaledW) / 2)) * 4;
    // The copy below fills only the middle columns, so the bars have to be painted first.
    if (scaledW < _width) FillBlack(rgba);
    for (int y = 0; y < _height; ++y) {
      std::memcpy(&rgba[row * y + to], &_converted[stride * y + from], static_cast<std::size_t>(shown) * 4);
    }
  }

  static void FillBlack(std::vector<std::uint8_t>& rgba) {
    for (std::size_t i = 0; i < rgba.size(); i += 4) {
      rgba[i] = rgba[i + 1] = rgba[i + 2] = 0;
      rgba[i + 3] = 255;
    }
  }

  void HandSound() {
    if (!_resample) OpenResampler();
    // An upper bound that includes samples held back in the resampler; swr_convert then returns
    // how many it really wrote.
    const int capacity = _av.swr_get_out_samples(_resample.get(), _frame->nb_samples);
    if (capacity <= 0) return;
    const int channels = _options.Sound->Channels;
    _samples.resize(static_cast<std::size_t>(capacity) * channels);
    std::uint8_t* out[1] = {reinterpret_cast<std::uint8_t*>(_samples.data())};
    const int frames = _av.swr_convert(_resample.get(), out, capacity,
                                       const_cast<const std::uint8_t**>(_frame->extended_data), _frame->nb_samples);
    if (frames <= 0) return;
    std::size_t written = 0;
    // Write may take only part of the samples, and the rest is offered again after 5 ms. Pictures
    // are decoded on this same thread, so a full sound buffer holds them back as well.
    while (written < static_cast<std::size_t>(frames)) {
      written += _sound->Write(&_samples[written * channels], frames - written);
      if (written < static_cast<std::size_t>(frames)) {
        // Full: the sound is heard at its own pace, so look again shortly.
        if (_queue->Closed()) return;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
      }
    }
  }

  void OpenResampler() {
    const AudioFormat& format = *_options.Sound;
    AVChannelLayout outLayout;
    _av.av_channel_layout_default(&outLayout, format.Channels);
    SwrContext* resample = nullptr;
    const int e = _av.swr_alloc_set_opts2(&resample, &outLayout, AV_SAMPLE_FMT_S16, format.Frequency,
                                          &_audio->ch_layout, _audio->sample_fmt, _audio->sample_rate, 0, nullptr);
    _av.av_channel_layout_uninit(&outLayout);
    // Taken over before the check, so that a context failing in swr_init is freed when the
    // exception leaves.
    _resample.reset(resample);
    if (e < 0 || _av.swr_init(resample) < 0) throw DecodeFailure{"cannot convert its sound"};
  }

  // Called after every picture pushed but acts only once, since size, rate, duration and sound
  // stream are announced a single time.
  void MarkReady() {
    if (_ready || _pictures == 0) return;
    _ready = true;
    _queue->SetReady({_width, _height, _frameRate, _duration, _sound != nullptr}, _sound);
  }

  const Ffmpeg::Library& _av = Ffmpeg::Av();
  std::string _path;
  VideoDecoderOptions _options;
  VideoDecoder::ReadFunction _read;
  std::shared_ptr<VideoFrameQueue> _queue;
  // Closed after the format that reads through them (members go in reverse order).
  std::unique_ptr<const int, FileCloser> _file;
  std::int64_t _fileSize = 0;
  std::unique_ptr<AVIOContext, IoFreer> _io;
  std::unique_ptr<AVFormatContext, FormatCloser> _format;
  std::unique_ptr<AVCodecContext, Ffmpeg::CodecCloser> _video;
  std::unique_ptr<AVCodecContext, Ffmpeg::CodecCloser> _audio;
  std::unique_ptr<AVFrame, Ffmpeg::FrameFreer> _frame;
  std::unique_ptr<AVPacket, Ffmpeg::PacketFreer> _packet;
  std::unique_ptr<SwsContext, Ffmpeg::ScaleFreer> _scale;
  std::unique_ptr<SwrContext, Ffmpeg::ResampleFreer> _resample;
  std::shared_ptr<AudioStream> _sound;
  std::vector<std::uint8_t> _converted;
  std::vector<std::int16_t> _samples;
  int _videoIndex = -1;
  int _audioIndex = -1;
  int _width = 0;
  int _height = 0;
  int _scaleSrcW = 0;
  int _scaleSrcH = 0;
  int _scaleSrcFormat = -1;
  double _frameRate = 30.0;
  // Seconds per timestamp tick: at 1/15360, a timestamp of 7680 means 0.5 s.
  double _timeBase = 0.0;
  std::int64_t _startPts = 0;
  double _duration = 0.0;
  double _loopOffset = 0.0;
  double _lastPictureTime = 0.0;
  std::int64_t _pictures = 0;
  bool _ready = false;
};

}  // namespace

bool VideoDecoder::Available() { return true; }

std::unique_ptr<VideoDecoder> VideoDecoder::Open(std::string path, VideoDecoderOptions options, ReadFunction read) {
  std::unique_ptr<VideoDecoder> decoder(new VideoDecoder(path, options.Loop));
  decoder->_thread = std::thread(
      [decoding = std::make_unique<Decoding>(std::move(path), std::move(options), std::move(read), decoder->_queue),
       queue = decoder->_queue]() mutable {
        decoding->Run();
        decoding.reset();  // the file and FFmpeg's objects are let go before the thread counts as finished
        // Has to be the last step: the destructor waits for this signal before it joins the
        // thread.
        queue->Finish();
      });
  return decoder;
}

}  // namespace Engine
