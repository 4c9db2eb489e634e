#pragma once
// The desktop's input devices feeding the engine's Input: keyboard, mouse, touch screen and game
// controllers. The window loop hands every SDL event that the user interface did not take to feedInput,
// and calls pollControllers once a frame.
//
//   keyboard          keys by name (letters, digits, Return, Escape, Space, arrows, LeftShift, `, F1-F12)
//   mouse             buttons as Mouse0/1/2; motion as the axes "Mouse X", "Mouse Y" (0.1 per pixel, +y up)
//                     and the wheel as "Mouse ScrollWheel" (0.1 per notch); with the left button down the
//                     mouse is also the first finger, while no real finger touches the screen
//   touch             SDL fingers become touches 0, 1, 2, ... in the order they went down
//   game controller   left stick and d-pad -> W A S D, right trigger -> W (throttle), left trigger -> S
//                     (brake), right stick -> "Mouse X"/"Mouse Y", buttons as in kControllerButtons
//
// Touch positions are window pixels from the bottom-left corner, as cameras give screen points.
#include <SDL.h>

#include <cstdint>
#include <optional>
#include <vector>

#include "platform/core/Input.h"

namespace hc {

// The keys the game's controls read; the controller and the on-screen controls press the same ones.
namespace controls {
inline constexpr Key kForward = Key::W, kBackward = Key::S, kLeft = Key::A, kRight = Key::D;
inline constexpr Key kThrottle = Key::W, kBrake = Key::S, kSteerLeft = Key::A, kSteerRight = Key::D;
inline constexpr Key kUse = Key::E;  // get in and out of cars
inline constexpr Key kHandbrake = Key::Space;
}  // namespace controls

struct ControllerButtonKey {
  SDL_GameControllerButton button;
  Key key;
};
inline constexpr ControllerButtonKey kControllerButtons[] = {
    {SDL_CONTROLLER_BUTTON_A, controls::kUse},  {SDL_CONTROLLER_BUTTON_B, controls::kHandbrake},
    {SDL_CONTROLLER_BUTTON_X, Key::LeftShift},  {SDL_CONTROLLER_BUTTON_Y, Key::Return},
    {SDL_CONTROLLER_BUTTON_START, Key::Escape},
};

class InputDevices {
 public:
  // A stick holds its key beyond kPress of full travel and lets go under kRelease, so a stick resting
  // near the edge does not chatter.
  static constexpr float kPress = 0.5f, kRelease = 0.35f;
  static constexpr float kMouseAxisPerPixel = 0.1f, kScrollPerNotch = 0.1f;
  static constexpr float kLookPerFrame = 1.5f;  // right stick fully over: mouse-axis units per frame

  InputDevices() = default;
  ~InputDevices();
  InputDevices(const InputDevices&) = delete;
  InputDevices& operator=(const InputDevices&) = delete;

  void feed(const SDL_Event& e, Input& input, int windowW, int windowH);
  // Opens controllers as they are plugged in, closes them as they go, and turns the right stick into
  // look movement for this frame.
  void pollControllers(Input& input);
  void mouseIsFinger(Input& input, bool on);

  // Applies one controller axis (SDL's -32768..32767, triggers 0..32767).
  void controllerAxis(SDL_GameControllerAxis axis, int16_t value, Input& input);
  void controllerButton(SDL_GameControllerButton button, bool down, Input& input);
  int fingersDown() const { return static_cast<int>(fingers_.size()); }
  // Touch-first: the mouse's left button arrives as SDL's touches, so it is neither Mouse0 nor a finger of
  // its own here.
  void setMouseIsFinger(bool on) { mouseIsFinger_ = on; }

 private:
  int fingerSlot(SDL_FingerID id, bool create, const Input& input);
  void freeSlot(int slot, const Input& input);
  void stickKeys(float v, Key negative, Key positive, KeySource source, Input& input);

  static constexpr SDL_FingerID kFree = INT64_MIN;       // a slot whose finger has lifted
  static constexpr SDL_FingerID kMouse = INT64_MIN + 1;  // the mouse standing in for a finger
  struct Slot {
    SDL_FingerID id = kFree;
    uint64_t freedAt = 0;  // Input::framesBegun() when its finger lifted
  };
  std::vector<Slot> fingers_;      // slot i is touch i
  float rightX_ = 0, rightY_ = 0;  // right stick, -1..1
  std::vector<SDL_GameController*> controllers_;
  bool controllerInitTried_ = false;
  bool mouseIsFinger_ = false;
};

// The window loop's devices (one set for the run).
void feedInput(const SDL_Event& e, Input& input, int windowW, int windowH);
void pollControllers(Input& input);
void mouseIsFinger(Input& input, bool on);

// The key an SDL key stands for, if the game has it.
std::optional<Key> keyFromSdl(SDL_Keycode sym);

}  // namespace hc
