/*
 * Connects one VideoPlay to the image, the caption and the pointer. Start makes the player and its
 * texture, sets the handlers and begins the clip; the handlers record the frame in which it
 * stopped, and Update reads that frame to decide whether a tap may replay it.
 */
#include "kit/gallery/gallery_video.h"

#include "engine/core/assets.h"
#include "engine/core/component_registry.h"
#include "engine/core/field_reader.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/input/pointer_input.h"

namespace Pavobox::Gallery {

REGISTER_COMPONENT(GalleryVideo, "GalleryVideo");

void GalleryVideo::ReadFields(Engine::FieldReader& reader) {
  if (!reader.Read("_screen", _screen)) reader.Fail("_screen", "a RawImage to show the video is required");
  reader.Read("_caption", _caption);
  reader.Read("_file", _file);
}

void GalleryVideo::Start() {
  const auto texture = Engine::Texture::CreateStreamed(Width, Height, "gallery video");
  _video = &VideoPlayers::VideoPlay::Create(texture, nullptr);
  _videoRef = Engine::Ref<VideoPlayers::VideoPlay>(_video);
  if (Engine::RawImage* screen = _screen.Get()) screen->SetTexture(texture);
  // Both handlers are in place before PlayOnce, so an end or error raised during Play still
  // reaches them.
  _video->OnEnd = [this] {
    _stoppedFrame = Engine::Time::FrameCount();
    SetCaption("Finished. Tap to play it again.");
  };
  _video->OnErrorReceived = [this](const std::string& error) {
    Engine::Log::Warningf("gallery video: {}", error);
    _stoppedFrame = Engine::Time::FrameCount();
    SetCaption(error);
  };
  PlayOnce();
}

void GalleryVideo::Update() {
  // Tests _videoRef before using the raw pointer, which is not reset when the player goes.
  if (!_videoRef || !_video->isStopped() || Engine::Time::FrameCount() == _stoppedFrame) return;
  if (Engine::Input::GetPointerUp()) PlayOnce();
}

void GalleryVideo::OnDestroy() {
  if (_videoRef) _video->Dispose();
}

void GalleryVideo::PlayOnce() {
  SetCaption("Playing. Tap anywhere to skip.");
  _video->Play(Engine::Assets::FileOf(_file).string(), false, true);
}

void GalleryVideo::SetCaption(std::string text) {
  // Copied before the move below, and kept even when no Text is linked.
  _captionText = text;
  if (Engine::Text* caption = _caption.Get()) caption->SetText(std::move(text));
}

}  // namespace Pavobox::Gallery
