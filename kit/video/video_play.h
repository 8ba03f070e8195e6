// Pavobox video player: the engine's VideoPlayer wrapped in a small state machine with four
// callbacks. Create makes a scene object "Movie_" carrying the video player, an audio source
// for its sound track and this component; a video plays from a file path at once (Play) or
// after an explicit preload (Preload, then PlayPrepared), with pause, resume, stop, a playback
// speed and, when asked, skipping by a tap. Pictures go into the texture given to Create
// (shown by a raw image), the height filled and the width kept in proportion.
//
// Misuse is reported through OnErrorReceived ("not Prepared", "already Prepared", "already
// playing") and otherwise ignored. The video player's own errors (a missing, truncated or
// non-video file) reach the same callback with a message naming the file; the playback has
// then ended, so the state becomes STOPED (without OnEnd: the content did not end) and the
// player can be used again. A looping video never ends by itself. Preparation completing
// while a video started with Play is playing or paused keeps that state.
// Depends on engine/video, engine/audio, engine/input.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "engine/audio/audio_source.h"
#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/scene_object.h"
#include "engine/render/camera.h"
#include "engine/render/texture.h"
#include "engine/video/video_player.h"

namespace Pavobox::VideoPlayers {

class VideoPlay final : public Engine::Component {
 public:
  enum class STATE : std::int32_t { STOPED = 0, LOADING = 1, LOADED = 2, PLAYING = 3, PAUSED = 4 };

  static constexpr const char* MOIVE_OBJECT_NAME = "Movie_";

  std::function<void(const std::string&)> OnErrorReceived;
  std::function<void()> OnPrepareCompleted;
  std::function<void()> OnStarted;
  std::function<void()> OnEnd;

  // A new "Movie_" object with its video player showing into `renderTexture` (a streamed
  // texture; none lets the player make one of the video's size). The camera is not used.
  static VideoPlay& Create(std::shared_ptr<Engine::Texture> renderTexture, const Engine::Camera* camera);

  STATE State() const { return _state; }
  bool isLoading() const { return _state == STATE::LOADING; }
  bool isLoaded() const { return _state == STATE::LOADED; }
  bool IsPlaying() const { return _state == STATE::PLAYING; }
  bool isStopped() const { return _state == STATE::STOPED; }
  bool IsPaused() const { return _state == STATE::PAUSED; }
  // The texture showing the video's current picture.
  std::shared_ptr<Engine::Texture> Texture() const;
  float PlaybackSpeed() const;
  void SetPlaybackSpeed(float speed);

  void Preload(const std::string& filePath);
  void PlayPrepared(bool loop, bool tapSkip);
  void Play(const std::string& filePath, bool loop, bool tapSkip);
  void Stop();
  void Pause();
  void Resume();
  // Enables or disables the video player (this component's own flag is Component::SetEnabled).
  void SetEnabled(bool enabled);
  // Drops the callbacks and destroys the "Movie_" object with this component.
  void Dispose();

  Engine::VideoPlayer& Player() const { return *_videoPlayer; }

 protected:
  void Awake() override;
  void Update() override;

 private:
  void ReportError(const std::string& message) const;
  void ErrorReceived(const std::string& message);
  void PrepareCompleted();
  void PlayStart();
  void PlayEnd();
  void StartPlayback(bool loop, bool tapSkip);

  STATE _state = STATE::STOPED;
  Engine::Ref<Engine::SceneObject> _movieObject;
  Engine::Ref<Engine::VideoPlayer> _videoPlayer;
  Engine::Ref<Engine::AudioSource> _audioSource;
  bool _tapSkip = false;
  // The frame playback was asked for: the release of the tap that asked is not a skip.
  std::int64_t _playFrame = -1;
  int _errorListener = 0;
  int _preparedListener = 0;
  int _startedListener = 0;
  int _endListener = 0;
};

}  // namespace Pavobox::VideoPlayers
