// The engine's video player component: plays a video file into a streamed texture and its
// sound through an AudioSource, with preparation, play, pause, stop, looping and a playback
// speed, and reports through four events. Decoding runs on the decoder's own thread; each
// Update only takes the picture that is due, so a slow file or disk never holds up a frame.
//
// Clock: while the sound is heard (speed 1, a sound track and an audio output), the picture
// follows the sound's position; otherwise, and whenever the sound runs dry, the unscaled frame
// time times the speed. At other speeds than 1 the sound is dropped, not heard.
// Events: PrepareCompleted when the first picture is decoded (after Prepare, or Play without
// it); Started when playback starts from the beginning; EndReached when a video that does not
// loop has shown its last picture; ErrorReceived with a message naming the file when it cannot
// be played, after which the player is stopped. A looping video never ends by itself.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "engine/audio/audio_source.h"
#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/render/texture.h"
#include "engine/ui/ui_event.h"
#include "engine/video/video_decoder.h"

namespace Engine {

class VideoPlayer final : public Component {
 public:
  UiEvent<const std::string&> ErrorReceived;
  UiEvent<> PrepareCompleted;
  UiEvent<> Started;
  UiEvent<> EndReached;

  const std::string& Url() const { return _url; }
  // Read by the next Prepare or Play; a different file stops the one playing.
  void SetUrl(std::string url);
  bool IsLooping() const { return _loop; }
  void SetLooping(bool loop);
  float PlaybackSpeed() const { return _speed; }
  // Negative and NaN speeds are taken as 0 (the picture holds).
  void SetPlaybackSpeed(float speed);
  // Where the pictures go: a streamed texture, scaled into with the height filled and the
  // width kept in proportion. Without one the player makes a texture of the video's size.
  void SetTargetTexture(std::shared_ptr<Texture> texture);
  // The texture showing the current picture: the target, or the player's own (none before the
  // first preparation of a video without a target).
  const std::shared_ptr<Texture>& GetTexture() const { return _texture; }
  void SetAudioOutput(AudioSource* source) { _audioOutput = Ref<AudioSource>(source); }

  // Starts opening the file on the decoding thread; does nothing while the same file is
  // prepared or being prepared.
  void Prepare();
  // Plays from the start, preparing first when needed, or goes on after Pause.
  void Play();
  void Pause();
  // Ends the playback and lets go of the file; the texture keeps the last picture.
  void Stop();
  bool IsPrepared() const { return _prepared; }
  bool IsPlaying() const { return _playing; }
  // Seconds into the playback, counted on across loops.
  double Time() const { return _time; }
  // Pictures shown since the last Prepare or Play from the start, and the time of the one
  // shown now.
  std::int64_t FramesShown() const { return _framesShown; }
  double PictureTime() const { return _pictureTime; }

 protected:
  void Update() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  void Release();
  void BecomeReady();
  void StartPlayback();
  void StartSound();
  void StopSound();
  void AdvanceClock();
  void ShowDueFrame();
  AudioSource* SoundOutput() const;

  std::string _url;
  bool _loop = false;
  float _speed = 1.0f;
  std::shared_ptr<Texture> _target;
  std::shared_ptr<Texture> _texture;
  Ref<AudioSource> _audioOutput;
  std::unique_ptr<VideoDecoder> _decoder;
  std::shared_ptr<AudioStream> _sound;
  bool _prepared = false;
  bool _playRequested = false;
  bool _playing = false;
  bool _started = false;
  bool _soundOn = false;
  double _time = 0.0;
  std::int64_t _framesShown = 0;
  double _pictureTime = 0.0;
};

}  // namespace Engine
