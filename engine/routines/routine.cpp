/*
 * Moves control between nested coroutines and records what a routine waits for. A child shares its
 * top-level routine's state, whose leaf names the innermost frame to resume.
 */
#include "engine/routines/routine.h"

#include "engine/core/time.h"

namespace Engine {

bool RoutineHandle::IsRunning() const {
  auto s = _state.lock();
  return s && !s->done && !s->stopped;
}

void RoutineHandle::Stop() const {
  if (auto s = _state.lock()) s->stopped = true;
}

Routine& Routine::operator=(Routine&& other) noexcept {
  if (this != &other) {
    if (_handle) _handle.destroy();
    _handle = std::exchange(other._handle, {});
  }
  return *this;
}

Routine::~Routine() {
  if (_handle) _handle.destroy();
}

// A finished child makes its parent the leaf and resumes it directly. A top-level routine records
// its end and any exception, then returns control to its resumer.
std::coroutine_handle<> Routine::FinalAwaiter::await_suspend(Handle h) noexcept {
  promise_type& p = h.promise();
  if (p.parent) {
    p.state->leaf = p.parent;
    return p.parent;
  }
  if (p.state) {
    p.state->done = true;
    p.state->error = p.error;
  }
  return std::noop_coroutine();
}

std::coroutine_handle<> Routine::ChildAwaiter::await_suspend(Handle parent) noexcept {
  promise_type& childPromise = child.promise();
  childPromise.parent = parent;
  childPromise.state = parent.promise().state;
  childPromise.state->leaf = child;
  return child;
}

void Routine::ChildAwaiter::await_resume() {
  // An exception that ended the child continues in the parent, at its co_await.
  if (child && child.promise().error) std::rethrow_exception(child.promise().error);
}

Routine::ChildAwaiter::~ChildAwaiter() {
  if (child) child.destroy();
}

void Routine::WaitAwaiter::await_suspend(Handle h) noexcept {
  RoutineWait& wait = h.promise().state->wait;
  wait.kind = kind;
  wait.suspendedFrame = Time::FrameCount();
  wait.resumeAt = Time::Now() + seconds;
  wait.other = other;
}

RoutineState::~RoutineState() {
  if (root) root.destroy();
}

}  // namespace Engine
