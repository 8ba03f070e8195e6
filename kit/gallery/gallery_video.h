// The kit gallery's video: plays the demo clip into a raw image through VideoPlay, once, with
// tap-to-skip; when it has ended or was skipped, the next tap plays it again. The caption says
// what a tap does, or the player's error, which also goes to the log (a build without video
// says so and the gallery goes on).
//
// Template fields of "GalleryVideo": "_screen" (required, {"ref": ...} to the RawImage),
// "_caption" (a Text), "_file" ["Videos/KitDemo.mp4"] (under the assets folder).
#pragma once

#include <cstdint>
#include <string>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/ui/raw_image.h"
#include "engine/ui/text.h"
#include "kit/video/video_play.h"

namespace Pavobox::Gallery {

class GalleryVideo final : public Engine::Component {
 public:
  static constexpr int Width = 360;  // the streamed texture: the clip's own size
  static constexpr int Height = 640;

  VideoPlayers::VideoPlay* Video() const { return _video; }
  const std::string& Caption() const { return _captionText; }

  void ReadFields(Engine::FieldReader& reader) override;

 protected:
  void Start() override;
  void Update() override;
  void OnDestroy() override;

 private:
  void PlayOnce();
  void SetCaption(std::string text);

  Engine::Ref<Engine::RawImage> _screen;
  Engine::Ref<Engine::Text> _caption;
  std::string _file = "Videos/KitDemo.mp4";
  VideoPlayers::VideoPlay* _video = nullptr;
  Engine::Ref<VideoPlayers::VideoPlay> _videoRef;
  std::string _captionText;
  // The frame the video stopped in: the tap that skipped it does not also restart it.
  std::int64_t _stoppedFrame = -1;
};

}  // namespace Pavobox::Gallery
