// The HUD at every phone shape: in the city on foot, at the wheel, and on a mission's start screen, played
// touch-first, no two widgets a player reads or touches lie over each other (a widget and its own children
// aside), the minimap keeps its square inside its frame, and the pad and pedals stay inside the safe area.
#include <gtest/gtest.h>

#include <string>

#include "app/Console.h"
#include "app/ShownWidgets.h"
#include "platform/core/Object.h"
#include "platform/core/Scene.h"
#include "platform/render/Camera.h"
#include "platform/render/Screen.h"
#include "platform/window/TouchScreen.h"
#include "population/HealthBar.h"
#include "tests/support/TestWorld.h"
#include "vehicles/MiniMap.h"

namespace hc {
namespace {

struct Shape {
  const char* name;
  int w, h;
  glm::vec4 safe;  // left, top, right, bottom
};
const Shape kShapes[] = {
    {"16:9 1080", 1920, 1080, {0, 0, 0, 0}},
    {"16:9 720", 1280, 720, {0, 0, 0, 0}},
    {"phone 19.5:9 1080", 2340, 1080, {100, 0, 0, 0}},
    {"19.5:9 720", 1560, 720, {0, 0, 0, 0}},
    {"19.5:9 1440", 3120, 1440, {0, 0, 130, 0}},
    {"20:9 1080", 2400, 1080, {0, 0, 0, 0}},
    {"20:9 720", 1600, 720, {66, 0, 0, 20}},
    {"20:9 1440", 3200, 1440, {0, 0, 0, 0}},
    {"4:3 1080", 1440, 1080, {0, 0, 0, 0}},
    {"4:3 720", 960, 720, {0, 0, 0, 0}},
    {"4:3 1440", 1920, 1440, {0, 40, 0, 40}},
};

bool below(const Object* o, const Object* ancestor) {
  for (const Object* p = o; p; p = p->transform().parent())
    if (p == ancestor) return true;
  return false;
}

// A mark that follows something in the world (a life bar): two of them meet when their characters do.
bool followsTheWorld(const Object* o) {
  for (const Object* p = o; p; p = p->transform().parent())
    if (p->get<HealthBar>()) return true;
  return false;
}

class HudLayout : public ::testing::Test {
 protected:
  void SetUp() override { TouchScreen::of(w.engine()).setTouchFirst(true); }

  std::string run(const std::string& line) {
    auto out = console.run(line);
    return out.empty() ? "" : out.back();
  }

  void use(const Shape& s) {
    Screen& screen = Screen::of(w.engine());
    screen.width = s.w;
    screen.height = s.h;
    screen.safeInsets = s.safe;
    w.step(2);  // the minimap and the life bars follow the new screen
  }

  // Every pair of shown widgets that overlap, by name, and whatever leaves the safe area.
  std::vector<std::string> faults(const Shape& s) {
    std::vector<std::string> found;
    const std::vector<ShownWidget> shown = shownWidgets(w.engine());
    const Object* map = nullptr;
    if (auto* mm = w.scene().findComponent<MiniMap>()) map = mm->frame.get();
    auto name = [](const ShownWidget& x) { return x.object ? x.object->path() : x.name; };
    for (size_t i = 0; i < shown.size(); ++i) {
      const ShownWidget& a = shown[i];
      for (size_t j = i + 1; j < shown.size(); ++j) {
        const ShownWidget& b = shown[j];
        if (a.object && b.object && (below(a.object, b.object) || below(b.object, a.object))) continue;
        if (followsTheWorld(a.object) && followsTheWorld(b.object)) continue;
        // The map's frame and north mark are drawn round and on the map's own square.
        auto isMap = [&](const ShownWidget& x) { return x.object && x.object->get<Camera>() && map; };
        if ((isMap(a) && below(b.object, map)) || (isMap(b) && below(a.object, map))) continue;
        const float ox = std::min(a.rect.x + a.rect.w, b.rect.x + b.rect.w) - std::max(a.rect.x, b.rect.x);
        const float oy = std::min(a.rect.y + a.rect.h, b.rect.y + b.rect.h) - std::max(a.rect.y, b.rect.y);
        if (ox > 1.0f && oy > 1.0f) found.push_back(name(a) + " over " + name(b));
      }
      if (!a.object || a.name == "TouchPad") {
        const ScreenRect& r = a.rect;
        if (r.x < s.safe.x - 0.5f || r.x + r.w > s.w - s.safe.z + 0.5f || r.y + r.h > s.h - s.safe.w + 0.5f)
          found.push_back(name(a) + " leaves the safe area");
      }
    }
    return found;
  }

  void checkEveryShape(const char* state) {
    for (const Shape& s : kShapes) {
      use(s);
      SCOPED_TRACE(std::string(state) + " at " + s.name);
      EXPECT_EQ(faults(s), std::vector<std::string>{});
    }
  }

  test::TestWorld w;
  Console console{w.engine()};
};

TEST_F(HudLayout, NothingAPlayerReadsOrTouchesLiesOverAnotherAtAnyPhoneShape) {
  ASSERT_EQ(run("load Main"), "ok Main");
  checkEveryShape("the start screen");
  ASSERT_EQ(run("press StartCanvas/StartButton"), "ok");
  checkEveryShape("on foot");
  ASSERT_EQ(run("goto 4 0 2").substr(0, 2), "ok");
  run("step 2");
  checkEveryShape("by a car, with the car hint up");
  ASSERT_EQ(run("press EnterExit/EEButton"), "ok");
  ASSERT_EQ(run("static GameController.isInCar"), "ok true");
  checkEveryShape("at the wheel");
}

// A mission's own HUD: the stunt run's objective line at the top, its start overlay, the course at the wheel.
TEST_F(HudLayout, AMissionsScreensKeepClearAtAnyPhoneShape) {
  ASSERT_EQ(run("pref set CurrentMission int 99"), "ok");
  ASSERT_EQ(run("load Main"), "ok Main");
  ASSERT_EQ(run("press StartCanvas/StartButton"), "ok");
  for (const char* leg :
       {"goto 0 0 20", "goto 0 0 40", "goto 0 0 60", "goto 0 0 80", "goto -7.5 0 76", "goto -13.5 0 76", "hold W 0.8"})
    ASSERT_EQ(run(leg).substr(0, 2), "ok") << leg << ": " << run("get Player position");
  run("step 2");
  ASSERT_EQ(run("get ObjectiveCanvas active"), "ok true");
  checkEveryShape("the mission's offer");
  ASSERT_EQ(run("press ObjectiveCanvas/Panel/StartButton"), "ok");
  ASSERT_EQ(run("scene name"), "ok StuntRun");
  checkEveryShape("the stunt run's start overlay");
  ASSERT_EQ(run("press StuntIntro/StartButton"), "ok");
  checkEveryShape("the stunt run on foot");
  ASSERT_EQ(run("goto 1.8 0 -10").substr(0, 2), "ok");
  run("step 2");
  ASSERT_EQ(run("press EnterExit/EEButton"), "ok");
  checkEveryShape("the stunt run at the wheel");
}

// The minimap's camera draws into its frame's square at any shape, the player at its middle.
TEST_F(HudLayout, TheMinimapKeepsItsSquareInsideItsFrame) {
  ASSERT_EQ(run("load Main"), "ok Main");
  for (const Shape& s : kShapes) {
    use(s);
    SCOPED_TRACE(s.name);
    auto* mm = w.scene().findComponent<MiniMap>();
    ASSERT_TRUE(mm && mm->frame.get());
    const glm::vec4 px = mm->object().get<Camera>()->pixelRect(Screen::of(w.engine()).size());
    EXPECT_NEAR(px.z, px.w, 1.0f) << "square";
    EXPECT_NEAR(px.w, 300.0f * static_cast<float>(s.h) / 1080.0f, 1.0f);
    EXPECT_GE(px.x, s.safe.x) << "inside the safe area";
  }
}

}  // namespace
}  // namespace hc
