// Step routines: C++20 coroutines owned by an object and resumed once per frame by the
// scheduler, after Update. A routine yields a wait and resumes after it:
//   co_await WaitSeconds{0.2f};   // game time; resumes on the first frame at or past it
//   co_await NextFrame{};         // the next frame
//   co_await OtherRoutine();      // runs a nested routine to its end
//   co_await handle;              // waits for an already running routine
// Every wait lasts at least until the next frame. A routine is stopped (its frame destroyed,
// never resumed again) when its owner is destroyed.
#pragma once

#include <cstdint>
#include <exception>
#include <memory>
#include <utility>

#include "engine/core/object.h"
#include "engine/routines/std_coroutine.h"

namespace Engine {

struct WaitSeconds {
  float seconds;
};
struct NextFrame {};

struct RoutineState;

// Refers to a started routine; reads as finished once it ended or was stopped.
class RoutineHandle {
 public:
  RoutineHandle() = default;
  explicit RoutineHandle(std::weak_ptr<RoutineState> state) : _state(std::move(state)) {}
  bool IsRunning() const;
  void Stop() const;
  std::weak_ptr<RoutineState> State() const { return _state; }

 private:
  std::weak_ptr<RoutineState> _state;
};

class Routine {
 public:
  struct promise_type;
  using Handle = std::coroutine_handle<promise_type>;

  struct FinalAwaiter {
    bool await_ready() noexcept { return false; }
    std::coroutine_handle<> await_suspend(Handle h) noexcept;
    void await_resume() noexcept {}
  };

  struct ChildAwaiter {
    Handle child;
    bool await_ready() noexcept { return false; }
    std::coroutine_handle<> await_suspend(Handle parent) noexcept;
    void await_resume();
    ~ChildAwaiter();
  };

  struct WaitAwaiter {
    enum class Kind { Seconds, Frame, Other } kind;
    double seconds = 0.0;
    std::weak_ptr<RoutineState> other;
    bool await_ready() noexcept { return false; }
    void await_suspend(Handle h) noexcept;
    void await_resume() noexcept {}
  };

  struct promise_type {
    RoutineState* state = nullptr;   // the top-level routine this frame belongs to
    std::coroutine_handle<> parent;  // set while running as a nested routine
    std::exception_ptr error;

    Routine get_return_object() { return Routine(Handle::from_promise(*this)); }
    std::suspend_always initial_suspend() noexcept { return {}; }
    FinalAwaiter final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception() { error = std::current_exception(); }

    WaitAwaiter await_transform(WaitSeconds w) { return {WaitAwaiter::Kind::Seconds, w.seconds, {}}; }
    WaitAwaiter await_transform(NextFrame) { return {WaitAwaiter::Kind::Frame, 0.0, {}}; }
    WaitAwaiter await_transform(const RoutineHandle& h) { return {WaitAwaiter::Kind::Other, 0.0, h.State()}; }
    ChildAwaiter await_transform(Routine&& child) { return {std::exchange(child._handle, {})}; }
  };

  Routine() = default;
  Routine(Routine&& other) noexcept : _handle(std::exchange(other._handle, {})) {}
  Routine& operator=(Routine&& other) noexcept;
  ~Routine();

  // Gives up ownership of the coroutine frame (to the scheduler).
  Handle Release() { return std::exchange(_handle, {}); }

 private:
  explicit Routine(Handle h) : _handle(h) {}
  Handle _handle;
};

// What a suspended routine is waiting for.
struct RoutineWait {
  Routine::WaitAwaiter::Kind kind = Routine::WaitAwaiter::Kind::Frame;
  double resumeAt = 0.0;
  std::int64_t suspendedFrame = 0;
  std::weak_ptr<RoutineState> other;
};

struct RoutineState {
  Routine::Handle root;
  std::coroutine_handle<> leaf;  // the innermost running nested routine
  Ref<Object> owner;
  RoutineWait wait;
  bool done = false;
  bool stopped = false;
  std::exception_ptr error;
  ~RoutineState();
};

}  // namespace Engine
