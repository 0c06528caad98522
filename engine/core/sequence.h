#pragma once
// Timed sequences: C++20 coroutines owned by a component and resumed by the
// frame loop. A sequence is a function returning `Sequence` that uses
// co_await on one of the waits below; it is started by name with
// Component::StartSequence, runs its first step at once, and ends when it
// returns, when it is stopped by name, or when its component is disabled or
// destroyed or its object deactivated.
//
//   Sequence GameLoading::LoadSceneCo() {
//     LoadingPanel->SetActive(true);
//     co_await WaitForSecondsRealtime(2.0f);   // ignores the time scale
//     SceneManager::LoadScene("GamePlay");
//   }
//
// A sequence may co_await another Sequence: the inner one runs inside the
// outer one (same name, same owner) and the outer continues when it ends.
#include <coroutine>
#include <functional>
#include <utility>

namespace dm {

struct SequenceRun;  // the scheduler's record of one running sequence

class Sequence {
 public:
  struct promise_type {
    SequenceRun* run = nullptr;
    std::coroutine_handle<promise_type> parent;  // set while running as an inner sequence

    Sequence get_return_object() { return Sequence(std::coroutine_handle<promise_type>::from_promise(*this)); }
    std::suspend_always initial_suspend() noexcept { return {}; }
    struct FinalAwaiter {
      bool await_ready() noexcept { return false; }
      std::coroutine_handle<> await_suspend(std::coroutine_handle<promise_type> h) noexcept;
      void await_resume() noexcept {}
    };
    FinalAwaiter final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception();
  };
  using Handle = std::coroutine_handle<promise_type>;

  Sequence() = default;
  explicit Sequence(Handle h) : handle_(h) {}
  Sequence(Sequence&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}
  Sequence& operator=(Sequence&& other) noexcept {
    if (this != &other) {
      Reset();
      handle_ = std::exchange(other.handle_, {});
    }
    return *this;
  }
  Sequence(const Sequence&) = delete;
  Sequence& operator=(const Sequence&) = delete;
  ~Sequence() { Reset(); }

  bool Valid() const { return static_cast<bool>(handle_); }
  Handle Release() { return std::exchange(handle_, {}); }

  // Awaiting a Sequence runs it as an inner sequence.
  bool await_ready() const noexcept { return !handle_ || handle_.done(); }
  std::coroutine_handle<> await_suspend(Handle outer) noexcept;
  void await_resume() const noexcept {}

 private:
  void Reset() {
    if (handle_) handle_.destroy();
    handle_ = {};
  }
  Handle handle_;
};

// What a suspended sequence waits for.
enum class WaitKind { None, NextFrame, ScaledSeconds, RealSeconds, EndOfFrame, Until };

namespace detail {
void SetWait(SequenceRun* run, WaitKind kind, double seconds, std::function<bool()> condition);
struct WaitAwaiter {
  WaitKind kind;
  double seconds = 0.0;
  std::function<bool()> condition;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Sequence::Handle h) { SetWait(h.promise().run, kind, seconds, std::move(condition)); }
  void await_resume() const noexcept {}
};
}  // namespace detail

// Scaled game seconds: stops while the time scale is 0.
inline detail::WaitAwaiter WaitForSeconds(float seconds) {
  return {WaitKind::ScaledSeconds, static_cast<double>(seconds), {}};
}
// Real seconds: runs on during a pause.
inline detail::WaitAwaiter WaitForSecondsRealtime(float seconds) {
  return {WaitKind::RealSeconds, static_cast<double>(seconds), {}};
}
// Resumes in the next frame, after Update.
inline detail::WaitAwaiter NextFrame() { return {WaitKind::NextFrame, 0.0, {}}; }
// Resumes at the end of this frame, after rendering.
inline detail::WaitAwaiter WaitForEndOfFrame() { return {WaitKind::EndOfFrame, 0.0, {}}; }
// Resumes in the first frame (after Update) in which the condition holds; it
// is tested once per frame, starting with the next one.
inline detail::WaitAwaiter WaitUntil(std::function<bool()> condition) {
  return {WaitKind::Until, 0.0, std::move(condition)};
}
inline detail::WaitAwaiter WaitWhile(std::function<bool()> condition) {
  return {WaitKind::Until, 0.0, [c = std::move(condition)] { return !c(); }};
}

}  // namespace dm
