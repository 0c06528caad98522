#include "engine/core/sequence.h"

#include <exception>

#include "engine/core/time.h"
#include "engine/core/world.h"

namespace dm {

std::coroutine_handle<> Sequence::promise_type::FinalAwaiter::await_suspend(
    std::coroutine_handle<promise_type> h) noexcept {
  promise_type& p = h.promise();
  if (p.parent) {
    // An inner sequence ended: the outer one goes on at once.
    if (p.run) p.run->current = p.parent;
    return p.parent;
  }
  return std::noop_coroutine();
}

void Sequence::promise_type::unhandled_exception() {
  // The error ends the whole sequence; World::Resume reports it.
  throw;
}

std::coroutine_handle<> Sequence::await_suspend(Handle outer) noexcept {
  promise_type& inner = handle_.promise();
  inner.run = outer.promise().run;
  inner.parent = outer;
  if (inner.run) inner.run->current = handle_;
  return handle_;  // the inner sequence's first step runs now
}

namespace detail {
void SetWait(SequenceRun* run, WaitKind kind, double seconds, std::function<bool()> condition) {
  if (!run) return;
  run->wait = kind;
  run->condition = std::move(condition);
  const int64_t frame = Time::FrameCount();
  switch (kind) {
    case WaitKind::ScaledSeconds:
      run->wakeAt = Time::CurrentTime() + seconds;
      break;
    case WaitKind::RealSeconds:
      run->wakeAt = Time::RealtimeSinceStartup() + seconds;
      break;
    default:
      run->wakeAt = 0.0;
      break;
  }
  // Every wait but the end-of-frame one lasts at least into the next frame.
  run->readyFrame = kind == WaitKind::EndOfFrame ? frame : frame + 1;
}
}  // namespace detail

}  // namespace dm
