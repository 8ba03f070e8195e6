// The primary pointer: the first finger, or the left mouse button. Positions are pixels from
// the bottom-left corner of the picture. Sources feed one sample per frame: the window's
// events, or a script for tests and the autoplay bot; both go through the same edge logic.
// Gestures the game makes itself (desktop key shortcuts, the autoplay bot) are queued on
// the input's own script (Input::Gestures), which stands in for the source while it plays,
// so they reach the game exactly as a finger would. The source also reports the keys that
// went down in the frame; the game turns them into pointer gestures, never into actions.
// A key handler (SetKeyHandler) queues its gestures before the frame's pointer is chosen,
// so a key's gesture plays from the frame the key went down; gestures queue behind those
// still playing, none is dropped.
// The mouse wheel's turn in the frame comes with the pointer's position, for the interface
// to scroll what lies under it.
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <optional>

#include "math/vec.h"

namespace Engine {

// The desktop keys the game answers.
enum class Key : std::uint32_t { Left, Right, A, D, Space, Enter, Escape, P };
constexpr std::uint32_t KeyBit(Key key) { return 1u << static_cast<std::uint32_t>(key); }

struct PointerSample {
  bool pressed = false;
  Vec2 position{0.0f};
  // Went down and up again within the frame: reported as both down and up.
  bool tapped = false;
  // KeyBit of every key that went down in the frame.
  std::uint32_t keysDown = 0;
  // A press that began in the frame and moved before it ended: where it went down.
  std::optional<Vec2> pressedAt = std::nullopt;
  // Wheel notches turned in the frame: positive away from the player (scrolling up).
  float wheel = 0.0f;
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
  // Press, move evenly to the end over the frames, release there. A swipe of one frame goes
  // down at from and reaches to within that frame, and is released in the next.
  void Swipe(Vec2 from, Vec2 to, int frames);
  // Down and up in one frame.
  void Tap(Vec2 at) { Queue({false, at, true}, 1); }
  // Keys going down in the next frame.
  void PressKeys(std::uint32_t keysDown) { _keys |= keysDown; }
  // Wheel notches turned in the next frame, where the pointer is.
  void TurnWheel(float notches) { _wheel += notches; }
  bool Idle() const { return _queue.empty(); }
  void Clear() { _queue.clear(); }

  PointerSample Poll() override;
  Vec2 ScreenSize() const override { return _screenSize; }
  void SetScreenSize(Vec2 size) { _screenSize = size; }

 private:
  void Queue(PointerSample sample, int frames);
  std::deque<PointerSample> _queue;
  PointerSample _last;
  Vec2 _screenSize;
  std::uint32_t _keys = 0;
  float _wheel = 0.0f;
};

// Edge-detected pointer state of the current frame.
class PointerInput {
 public:
  // Gets the keys that went down in a frame, before its pointer is chosen; the gestures it
  // queues play from that frame on.
  using KeyHandler = std::function<void(std::uint32_t keysDown, ScriptedPointer& gestures)>;

  void BeginFrame(IPointerSource* source);
  // One handler at a time, known by its owner; clearing with another owner does nothing.
  void SetKeyHandler(const void* owner, KeyHandler handler);
  void ClearKeyHandler(const void* owner);
  // Takes the source's screen size before its first frame, so that what is made until then
  // (the first scene's canvases) lays out on the real screen.
  void TakeScreenSize(const IPointerSource& source);

  bool Down() const { return _down; }
  bool Held() const { return _held; }
  bool Up() const { return _up; }
  Vec2 Position() const { return _position; }
  // Where the pointer went down, in a frame where it did (it may have moved since).
  Vec2 DownPosition() const { return _downPosition; }
  Vec2 ScreenSize() const { return _screenSize; }
  bool KeyDown(Key key) const { return (_keysDown & KeyBit(key)) != 0; }
  // Wheel notches turned this frame: positive away from the player (scrolling up).
  float Wheel() const { return _wheel; }
  // Gestures played instead of the source's samples while any is queued.
  ScriptedPointer& Gestures() { return _gestures; }

 private:
  bool _down = false;
  bool _held = false;
  bool _up = false;
  Vec2 _position{0.0f};
  Vec2 _downPosition{0.0f};
  Vec2 _screenSize{1080.0f, 1920.0f};
  std::uint32_t _keysDown = 0;
  float _wheel = 0.0f;
  ScriptedPointer _gestures;
  const void* _keyHandlerOwner = nullptr;
  KeyHandler _keyHandler;
};

// The current runtime's pointer, for game code.
class Input {
 public:
  static bool GetPointerDown();
  static bool GetPointer();
  static bool GetPointerUp();
  static Vec2 PointerPosition();
  // Where the pointer went down, in the frame it did.
  static Vec2 PointerDownPosition();
  static Vec2 ScreenSize();
  static bool GetKeyDown(Key key);
  static float WheelNotches();
  // Queues gestures that play through the pointer path, as a finger's would.
  static ScriptedPointer& Gestures();
  // The key handler of the current runtime's pointer (PointerInput::SetKeyHandler).
  static void SetKeyHandler(const void* owner, PointerInput::KeyHandler handler);
  // Nothing when no runtime runs any more.
  static void ClearKeyHandler(const void* owner);
};

}  // namespace Engine
