/*
 * Drives one video from the main thread: Prepare opens a decoder, and Update polls its queue until
 * it is ready or has failed, then advances the clock and shows the picture that is due. Sound runs
 * beside it and sets the clock while it is heard. Failure, the end, a stop and a change of file
 * all go through Release, which brings the player back to its unprepared state.
 */
#include "engine/video/video_player.h"

#include <cmath>

#include "engine/audio/audio_system.h"
#include "engine/core/time.h"

namespace Engine {

void VideoPlayer::SetUrl(std::string url) {
  if (url == _url) return;
  Release();
  _url = std::move(url);
}

void VideoPlayer::SetLooping(bool loop) {
  _loop = loop;
  if (_decoder) _decoder->Frames().SetLooping(loop);
}

void VideoPlayer::SetPlaybackSpeed(float speed) {
  _speed = std::isnan(speed) || speed < 0.0f ? 0.0f : speed;
  if (!_playing) return;
  if (_speed == 1.0f) {
    StartSound();
  } else {
    StopSound();
  }
}

void VideoPlayer::SetTargetTexture(std::shared_ptr<Texture> texture) {
  _target = std::move(texture);
  if (_target) _texture = _target;
}

void VideoPlayer::Prepare() {
  if (_decoder && _decoder->Path() == _url) return;
  Release();
  VideoDecoderOptions options;
  options.Loop = _loop;
  if (SoundOutput() != nullptr) options.Sound = AudioSystem::Current().Backend().OutputFormat();
  if (_target) options.Target = VideoSize{_target->Width(), _target->Height()};
  _decoder = VideoDecoder::Open(_url, options);
  _time = 0.0;
  _framesShown = 0;
  _pictureTime = 0.0;
}

void VideoPlayer::Play() {
  if (_playing) return;
  if (!_decoder) Prepare();
  // Kept as a wish until the decoder is ready; BecomeReady then acts on it.
  _playRequested = true;
  if (_prepared) StartPlayback();
}

void VideoPlayer::Pause() {
  _playRequested = false;
  if (!_playing) return;
  _playing = false;
  StopSound();
}

void VideoPlayer::Stop() { Release(); }

void VideoPlayer::Update() {
  if (!_decoder) return;
  VideoFrameQueue& frames = _decoder->Frames();
  const VideoFrameQueue::Status status = frames.GetStatus();
  if (status == VideoFrameQueue::Status::Opening) return;
  if (status == VideoFrameQueue::Status::Failed) {
    // The message is copied and the player released before the event, so a listener finds a
    // stopped player and can start another video without it being torn down afterwards.
    const std::string error = frames.Error();
    Release();
    ErrorReceived.Invoke(error);
    return;
  }
  if (!_prepared) {
    BecomeReady();
    return;
  }
  if (!_playing) return;
  AdvanceClock();
  ShowDueFrame();
  if (_decoder->Frames().Ended()) {
    Release();
    EndReached.Invoke();
  }
}

void VideoPlayer::BecomeReady() {
  _prepared = true;
  const VideoInfo info = _decoder->Frames().Info();
  _sound = _decoder->Frames().Sound();
  if (_target) {
    _texture = _target;
  } else if (!_texture || _texture->Width() != info.Width || _texture->Height() != info.Height) {
    _texture = Texture::CreateStreamed(info.Width, info.Height, _url);
  }
  ShowDueFrame();  // the first picture shows as soon as the video is prepared
  PrepareCompleted.Invoke();
  // A listener of PrepareCompleted may have stopped the player or started it already, so both are
  // checked again.
  if (_decoder && _playRequested && !_playing) StartPlayback();
}

void VideoPlayer::StartPlayback() {
  _playing = true;
  _playRequested = false;
  StartSound();
  if (!_started) {
    _started = true;
    Started.Invoke();
  }
}

void VideoPlayer::StartSound() {
  AudioSource* output = SoundOutput();
  // Callers need not check anything first: a repeated call, a speed other than 1, a missing track
  // or output, or an inactive component leaves things as they are.
  if (_soundOn || !_sound || _speed != 1.0f || output == nullptr || !IsActiveAndEnabled()) return;
  output->PlayStream(_sound);
  _soundOn = true;
}

void VideoPlayer::StopSound() {
  if (!_soundOn) return;
  _soundOn = false;
  if (AudioSource* output = SoundOutput()) output->Stop();
}

void VideoPlayer::AdvanceClock() {
  // At speed 2, a frame of 1/60 s moves the clock by 1/30 s and drops about 1600 frames of unheard
  // 48000 Hz sound.
  const double step = static_cast<double>(Engine::Time::UnscaledDeltaTime()) * _speed;
  if (_soundOn && !_sound->Starved() && !_sound->Drained()) {
    _time = _sound->PlayedSeconds();
    return;
  }
  _time += step;
  // Sound nobody hears is dropped at the picture's pace, so it never holds the decoder up.
  if (_sound && !_soundOn) _sound->Read(nullptr, static_cast<std::size_t>(step * _sound->Format().Frequency));
}

void VideoPlayer::ShowDueFrame() {
  std::optional<VideoFrame> frame = _decoder->Frames().TakeFrame(_time);
  if (!frame) return;
  if (frame->Rgba.size() != _texture->Pixels().size() || !_texture->Streamed()) {
    _decoder->Frames().Recycle(std::move(frame->Rgba));  // the target changed under the video
    return;
  }
  // The pixel buffers are exchanged rather than copied: the one the texture gives back goes to the
  // pool for a later picture.
  _decoder->Frames().Recycle(_texture->ReplacePixels(std::move(frame->Rgba)));
  ++_framesShown;
  _pictureTime = frame->Time;
}

AudioSource* VideoPlayer::SoundOutput() const { return _audioOutput.Get(); }

void VideoPlayer::OnEnable() {
  if (_playing) StartSound();
}

void VideoPlayer::OnDisable() { StopSound(); }

void VideoPlayer::OnDestroy() { Release(); }

// The texture, the count of pictures shown and the last picture's time are left alone, so they can
// still be read after the end. Prepare resets the two numbers.
void VideoPlayer::Release() {
  StopSound();
  _decoder.reset();
  _sound.reset();
  _prepared = false;
  _playing = false;
  _playRequested = false;
  _started = false;
  _time = 0.0;
}

}  // namespace Engine
