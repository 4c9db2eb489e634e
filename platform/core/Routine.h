#pragma once
// Timed routines: C++20 coroutines that wait in game time, so they read like the rules they carry out:
//
//   Routine MissionsManager::ShowResult() {
//     co_await wait(2.0f);
//     resultCanvas->setActive(true);
//   }
//   ... startRoutine(ShowResult());
//
// A routine runs at once up to its first wait. It belongs to the component that started it and is dropped
// when that component's object is deactivated or destroyed, and when its scene is unloaded. Game speed 0
// freezes every wait.
#include <coroutine>
#include <exception>
#include <utility>

namespace hc {

class Routine {
 public:
  struct promise_type {
    double delay = 0.0;  // seconds of game time asked by the last wait
    Routine get_return_object() { return Routine(std::coroutine_handle<promise_type>::from_promise(*this)); }
    std::suspend_always initial_suspend() noexcept { return {}; }
    std::suspend_always final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception() { std::terminate(); }
  };
  using handle_type = std::coroutine_handle<promise_type>;

  Routine() = default;
  explicit Routine(handle_type h) : h_(h) {}
  Routine(Routine&& o) noexcept : h_(std::exchange(o.h_, {})) {}
  Routine& operator=(Routine&& o) noexcept {
    if (this != &o) {
      if (h_) h_.destroy();
      h_ = std::exchange(o.h_, {});
    }
    return *this;
  }
  ~Routine() {
    if (h_) h_.destroy();
  }
  handle_type release() { return std::exchange(h_, {}); }

 private:
  handle_type h_{};
};

// co_await wait(s): resume after s seconds of game time (0: the next frame).
struct WaitSeconds {
  double seconds;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::handle_type h) const noexcept { h.promise().delay = seconds; }
  void await_resume() const noexcept {}
};
inline WaitSeconds wait(double seconds) { return {seconds}; }
inline WaitSeconds nextFrame() { return {0.0}; }

}  // namespace hc
