// Fingers on the screen, headless: the console's fingers go where a player's would (a button, the
// on-screen controls, else the world), several at once, held over frames.
#include <gtest/gtest.h>

#include "app/GameModules.h"
#include "platform/core/Registry.h"
#include "platform/render/Screen.h"
#include "platform/ui/Widgets.h"
#include "platform/window/TouchScreen.h"
#include "tests/support/TestWorld.h"

namespace hc {
namespace {

// Sends the console's fingers through a whole engine without a window. A test calls finger() with
// a phase and a point, runs frames with w.step(), then reads the keys or touches from Input, or a
// slider that a button sets. The components are registered once per process, by a static in SetUp,
// before the first object is made. TouchScreen keeps each finger down between calls, so a move or
// an up must follow a down of the same number.
struct Registered {
  Registered() {
    registerGame();
    ComponentRegistry::instance().finish();
  }
};

class Fingers : public ::testing::Test {
 protected:
  void SetUp() override {
    static Registered once;
    // The walking pad works only in a scene with a player, so without this object a finger on it
    // would hold no key.
    Object& player = w.object("Player");
    player.setTag("Player");
    w.wake(player);
    w.step();
  }

  // A button of `size` at `centre` (pixels from the top-left of the 1920 x 1080 screen) that counts its taps.
  Button* button(glm::vec2 centre, glm::vec2 size) {
    Object& canvas = w.object("Canvas");
    canvas.add<Canvas>();
    Object& o = w.object("Button", &canvas);
    auto* rt = o.add<RectTransform>();
    // With both anchors on one corner, anchoredPosition counts from that corner and sizeDelta is
    // the button's full size.
    rt->anchorMin = rt->anchorMax = {0, 0};
    rt->anchoredPosition = centre;
    rt->sizeDelta = size;
    o.add<Image>();
    counter = w.object("Counter").add<Slider>();
    counter->maxValue = 100;
    auto* b = o.add<Button>();
    // The click sets the slider to 1, so 0 reads as not tapped and 1 as tapped.
    b->onClick.push_back({counter->object().handle(), "Slider.SetValue", true, 1});
    w.wake(canvas);
    // The counter stands outside the canvas, so waking the canvas does not reach it.
    w.wake(counter->object());
    w.step();
    return b;
  }

  // A phase other than "down" or "up" passes both flags as false, which means a move. A refused
  // finger fails the test, so the test of refusals calls consoleFinger itself.
  bool finger(int n, const char* phase, glm::vec2 p = {}) {
    std::string error;
    const bool ok = screen().consoleFinger(n, std::string(phase) == "down", std::string(phase) == "up", p, error);
    EXPECT_TRUE(ok) << error;
    return ok;
  }
  TouchScreen& screen() { return TouchScreen::of(w.engine()); }
  Input& input() { return w.engine().input(); }
  TouchControls::Geometry geometry() { return screen().controls().geometry(screen().size()); }

  test::TestWorld w;
  // Null until button() has run; the slider belongs to the world.
  Slider* counter = nullptr;
};

TEST_F(Fingers, AFingerOnThePadWalksUntilItLifts) {
  const TouchControls::Geometry g = geometry();
  finger(1, "down", g.padCentre + glm::vec2(0, -0.8f * g.padRadius));
  w.step();
  EXPECT_TRUE(screen().controlsShown()) << "a finger brings the controls up";
  EXPECT_TRUE(input().key(Key::W));
  // No finger call is made in these frames: the earlier down alone keeps W held.
  w.step(30);
  EXPECT_TRUE(input().key(Key::W)) << "held over the frames that follow";
  finger(1, "move", g.padCentre + glm::vec2(0.8f * g.padRadius, 0));
  w.step();
  EXPECT_FALSE(input().key(Key::W));
  EXPECT_TRUE(input().key(Key::D)) << "dragging the pad turns";
  finger(1, "up");
  w.step();
  EXPECT_FALSE(input().key(Key::D));
}

TEST_F(Fingers, SteeringAndAPedalAreHeldAtOnce) {
  input().setDriving(true);
  // The controls change layout at the end of a frame, so the pedals are there to press only after
  // this step.
  w.step();
  const TouchControls::Geometry g = geometry();
  auto centre = [](const ScreenRect& r) { return glm::vec2(r.x + r.w / 2, r.y + r.h / 2); };
  finger(1, "down", centre(g.steerLeft));
  finger(2, "down", centre(g.throttle));
  w.step();
  EXPECT_TRUE(input().key(Key::A));
  EXPECT_TRUE(input().key(Key::W));
  finger(1, "up");
  w.step();
  EXPECT_FALSE(input().key(Key::A));
  EXPECT_TRUE(input().key(Key::W)) << "the other finger still holds the throttle";
  input().setDriving(false);
  w.step(2);  // the controls change at the end of the frame the game got out in
  // Finger 2 has not lifted; the change of layout is what releases W.
  EXPECT_FALSE(input().key(Key::W)) << "getting out lets go of the pedals";
}

TEST_F(Fingers, AButtonOverTheControlsTakesTheFingerAndIsTappedOnRelease) {
  const TouchControls::Geometry g = geometry();
  button(g.padCentre, {120, 120});
  finger(3, "down", g.padCentre);
  w.step();
  // The pad's centre is in its dead zone and would hold no key either, so the owner is what shows
  // that the button took the finger.
  EXPECT_EQ(screen().ownerOf(TouchScreen::consoleId(3)), TouchScreen::Owner::Interface);
  EXPECT_EQ(counter->value, 0.0f) << "a button answers on release, as on a phone";
  finger(3, "up");
  w.step();
  EXPECT_EQ(counter->value, 1.0f);
  for (Key k : {Key::W, Key::A, Key::S, Key::D}) EXPECT_FALSE(input().key(k));
}

TEST_F(Fingers, AFingerOnTheWorldIsATouchCountedFromTheBottomLeft) {
  const float h = static_cast<float>(Screen::of(w.engine()).height);
  finger(1, "down", {1200, 300});
  w.step();
  ASSERT_EQ(input().touchCount(), 1);
  EXPECT_EQ(input().touch(0).phase, TouchPhase::Began);
  // The console counts y from the top and Input from the bottom: on a screen 1080 high, 300
  // becomes 780.
  EXPECT_EQ(input().touch(0).position, glm::vec2(1200, h - 300));
  finger(2, "down", {1500, 300});
  finger(1, "move", {1230, 300});
  w.step();
  ASSERT_EQ(input().touchCount(), 2);
  EXPECT_EQ(input().touch(0).phase, TouchPhase::Moved);
  // Finger 1 went from x 1200 to 1230 at the same height, and stays touch 0 although finger 2 came
  // down before it moved.
  EXPECT_EQ(input().touch(0).deltaPosition, glm::vec2(30, 0)) << "the first finger's drag, as aiming reads it";
  EXPECT_NE(input().touch(0).fingerId, input().touch(1).fingerId);
  finger(1, "up");
  finger(2, "up");
  w.step();
  // The count is read one frame after the frame in which the fingers lift.
  w.step();
  EXPECT_EQ(input().touchCount(), 0);
}

TEST_F(Fingers, FingersThatAreNotDownOrOutOfRangeAreRefused) {
  std::string error;
  EXPECT_FALSE(screen().consoleFinger(2, false, true, {}, error));
  EXPECT_EQ(error, "finger 2 is not down");
  // Finger 0 is refused even for a down, so the numbers start above it.
  EXPECT_FALSE(screen().consoleFinger(0, true, false, {10, 10}, error));
  EXPECT_FALSE(screen().consoleFinger(2, false, false, {10, 10}, error)) << "a move needs the finger down";
}

}  // namespace
}  // namespace hc
