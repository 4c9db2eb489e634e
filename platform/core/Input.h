#pragma once
// Input state as the components read it: keys held, pressed and released this frame, touches with their
// phase and movement, and the named pointer axes ("Mouse X", "Mouse Y", "Mouse ScrollWheel").
// Front ends (the window, the console, tests) queue events between frames; beginFrame() applies them, so
// every component sees the same state for the whole frame.
#include <array>
#include <glm/vec2.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace hc {

enum class Key : uint8_t {
  A,
  B,
  C,
  D,
  E,
  F,
  G,
  H,
  I,
  J,
  K,
  L,
  M,
  N,
  O,
  P,
  Q,
  R,
  S,
  T,
  U,
  V,
  W,
  X,
  Y,
  Z,
  Num0,
  Num1,
  Num2,
  Num3,
  Num4,
  Num5,
  Num6,
  Num7,
  Num8,
  Num9,
  Return,
  Escape,
  Space,
  Left,
  Right,
  Up,
  Down,
  LeftShift,
  Backquote,
  F1,
  F2,
  F3,
  F4,
  F5,
  F6,
  F7,
  F8,
  F9,
  F10,
  F11,
  F12,
  Mouse0,
  Mouse1,
  Mouse2,  // the mouse's left, right and middle buttons
  Count
};

std::optional<Key> keyFromName(std::string_view name);
std::string_view keyName(Key k);

// The devices that can hold a key down at once: the key stays held while any of them still holds it, so
// letting go of the stick does not release a W that the keyboard holds.
enum class KeySource : uint8_t {
  Keyboard,
  Mouse,
  ControllerStick,
  ControllerPad,
  ControllerTrigger,
  ControllerButton,
  TouchControls,
  Console,    // `down KEY` from a script or the in-game console
  Autopilot,  // the console's `goto`
  Count
};

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
  int fingerId = 0;
  TouchPhase phase = TouchPhase::Began;
  glm::vec2 position{0.0f};
  glm::vec2 deltaPosition{0.0f};  // movement since the previous frame, in pixels
};

class Input {
 public:
  // --- what components read
  bool key(Key k) const { return held_[idx(k)]; }
  bool keyDown(Key k) const { return down_[idx(k)]; }
  bool keyUp(Key k) const { return up_[idx(k)]; }
  float axis(std::string_view name) const;
  int touchCount() const { return static_cast<int>(touches_.size()); }
  const Touch& touch(int i) const { return touches_[static_cast<size_t>(i)]; }
  const std::vector<Touch>& touches() const { return touches_; }

  // --- what the game tells the front ends
  // Whether the player is driving: the game sets it as the player gets into a car and clears it as he
  // gets out; the touch controls show the pedals and the steering while it is set. A scene load keeps it.
  void setDriving(bool on) { driving_ = on; }
  bool driving() const { return driving_; }

  // --- what front ends feed
  // Positions of touches are window pixels from the bottom-left corner, as cameras give screen points.
  void pressKey(Key k) { events_.push_back({k, true}); }
  // One device's hold on a key; the key goes down with the first holder and up with the last.
  void holdKey(Key k, KeySource source, bool on);
  bool heldBy(Key k, KeySource source) const { return (holders_[idx(k)] >> static_cast<unsigned>(source)) & 1u; }
  // Lets go of every key that one device holds (a controller unplugged, the console opened).
  void releaseAll(KeySource source);
  // Frames begun so far: a front end reuses a lifted finger's id only once its end has been seen.
  uint64_t framesBegun() const { return framesBegun_; }
  void releaseKey(Key k) { events_.push_back({k, false}); }
  // A finger's state for the next frame; fingers that are not refreshed end.
  void setFinger(int fingerId, glm::vec2 position);
  void liftFinger(int fingerId);
  void addAxis(std::string_view name, float delta);  // accumulated until the next frame

  // Called by the engine at the start and end of every frame.
  void beginFrame();
  void endFrame();
  void clear();

 private:
  static size_t idx(Key k) { return static_cast<size_t>(k); }
  struct KeyEvent {
    Key key;
    bool down;
  };
  struct FingerState {
    int id;
    glm::vec2 pos;
    bool lifted;
  };
  static constexpr size_t kKeys = static_cast<size_t>(Key::Count);
  std::array<bool, kKeys> held_{}, down_{}, up_{};
  std::array<uint16_t, kKeys> holders_{};  // bit per KeySource
  uint64_t framesBegun_ = 0;
  static_assert(static_cast<size_t>(KeySource::Count) <= 16);
  std::vector<KeyEvent> events_;
  std::vector<Touch> touches_;
  std::vector<FingerState> fingers_;  // queued finger updates
  float mouseX_ = 0, mouseY_ = 0, scroll_ = 0;
  bool driving_ = false;
  float pendingX_ = 0, pendingY_ = 0, pendingScroll_ = 0;
};

}  // namespace hc
