// The primary pointer: the first finger, or the left mouse button. Positions are pixels from
// the bottom-left corner of the picture. Sources feed one sample per frame: the window's
// events, or a script for tests and the autoplay bot; both go through the same edge logic.
#pragma once

#include <deque>

#include "math/vec.h"

namespace Engine {

struct PointerSample {
  bool pressed = false;
  Vec2 position{0.0f};
  // Went down and up again within the frame: reported as both down and up.
  bool tapped = false;
};

class IPointerSource {
 public:
  virtual ~IPointerSource() = default;
  // The pointer's state for the frame that begins now.
  virtual PointerSample Poll() = 0;
  virtual Vec2 ScreenSize() const = 0;
};

// Replays queued samples, one per frame; when the queue runs dry the pointer stays up
// where it was last.
class ScriptedPointer final : public IPointerSource {
 public:
  explicit ScriptedPointer(Vec2 screenSize = {1080.0f, 1920.0f}) : _screenSize(screenSize) {}

  void Press(Vec2 position, int frames = 1) { Queue({true, position}, frames); }
  void Release(Vec2 position, int frames = 1) { Queue({false, position}, frames); }
  // Press, move evenly to the end over the frames, release there.
  void Swipe(Vec2 from, Vec2 to, int frames);
  bool Idle() const { return _queue.empty(); }

  PointerSample Poll() override;
  Vec2 ScreenSize() const override { return _screenSize; }
  void SetScreenSize(Vec2 size) { _screenSize = size; }

 private:
  void Queue(PointerSample sample, int frames);
  std::deque<PointerSample> _queue;
  PointerSample _last;
  Vec2 _screenSize;
};

// Edge-detected pointer state of the current frame.
class PointerInput {
 public:
  void BeginFrame(IPointerSource* source);

  bool Down() const { return _down; }
  bool Held() const { return _held; }
  bool Up() const { return _up; }
  Vec2 Position() const { return _position; }
  Vec2 ScreenSize() const { return _screenSize; }

 private:
  bool _down = false;
  bool _held = false;
  bool _up = false;
  Vec2 _position{0.0f};
  Vec2 _screenSize{1080.0f, 1920.0f};
};

// The current runtime's pointer, for game code.
class Input {
 public:
  static bool GetPointerDown();
  static bool GetPointer();
  static bool GetPointerUp();
  static Vec2 PointerPosition();
  static Vec2 ScreenSize();
};

}  // namespace Engine
