// The on-screen controls hold the same keys as the keyboard would.
#include <gtest/gtest.h>

#include "platform/window/InputDevices.h"
#include "platform/window/TouchControls.h"

namespace hc {
namespace {

// Presses, drags and lifts numbered pointers on TouchControls and reads the outcome as keys in an
// Input, with no window or engine. The points are worked out from geometry() for a 1280 x 720
// screen, not written as pixels. After pointer calls, heldMoves moves the Input on by a frame and
// lists the movement keys that are down.
const glm::vec2 kScreen{1280, 720};
// heldMoves reports keys in this order and the tests compare whole vectors, so left and down must
// be expected as {A, S}, not {S, A}.
constexpr Key kMoveKeys[] = {Key::W, Key::A, Key::S, Key::D};

// Which of W, A, S, D an Input holds after a frame.
std::vector<Key> heldMoves(Input& in) {
  // Every call passes one frame, so a keyUp checked right after it speaks of the frame begun here.
  in.endFrame();
  in.beginFrame();
  std::vector<Key> held;
  for (Key k : kMoveKeys)
    if (in.key(k)) held.push_back(k);
  return held;
}

TEST(TouchControls, WalkingPadMovesAreTheMovementKeys) {
  struct Case {
    glm::vec2 direction;  // screen directions: -y is up
    std::vector<Key> keys;
  } cases[] = {
      {{0, -1}, {Key::W}},
      {{0, 1}, {Key::S}},
      {{-1, 0}, {Key::A}},
      {{1, 0}, {Key::D}},
      {{0.7f, -0.7f}, {Key::W, Key::D}},
      {{-0.7f, 0.7f}, {Key::A, Key::S}},
      {{0.2f, -0.2f}, {}},  // inside the dead zone: standing still
  };
  const auto g = TouchControls::geometry(kScreen, {0, 0, kScreen.x, kScreen.y});
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.direction.x << "," << c.direction.y);
    Input pad, keyboard;
    TouchControls tc;
    tc.setMode(TouchControls::Mode::On, pad);
    // The direction is scaled by 0.8 of the radius: {0.7, -0.7} lands about 0.79 of the radius out
    // and holds two keys, {0.2, -0.2} only about 0.23 out and holds none.
    ASSERT_TRUE(tc.pointerDown(7, g.padCentre + c.direction * (0.8f * g.padRadius), kScreen, pad));
    for (Key k : c.keys) keyboard.pressKey(k);
    EXPECT_EQ(heldMoves(pad), heldMoves(keyboard));
    // This is a second frame with the pointer still down, so it also shows that the keys stay
    // held.
    EXPECT_EQ(heldMoves(pad), c.keys);

    tc.pointerUp(7, pad);
    pad.endFrame();
    pad.beginFrame();
    for (Key k : kMoveKeys) EXPECT_FALSE(pad.key(k));
    for (Key k : c.keys) EXPECT_TRUE(pad.keyUp(k)) << "letting go releases like lifting the key";
  }
}

TEST(TouchControls, DraggingAcrossThePadChangesDirection) {
  Input in;
  TouchControls tc;
  tc.setMode(TouchControls::Mode::On, in);
  const auto g = TouchControls::geometry(kScreen, {0, 0, kScreen.x, kScreen.y});
  tc.pointerDown(1, g.padCentre + glm::vec2(0, -g.padRadius), kScreen, in);
  EXPECT_EQ(heldMoves(in), std::vector<Key>{Key::W});
  // The thumb may slide past the ring and keeps steering.
  tc.pointerMove(1, g.padCentre + glm::vec2(-2.5f * g.padRadius, 0), kScreen, in);
  EXPECT_EQ(heldMoves(in), std::vector<Key>{Key::A});
  // W is released in the same frame that A goes down; the pointer was never lifted.
  EXPECT_TRUE(in.keyUp(Key::W));
  EXPECT_FALSE(tc.pointerDown(2, glm::vec2(kScreen.x * 0.7f, kScreen.y * 0.3f), kScreen, in))
      << "off the pad is the world's";
}

TEST(TouchControls, DrivingPedalsAndSteering) {
  Input in;
  TouchControls tc;
  tc.setMode(TouchControls::Mode::On, in);
  tc.setLayout(TouchControls::Layout::Driving, in);
  const auto g = TouchControls::geometry(kScreen, {0, 0, kScreen.x, kScreen.y});
  auto centre = [](const ScreenRect& r) { return glm::vec2(r.x + r.w / 2, r.y + r.h / 2); };
  tc.pointerDown(1, centre(g.throttle), kScreen, in);
  tc.pointerDown(2, centre(g.steerLeft), kScreen, in);
  EXPECT_EQ(heldMoves(in), (std::vector<Key>{Key::W, Key::A}));
  // Only the throttle's pointer lifts, so W goes while pointer 2 keeps A.
  tc.pointerUp(1, in);
  tc.pointerDown(3, centre(g.brake), kScreen, in);
  EXPECT_EQ(heldMoves(in), (std::vector<Key>{Key::A, Key::S}));
  // Getting out of the car lets go of the pedals.
  tc.setLayout(TouchControls::Layout::Walking, in);
  // Pointers 2 and 3 are still down here: the change of layout alone releases A and S.
  EXPECT_TRUE(heldMoves(in).empty());
  EXPECT_FALSE(tc.pointerDown(4, centre(g.throttle), kScreen, in)) << "no pedal on foot";
}

TEST(TouchControls, ShownOnceTouchedUnlessSwitched) {
  Input in;
  TouchControls tc;
  const auto g = TouchControls::geometry(kScreen, {0, 0, kScreen.x, kScreen.y});
  EXPECT_FALSE(tc.visible());
  EXPECT_FALSE(tc.pointerDown(1, g.padCentre, kScreen, in)) << "hidden controls take nothing";
  tc.noticeTouch();
  EXPECT_TRUE(tc.visible());
  // The top of the ring, since the centre lies in the dead zone and would hold no key.
  EXPECT_TRUE(tc.pointerDown(1, g.padCentre + glm::vec2(0, -g.padRadius), kScreen, in));
  EXPECT_EQ(heldMoves(in), std::vector<Key>{Key::W});
  tc.setMode(TouchControls::Mode::Off, in);
  EXPECT_FALSE(tc.visible());
  EXPECT_TRUE(heldMoves(in).empty()) << "switching them off lets go";
}

TEST(TouchControls, KeyboardAndPadHoldTheSameKeyTogether) {
  Input in;
  TouchControls tc;
  tc.setMode(TouchControls::Mode::On, in);
  const auto g = TouchControls::geometry(kScreen, {0, 0, kScreen.x, kScreen.y});
  in.holdKey(Key::W, KeySource::Keyboard, true);
  tc.pointerDown(1, g.padCentre + glm::vec2(0, -g.padRadius), kScreen, in);
  // Called only to pass a frame in which both sources hold W.
  heldMoves(in);
  tc.pointerUp(1, in);
  EXPECT_EQ(heldMoves(in), std::vector<Key>{Key::W});
  // A key goes up when its last source lets go, and the keyboard still holds W.
  EXPECT_FALSE(in.keyUp(Key::W));
}

}  // namespace
}  // namespace hc
