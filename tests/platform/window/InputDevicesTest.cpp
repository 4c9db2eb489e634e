// SDL events as a window delivers them, turned into the engine's Input state.
#include <gtest/gtest.h>

#include "platform/window/InputDevices.h"

namespace hc {
namespace {

// Finger positions are fractions of this size and y is flipped: (0.25, 0.5) becomes (200, 300),
// and (0.75, 0.25) becomes (600, 450).
constexpr int kW = 800, kH = 600;

SDL_Event key(SDL_Keycode sym, bool down, bool repeat = false) {
  SDL_Event e{};
  e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
  e.key.keysym.sym = sym;
  e.key.repeat = repeat ? 1 : 0;
  return e;
}

// A which of 0 stands for a real mouse; SDL_TOUCH_MOUSEID marks an event SDL made up from a
// finger.
SDL_Event mouseButton(uint8_t button, bool down, int x, int y, uint32_t which = 0) {
  SDL_Event e{};
  e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
  e.button.button = button;
  e.button.x = x;
  e.button.y = y;
  e.button.which = which;
  return e;
}

SDL_Event mouseMotion(int x, int y, int dx, int dy, uint32_t which = 0) {
  SDL_Event e{};
  e.type = SDL_MOUSEMOTION;
  e.motion.x = x;
  e.motion.y = y;
  e.motion.xrel = dx;
  e.motion.yrel = dy;
  e.motion.which = which;
  return e;
}

// SDL gives x and y as fractions of the window, from 0 to 1, with y counted from the top.
SDL_Event finger(uint32_t type, SDL_FingerID id, float x, float y) {
  SDL_Event e{};
  e.type = type;
  e.tfinger.fingerId = id;
  e.tfinger.x = x;
  e.tfinger.y = y;
  return e;
}

SDL_Event axis(SDL_GameControllerAxis a, int16_t v) {
  SDL_Event e{};
  e.type = SDL_CONTROLLERAXISMOTION;
  e.caxis.axis = static_cast<uint8_t>(a);
  e.caxis.value = v;
  return e;
}

SDL_Event padButton(SDL_GameControllerButton b, bool down) {
  SDL_Event e{};
  e.type = down ? SDL_CONTROLLERBUTTONDOWN : SDL_CONTROLLERBUTTONUP;
  e.cbutton.button = static_cast<uint8_t>(b);
  return e;
}

class Devices : public ::testing::Test {
 protected:
  void feed(const SDL_Event& e) { dev.feed(e, in, kW, kH); }
  // One engine frame: what components see, then the per-frame flags clear.
  void frame() {
    // Events fed before this call show up in the checks after it. A further call with nothing fed
    // drops the one-frame states, such as keyDown, mouse movement and ended touches, while held
    // keys stay held.
    in.endFrame();
    in.beginFrame();
  }
  Input in;
  InputDevices dev;
};

TEST_F(Devices, KeysMapByNameAndIgnoreRepeatsAndUnknownKeys) {
  struct Case {
    SDL_Keycode sym;
    Key key;
  } cases[] = {
      {SDLK_w, Key::W},     {SDLK_7, Key::Num7},           {SDLK_RETURN, Key::Return},      {SDLK_AC_BACK, Key::Escape},
      {SDLK_F12, Key::F12}, {SDLK_LSHIFT, Key::LeftShift}, {SDLK_BACKQUOTE, Key::Backquote}};
  // The cases share one device, so each lets go of its key before the next begins.
  for (const Case& c : cases) {
    SCOPED_TRACE(keyName(c.key));
    feed(key(c.sym, true));
    frame();
    EXPECT_TRUE(in.key(c.key));
    EXPECT_TRUE(in.keyDown(c.key));
    feed(key(c.sym, true, /*repeat=*/true));
    frame();
    EXPECT_TRUE(in.key(c.key));
    EXPECT_FALSE(in.keyDown(c.key)) << "a key repeat is not a new press";
    feed(key(c.sym, false));
    frame();
    EXPECT_FALSE(in.key(c.key));
    EXPECT_TRUE(in.keyUp(c.key));
  }
  // Tab has no key of its own in the engine, so pressing it must leave the whole key table up.
  feed(key(SDLK_TAB, true));
  frame();
  for (int k = 0; k < static_cast<int>(Key::Count); ++k) EXPECT_FALSE(in.key(static_cast<Key>(k)));
}

TEST_F(Devices, MouseGivesAxesButtonsAndStandsInForTheFirstFinger) {
  // Movements within one frame add up: 10 + 10 pixels give 2.0 on the axis, a tenth per pixel.
  // SDL's y grows downwards, so -5 becomes +0.5.
  feed(mouseMotion(10, 10, 10, -5));
  feed(mouseMotion(20, 10, 10, 0));
  SDL_Event wheel{};
  wheel.type = SDL_MOUSEWHEEL;
  wheel.wheel.y = 2;
  feed(wheel);
  frame();
  EXPECT_FLOAT_EQ(in.axis("Mouse X"), 2.0f);
  EXPECT_FLOAT_EQ(in.axis("Mouse Y"), 0.5f) << "moving up the screen is positive";
  EXPECT_FLOAT_EQ(in.axis("Mouse ScrollWheel"), 0.2f);
  EXPECT_EQ(in.touchCount(), 0) << "no button, no finger";
  frame();
  EXPECT_FLOAT_EQ(in.axis("Mouse X"), 0.0f);

  feed(mouseButton(SDL_BUTTON_LEFT, true, 100, 50));
  frame();
  ASSERT_EQ(in.touchCount(), 1);
  EXPECT_EQ(in.touch(0).fingerId, 0);
  EXPECT_EQ(in.touch(0).phase, TouchPhase::Began);
  EXPECT_EQ(in.touch(0).position, glm::vec2(100, kH - 50)) << "touches count from the bottom-left";
  EXPECT_TRUE(in.key(Key::Mouse0));

  feed(mouseMotion(130, 50, 30, 0));
  frame();
  EXPECT_EQ(in.touch(0).phase, TouchPhase::Moved);
  EXPECT_EQ(in.touch(0).deltaPosition, glm::vec2(30, 0));

  // A lifted finger is still listed for one frame as Ended, so that components can see it go, and
  // is gone the frame after.
  feed(mouseButton(SDL_BUTTON_LEFT, false, 130, 50));
  frame();
  EXPECT_EQ(in.touch(0).phase, TouchPhase::Ended);
  EXPECT_FALSE(in.key(Key::Mouse0));
  frame();
  EXPECT_EQ(in.touchCount(), 0);

  feed(mouseButton(SDL_BUTTON_RIGHT, true, 5, 5));
  frame();
  EXPECT_TRUE(in.key(Key::Mouse1));
  EXPECT_EQ(in.touchCount(), 0) << "only the left button is a finger";

  // SDL's mouse copies of finger events must not count twice.
  feed(mouseButton(SDL_BUTTON_LEFT, true, 5, 5, SDL_TOUCH_MOUSEID));
  feed(mouseMotion(9, 5, 4, 0, SDL_TOUCH_MOUSEID));
  frame();
  EXPECT_EQ(in.touchCount(), 0);
  EXPECT_FLOAT_EQ(in.axis("Mouse X"), 0.0f);
}

TEST_F(Devices, FingersBecomeSmallTouchIdsInPixels) {
  // SDL's finger ids can be any number; the engine hands out the lowest free slot, so 1001 becomes
  // 0 and 77 becomes 1.
  feed(finger(SDL_FINGERDOWN, 1001, 0.25f, 0.5f));
  feed(finger(SDL_FINGERDOWN, 77, 0.75f, 0.25f));
  frame();
  ASSERT_EQ(in.touchCount(), 2);
  EXPECT_EQ(in.touch(0).fingerId, 0);
  EXPECT_EQ(in.touch(0).position, glm::vec2(200, 300));
  EXPECT_EQ(in.touch(1).fingerId, 1);
  EXPECT_EQ(in.touch(1).position, glm::vec2(600, 450));

  // 0.05 of 800 pixels is 40, compared with a tolerance because the fractions are floats.
  feed(finger(SDL_FINGERMOTION, 77, 0.80f, 0.25f));
  feed(finger(SDL_FINGERUP, 1001, 0.25f, 0.5f));
  frame();
  EXPECT_EQ(in.touch(0).phase, TouchPhase::Ended);
  EXPECT_EQ(in.touch(1).phase, TouchPhase::Moved);
  EXPECT_NEAR(in.touch(1).deltaPosition.x, 40.0f, 1e-3);

  // A new finger takes the free slot; the one still down keeps its id.
  frame();
  // Touches are listed in order of arrival, not by id: finger 77 moves up to index 0 and keeps id
  // 1, and the new finger comes after it with the freed id 0.
  feed(finger(SDL_FINGERDOWN, 5, 0.5f, 0.5f));
  frame();
  ASSERT_EQ(in.touchCount(), 2);
  EXPECT_EQ(in.touch(0).fingerId, 1);
  EXPECT_EQ(in.touch(1).fingerId, 0);
  EXPECT_EQ(in.touch(1).phase, TouchPhase::Began);

  // A quick second tap lifting and touching within one frame is a new touch, not the old one moving.
  feed(finger(SDL_FINGERUP, 5, 0.5f, 0.5f));
  // Slot 0's end has not been shown yet, so reusing it would hide the lift. The new finger takes
  // id 2, and the frame lists three touches: 77, the ended 5 and the new 6.
  feed(finger(SDL_FINGERDOWN, 6, 0.1f, 0.9f));
  frame();
  ASSERT_EQ(in.touchCount(), 3);
  EXPECT_EQ(in.touch(1).fingerId, 0);
  EXPECT_EQ(in.touch(1).phase, TouchPhase::Ended);
  EXPECT_EQ(in.touch(2).fingerId, 2);
  EXPECT_EQ(in.touch(2).phase, TouchPhase::Began);
  frame();
  // Slots 1 and 2 are still held by fingers 77 and 6, so this one gets 0 and stands last in the
  // list.
  feed(finger(SDL_FINGERDOWN, 7, 0.3f, 0.3f));
  frame();
  EXPECT_EQ(in.touch(in.touchCount() - 1).fingerId, 0) << "a slot whose end was seen is free again";

  // Motion of a finger we never saw go down is ignored.
  feed(finger(SDL_FINGERMOTION, 999, 0.1f, 0.1f));
  frame();
  EXPECT_EQ(in.touchCount(), 3);
}

TEST_F(Devices, ControllerStickTriggersAndButtonsPressTheGameKeys) {
  // The stick presses at a higher deflection than it releases, so one resting near the threshold
  // does not flicker: -20000 presses, -15000 holds, -5000 lets go.
  feed(axis(SDL_CONTROLLER_AXIS_LEFTX, -20000));
  frame();
  EXPECT_TRUE(in.key(Key::A));
  feed(axis(SDL_CONTROLLER_AXIS_LEFTX, -15000));  // back under the press point, still over the release point
  frame();
  EXPECT_TRUE(in.key(Key::A));
  feed(axis(SDL_CONTROLLER_AXIS_LEFTX, -5000));
  frame();
  EXPECT_FALSE(in.key(Key::A));
  EXPECT_TRUE(in.keyUp(Key::A));
  feed(axis(SDL_CONTROLLER_AXIS_LEFTX, 32767));
  // The lowest 16-bit value has no positive counterpart in 16 bits, so full forward also tests the
  // end of the range.
  feed(axis(SDL_CONTROLLER_AXIS_LEFTY, -32768));
  frame();
  EXPECT_TRUE(in.key(Key::D));
  EXPECT_TRUE(in.key(Key::W)) << "stick forward reads negative";
  // Centres the stick, so that the trigger checks start with nothing held by it.
  feed(axis(SDL_CONTROLLER_AXIS_LEFTX, 0));
  feed(axis(SDL_CONTROLLER_AXIS_LEFTY, 0));

  feed(axis(SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 30000));
  // A trigger barely touched, at 1000 of 32767, must not brake.
  feed(axis(SDL_CONTROLLER_AXIS_TRIGGERLEFT, 1000));
  frame();
  EXPECT_TRUE(in.key(controls::kThrottle));
  EXPECT_FALSE(in.key(controls::kBrake));
  feed(axis(SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 0));

  feed(padButton(SDL_CONTROLLER_BUTTON_A, true));
  // The D-pad and the stick share the steering keys: left on either is Key::A.
  feed(padButton(SDL_CONTROLLER_BUTTON_DPAD_LEFT, true));
  frame();
  EXPECT_TRUE(in.keyDown(controls::kUse));
  EXPECT_TRUE(in.key(Key::A));
  feed(padButton(SDL_CONTROLLER_BUTTON_A, false));
  feed(padButton(SDL_CONTROLLER_BUTTON_DPAD_LEFT, false));
  frame();
  EXPECT_FALSE(in.key(controls::kUse));
  EXPECT_FALSE(in.key(Key::A));
}

TEST_F(Devices, AKeyStaysHeldWhileAnyDeviceHoldsIt) {
  feed(key(SDLK_w, true));
  // Two sources now hold W. The stick's release must give no keyUp; only the last holder's release
  // lets the key go.
  feed(axis(SDL_CONTROLLER_AXIS_LEFTY, -32768));
  frame();
  feed(axis(SDL_CONTROLLER_AXIS_LEFTY, 0));
  frame();
  EXPECT_TRUE(in.key(Key::W)) << "the keyboard still holds it";
  EXPECT_FALSE(in.keyUp(Key::W));
  feed(key(SDLK_w, false));
  frame();
  EXPECT_FALSE(in.key(Key::W));

  // Unplugging the last controller lets go of what it held.
  feed(padButton(SDL_CONTROLLER_BUTTON_B, true));
  frame();
  EXPECT_TRUE(in.key(controls::kHandbrake));
  SDL_Event removed{};
  removed.type = SDL_CONTROLLERDEVICEREMOVED;
  // This test opened no controller, so after the removal none is left, whatever the id. Button B
  // is released though no button-up event ever comes.
  removed.cdevice.which = 12345;
  feed(removed);
  frame();
  EXPECT_FALSE(in.key(controls::kHandbrake));
}

}  // namespace
}  // namespace hc
