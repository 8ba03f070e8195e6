/*
 * Drives an engine video player through a state machine and passes the player's events on as
 * callbacks. Awake builds the player and its audio source and subscribes to four events; the
 * public calls change the state and command the player, and the event handlers bring the state up
 * to date when the player reports back. The state is set before a command or callback that may
 * lead back into this class, so re-entrant calls see the new state.
 */
#include "kit/video/video_play.h"

#include "engine/core/component_registry.h"
#include "engine/core/time.h"
#include "engine/core/world.h"
#include "engine/input/pointer_input.h"

namespace Pavobox::VideoPlayers {

REGISTER_COMPONENT(VideoPlay, "VideoPlay");

// AddComponent runs Awake before it returns, which is why the player can be used on the next line.
// The world owns the object, so the returned reference is valid only until Dispose.
VideoPlay& VideoPlay::Create(std::shared_ptr<Engine::Texture> renderTexture, const Engine::Camera*) {
  Engine::SceneObject& object = Engine::World::Create(MOIVE_OBJECT_NAME);
  VideoPlay& play = object.AddComponent<VideoPlay>();
  play._videoPlayer->SetTargetTexture(std::move(renderTexture));
  return play;
}

void VideoPlay::Awake() {
  Engine::SceneObject& object = Owner();
  _movieObject = Engine::Ref<Engine::SceneObject>(&object);
  // Neither plays by itself: the engine's sources and video players have no play-on-awake.
  Engine::AudioSource& audio = object.AddComponent<Engine::AudioSource>();
  Engine::VideoPlayer& video = object.AddComponent<Engine::VideoPlayer>();
  video.SetAudioOutput(&audio);
  _audioSource = Engine::Ref<Engine::AudioSource>(&audio);
  _videoPlayer = Engine::Ref<Engine::VideoPlayer>(&video);
  // The listeners capture this component, so their ids are kept for Dispose to remove them.
  _errorListener = video.ErrorReceived.AddListener([this](const std::string& e) { ErrorReceived(e); });
  _preparedListener = video.PrepareCompleted.AddListener([this] { PrepareCompleted(); });
  _startedListener = video.Started.AddListener([this] { PlayStart(); });
  _endListener = video.EndReached.AddListener([this] { PlayEnd(); });
}

std::shared_ptr<Engine::Texture> VideoPlay::Texture() const {
  return _videoPlayer ? _videoPlayer->GetTexture() : nullptr;
}

float VideoPlay::PlaybackSpeed() const { return _videoPlayer ? _videoPlayer->PlaybackSpeed() : 0.0f; }

void VideoPlay::SetPlaybackSpeed(float speed) {
  if (_videoPlayer) _videoPlayer->SetPlaybackSpeed(speed);
}

// Stops the engine's player directly and not through Stop(), so replacing a running video does not
// call OnEnd.
void VideoPlay::Preload(const std::string& filePath) {
  // From any state: what plays stops, so the preparation always completes anew.
  _videoPlayer->Stop();
  _state = STATE::LOADING;
  _videoPlayer->SetUrl(filePath);
  _videoPlayer->Prepare();
}

void VideoPlay::PlayPrepared(bool loop, bool tapSkip) {
  // STOPED is accepted as well, so a video that has ended can be played again without another
  // preload.
  if (_state != STATE::LOADED && _state != STATE::STOPED) {
    ReportError("not Prepared");
    return;
  }
  StartPlayback(loop, tapSkip);
}

void VideoPlay::Play(const std::string& filePath, bool loop, bool tapSkip) {
  // Only STOPED gets past these two checks; a preloaded video has to be started with PlayPrepared.
  if (_state == STATE::LOADING || _state == STATE::LOADED) {
    ReportError("already Prepared");
    return;
  }
  if (_state == STATE::PLAYING || _state == STATE::PAUSED) {
    ReportError("already playing");
    return;
  }
  _videoPlayer->SetUrl(filePath);
  StartPlayback(loop, tapSkip);
}

void VideoPlay::StartPlayback(bool loop, bool tapSkip) {
  _tapSkip = tapSkip;
  _videoPlayer->SetLooping(loop);
  _state = STATE::PLAYING;
  _playFrame = Engine::Time::FrameCount();
  _videoPlayer->Play();
}

// OnEnd runs once per stop: a second call finds STOPED and returns. The state changes before the
// callback, so a handler may start the next video with Play.
void VideoPlay::Stop() {
  // A video still being prepared for Play counts as playing: it would start after the stop.
  if (_videoPlayer->IsPlaying() || _state == STATE::PLAYING || _state == STATE::PAUSED) _videoPlayer->Stop();
  if (_state == STATE::STOPED) return;
  _state = STATE::STOPED;
  if (OnEnd) OnEnd();
}

void VideoPlay::Pause() {
  if (_state != STATE::PLAYING) return;
  _state = STATE::PAUSED;
  _videoPlayer->Pause();
}

void VideoPlay::Resume() {
  if (_state != STATE::PAUSED) return;
  _state = STATE::PLAYING;
  _videoPlayer->Play();
}

void VideoPlay::SetEnabled(bool enabled) { _videoPlayer->Component::SetEnabled(enabled); }

// Listeners go first so that no event reaches this component while it is being torn down.
// Destroying the object takes this component with it, so the caller must not use it afterwards.
void VideoPlay::Dispose() {
  if (_videoPlayer) {
    _videoPlayer->ErrorReceived.RemoveListener(_errorListener);
    _videoPlayer->PrepareCompleted.RemoveListener(_preparedListener);
    _videoPlayer->Started.RemoveListener(_startedListener);
    _videoPlayer->EndReached.RemoveListener(_endListener);
  }
  OnErrorReceived = nullptr;
  OnPrepareCompleted = nullptr;
  OnStarted = nullptr;
  OnEnd = nullptr;
  if (Engine::SceneObject* movie = _movieObject.Get()) Engine::World::Destroy(*movie);
}

void VideoPlay::Update() {
  // If a tap's release in frame 100 calls Play, the pointer still reads as released in that frame,
  // so skipping is possible from frame 101. A paused video is not skipped by a tap.
  if (_state == STATE::PLAYING && _tapSkip && Engine::Input::GetPointerUp() &&
      Engine::Time::FrameCount() != _playFrame) {
    Stop();
  }
}

void VideoPlay::ReportError(const std::string& message) const {
  if (OnErrorReceived) OnErrorReceived(message);
}

// The state is reset before reporting, so the error handler can call Play at once without getting
// "already playing".
void VideoPlay::ErrorReceived(const std::string& message) {
  _state = STATE::STOPED;
  ReportError(message);
}

// Play prepares the video too, so completion can arrive while PLAYING or PAUSED; switching to
// LOADED then would make Pause, Resume and the tap skip ignore a running video.
void VideoPlay::PrepareCompleted() {
  if (_state != STATE::PLAYING && _state != STATE::PAUSED) _state = STATE::LOADED;
  if (OnPrepareCompleted) OnPrepareCompleted();
}

void VideoPlay::PlayStart() {
  if (OnStarted) OnStarted();
}

void VideoPlay::PlayEnd() {
  // Stop has already called OnEnd when the state is STOPED, so an end event arriving after it is
  // dropped.
  if (_state == STATE::STOPED) return;
  _state = STATE::STOPED;
  if (OnEnd) OnEnd();
}

}  // namespace Pavobox::VideoPlayers
