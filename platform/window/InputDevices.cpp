/*
 * Turns SDL events into held keys, axis movement and touches on an Input. Keys are reported per
 * KeySource, so the stick, d-pad and trigger can each report the same key under a source of its
 * own. Mouse and fingers share the slots in fingers_, whose index is the touch number. feed only
 * remembers the right stick; pollControllers adds its movement once per frame, as SDL sends an
 * axis event only when the value changes. The free functions at the end route to one set of
 * devices tied to the Input in use.
 */
#include "platform/window/InputDevices.h"

#include <algorithm>
#include <cmath>

namespace hc {

std::optional<Key> keyFromSdl(SDL_Keycode sym) {
  // These three ranges carry the offset over, so they rely on Key listing letters, digits and
  // function keys unbroken and in SDL's order: SDLK_c is 2 past SDLK_a and gives the key 2 past
  // Key::A.
  if (sym >= SDLK_a && sym <= SDLK_z) return static_cast<Key>(static_cast<int>(Key::A) + (sym - SDLK_a));
  if (sym >= SDLK_0 && sym <= SDLK_9) return static_cast<Key>(static_cast<int>(Key::Num0) + (sym - SDLK_0));
  if (sym >= SDLK_F1 && sym <= SDLK_F12) return static_cast<Key>(static_cast<int>(Key::F1) + (sym - SDLK_F1));
  switch (sym) {
    case SDLK_RETURN:
    case SDLK_KP_ENTER:
      return Key::Return;
    case SDLK_ESCAPE:
    case SDLK_AC_BACK:
      return Key::Escape;  // a phone's back button
    case SDLK_SPACE:
      return Key::Space;
    case SDLK_LEFT:
      return Key::Left;
    case SDLK_RIGHT:
      return Key::Right;
    case SDLK_UP:
      return Key::Up;
    case SDLK_DOWN:
      return Key::Down;
    case SDLK_LSHIFT:
      return Key::LeftShift;
    case SDLK_BACKQUOTE:
      return Key::Backquote;
    default:
      return std::nullopt;
  }
}

namespace {
std::optional<Key> mouseKey(uint8_t button) {
  switch (button) {
    case SDL_BUTTON_LEFT:
      return Key::Mouse0;
    case SDL_BUTTON_RIGHT:
      return Key::Mouse1;
    case SDL_BUTTON_MIDDLE:
      return Key::Mouse2;
    default:
      return std::nullopt;
  }
}

// SDL's range is lopsided: 32767 gives 1, while -32768 would fall slightly below -1 without the
// clamp.
float axisUnit(int16_t v) { return std::clamp(static_cast<float>(v) / 32767.0f, -1.0f, 1.0f); }
}  // namespace

InputDevices::~InputDevices() {
  for (SDL_GameController* c : controllers_) SDL_GameControllerClose(c);
}

// Returns the touch number for a finger, or -1 when it is unknown and create is false. Slots are
// reused but never removed, so the numbers of fingers still down do not shift: with touches 0 and
// 1 down, lifting 0 leaves the other as 1, and a finger landing in the same frame becomes 2, in a
// later frame 0.
int InputDevices::fingerSlot(SDL_FingerID id, bool create, const Input& input) {
  for (size_t i = 0; i < fingers_.size(); ++i)
    if (fingers_[i].id == id) return static_cast<int>(i);
  if (!create) return -1;
  // A lifted finger's id is free again once a frame has shown its end; before that the new finger would
  // look like the old one moving.
  for (size_t i = 0; i < fingers_.size(); ++i)
    if (fingers_[i].id == kFree && input.framesBegun() > fingers_[i].freedAt) {
      fingers_[i].id = id;
      return static_cast<int>(i);
    }
  fingers_.push_back({id, 0});
  return static_cast<int>(fingers_.size() - 1);
}

void InputDevices::freeSlot(int slot, const Input& input) {
  fingers_[static_cast<size_t>(slot)] = {kFree, input.framesBegun()};
}

// Turns one stick axis into two opposite keys, each seeing the deflection towards its own side as
// positive. The threshold depends on whether this source already holds the key: 0.6 presses it,
// falling back to 0.4 keeps it and 0.3 lets it go, while 0.4 on the way up does not press.
void InputDevices::stickKeys(float v, Key negative, Key positive, KeySource source, Input& input) {
  auto hold = [&](Key k, float amount) {
    float threshold = input.heldBy(k, source) ? kRelease : kPress;
    input.holdKey(k, source, amount > threshold);
  };
  hold(negative, -v);
  hold(positive, v);
}

void InputDevices::controllerAxis(SDL_GameControllerAxis axis, int16_t value, Input& input) {
  const float v = axisUnit(value);
  switch (axis) {
    case SDL_CONTROLLER_AXIS_LEFTX:
      stickKeys(v, controls::kLeft, controls::kRight, KeySource::ControllerStick, input);
      break;
    // Stick forward reads negative.
    case SDL_CONTROLLER_AXIS_LEFTY:
      stickKeys(v, controls::kForward, controls::kBackward, KeySource::ControllerStick, input);
      break;
    case SDL_CONTROLLER_AXIS_TRIGGERRIGHT: {
      float threshold = input.heldBy(controls::kThrottle, KeySource::ControllerTrigger) ? kRelease : kPress;
      input.holdKey(controls::kThrottle, KeySource::ControllerTrigger, v > threshold);
      break;
    }
    case SDL_CONTROLLER_AXIS_TRIGGERLEFT: {
      // Both triggers share one source bit each: brake has its own key, so no clash with the throttle.
      float threshold = input.heldBy(controls::kBrake, KeySource::ControllerTrigger) ? kRelease : kPress;
      input.holdKey(controls::kBrake, KeySource::ControllerTrigger, v > threshold);
      break;
    }
    case SDL_CONTROLLER_AXIS_RIGHTX:
      rightX_ = v;
      break;
    case SDL_CONTROLLER_AXIS_RIGHTY:
      rightY_ = v;
      break;
    default:
      break;
  }
}

void InputDevices::controllerButton(SDL_GameControllerButton button, bool down, Input& input) {
  switch (button) {
    case SDL_CONTROLLER_BUTTON_DPAD_UP:
      input.holdKey(controls::kForward, KeySource::ControllerPad, down);
      return;
    case SDL_CONTROLLER_BUTTON_DPAD_DOWN:
      input.holdKey(controls::kBackward, KeySource::ControllerPad, down);
      return;
    case SDL_CONTROLLER_BUTTON_DPAD_LEFT:
      input.holdKey(controls::kLeft, KeySource::ControllerPad, down);
      return;
    case SDL_CONTROLLER_BUTTON_DPAD_RIGHT:
      input.holdKey(controls::kRight, KeySource::ControllerPad, down);
      return;
    default:
      break;
  }
  for (const ControllerButtonKey& m : kControllerButtons)
    if (m.button == button) input.holdKey(m.key, KeySource::ControllerButton, down);
}

void InputDevices::feed(const SDL_Event& e, Input& input, int windowW, int windowH) {
  const float h = static_cast<float>(windowH);
  auto mousePoint = [&](int x, int y) { return glm::vec2(static_cast<float>(x), h - static_cast<float>(y)); };
  auto realFingerDown = [&] {
    return std::any_of(fingers_.begin(), fingers_.end(), [](const Slot& f) { return f.id != kFree && f.id != kMouse; });
  };

  switch (e.type) {
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
      // Auto-repeat would only report again a press that is already held.
      if (e.key.repeat) return;
      if (auto k = keyFromSdl(e.key.keysym.sym)) input.holdKey(*k, KeySource::Keyboard, e.type == SDL_KEYDOWN);
      return;
    }
    case SDL_MOUSEMOTION: {
      if (e.motion.which == SDL_TOUCH_MOUSEID) return;  // SDL's copy of a finger: the finger itself counts
      input.addAxis("Mouse X", static_cast<float>(e.motion.xrel) * kMouseAxisPerPixel);
      input.addAxis("Mouse Y", static_cast<float>(-e.motion.yrel) * kMouseAxisPerPixel);
      if (int slot = fingerSlot(kMouse, false, input); slot >= 0)
        input.setFinger(slot, mousePoint(e.motion.x, e.motion.y));
      return;
    }
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
      if (e.button.which == SDL_TOUCH_MOUSEID) return;
      if (mouseIsFinger_ && e.button.button == SDL_BUTTON_LEFT) return;
      const bool down = e.type == SDL_MOUSEBUTTONDOWN;
      if (auto k = mouseKey(e.button.button)) input.holdKey(*k, KeySource::Mouse, down);
      if (e.button.button != SDL_BUTTON_LEFT) return;
      // The mouse takes a slot only if no real finger is down; the release then looks it up
      // without creating one, so a press that got no slot ends without a touch.
      if (down && !realFingerDown()) {
        input.setFinger(fingerSlot(kMouse, true, input), mousePoint(e.button.x, e.button.y));
      } else if (!down) {
        if (int slot = fingerSlot(kMouse, false, input); slot >= 0) {
          // The last position goes in before the lift, so the touch ends where the button was
          // released.
          input.setFinger(slot, mousePoint(e.button.x, e.button.y));
          input.liftFinger(slot);
          freeSlot(slot, input);
        }
      }
      return;
    }
    case SDL_MOUSEWHEEL: {
      if (e.wheel.which == SDL_TOUCH_MOUSEID) return;
      float notches = static_cast<float>(e.wheel.y);
      if (e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED) notches = -notches;
      input.addAxis("Mouse ScrollWheel", notches * kScrollPerNotch);
      return;
    }
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: {
      // SDL gives finger positions as 0 to 1 from the top-left corner; in a window 800 pixels
      // high, y 0.25 becomes 600 from the bottom.
      glm::vec2 p(e.tfinger.x * static_cast<float>(windowW), (1.0f - e.tfinger.y) * h);
      int slot = fingerSlot(e.tfinger.fingerId, e.type == SDL_FINGERDOWN, input);
      if (slot < 0) return;  // motion of a finger that went down before we were listening
      input.setFinger(slot, p);
      if (e.type == SDL_FINGERUP) {
        input.liftFinger(slot);
        freeSlot(slot, input);
      }
      return;
    }
    case SDL_CONTROLLERAXISMOTION:
      controllerAxis(static_cast<SDL_GameControllerAxis>(e.caxis.axis), e.caxis.value, input);
      return;
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP:
      controllerButton(static_cast<SDL_GameControllerButton>(e.cbutton.button), e.type == SDL_CONTROLLERBUTTONDOWN,
                       input);
      return;
    case SDL_CONTROLLERDEVICEADDED:
      // On arrival the event's which is a device index, on removal below it is an instance id,
      // hence the different look-ups. Opening a controller that is already open returns the same
      // pointer, so the list is checked before adding.
      if (SDL_GameController* c = SDL_GameControllerOpen(e.cdevice.which)) {
        if (std::find(controllers_.begin(), controllers_.end(), c) == controllers_.end()) controllers_.push_back(c);
      }
      return;
    case SDL_CONTROLLERDEVICEREMOVED: {
      SDL_GameController* c = SDL_GameControllerFromInstanceID(e.cdevice.which);
      if (c) {
        std::erase(controllers_, c);
        SDL_GameControllerClose(c);
      }
      // With no controller left, no further event would let these keys go or centre the right
      // stick, which would keep turning the view.
      if (controllers_.empty()) {
        for (KeySource s : {KeySource::ControllerStick, KeySource::ControllerPad, KeySource::ControllerTrigger,
                            KeySource::ControllerButton})
          input.releaseAll(s);
        rightX_ = rightY_ = 0;
      }
      return;
    }
    case SDL_WINDOWEVENT:
      // Keys let go while the window is in the background would otherwise stay held.
      if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
        input.releaseAll(KeySource::Keyboard);
        input.releaseAll(KeySource::Mouse);
      }
      return;
    default:
      return;
  }
}

void InputDevices::pollControllers(Input& input) {
  // The subsystem is started on the first poll and tried only once, so a failure is not repeated
  // every frame.
  if (!controllerInitTried_) {
    controllerInitTried_ = true;
    // Plugged-in controllers arrive as SDL_CONTROLLERDEVICEADDED events once the subsystem runs.
    if (!SDL_WasInit(SDL_INIT_GAMECONTROLLER)) SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER);
  }
  // Dead zone: a resting stick rarely reads exactly zero and would make the view drift. Past 0.15
  // the value is passed on whole, so 0.2 adds 0.2 x 1.5 = 0.3 axis units a frame.
  auto look = [](float v) { return std::fabs(v) < 0.15f ? 0.0f : v; };
  if (float x = look(rightX_); x != 0) input.addAxis("Mouse X", x * kLookPerFrame);
  // SDL's stick reads positive when pulled down, while Mouse Y grows upwards.
  if (float y = look(rightY_); y != 0) input.addAxis("Mouse Y", -y * kLookPerFrame);
}

namespace {
struct Devices {
  Input* input = nullptr;
  InputDevices devices;
};
// The stored Input starts out null, so the first call replaces the empty set made by the static
// line. A different Input gets a fresh set: the old one closes its controllers and forgets its
// fingers and stick values.
InputDevices& devicesFor(Input& input) {
  static Devices* d = new Devices;  // lives for the run; controllers close with the process
  if (d->input != &input) {
    delete d;
    d = new Devices;
    d->input = &input;
  }
  return d->devices;
}
}  // namespace

void feedInput(const SDL_Event& e, Input& input, int windowW, int windowH) {
  devicesFor(input).feed(e, input, windowW, windowH);
}
void pollControllers(Input& input) { devicesFor(input).pollControllers(input); }
void mouseIsFinger(Input& input, bool on) { devicesFor(input).setMouseIsFinger(on); }

}  // namespace hc
