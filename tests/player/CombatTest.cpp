// The fighting controller: the weapon choice and what the attack starts, aim mode and its cameras, the
// crosshair locking onto enemies and cars, finger drags turning the player; the melee hit volumes.
#include <gtest/gtest.h>

#include <functional>
#include <glm/geometric.hpp>

#include "platform/animation/Animator.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/RigidBody.h"
#include "platform/render/Camera.h"
#include "platform/render/Screen.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Widgets.h"
#include "player/Axe.h"
#include "player/Combat.h"
#include "player/Punch.h"
#include "player/Sword.h"
#include "tests/support/TestWorld.h"

namespace hc {
namespace {

// Drives a Combat component on a hand-built player and checks its fields, the objects it switches
// and the log. build() stores the weapon choice, assembles the player, cameras and HUD, then wakes
// them; it has to run before the helpers that use the player, crosshair or cameras. Tests then
// change the stored settings, call Attack() or ShowHideCUI(), or feed input, and step the world
// where the effect belongs to a frame. The last test builds its own world and checks that the
// melee weapons switch their hit volumes on and off.
class CombatTest : public ::testing::Test {
 protected:
  // The choice is stored before the player wakes, because Combat reads it at start and then not
  // again until an attack. Calling build() after changing other settings, such as the bullet
  // count, lets the first frame see them too.
  void build(const std::string& selected = "") {
    w.engine().settings().setString("SelectedItem", selected);
    Object& p = w.object("Player");
    p.setTag("Player");
    anim = p.add<Animator>();  // no controller: it keeps the state and triggers it is given
    p.add<RigidBody>()->useGravity = false;
    auto* capsule = p.add<CapsuleCollider>();
    capsule->radius = 0.4f;
    capsule->height = 1.8f;
    capsule->center = {0, 0.9f, 0};
    Object& body = w.object("Body", &p);
    (void)body;
    Object& aimCam = w.object("AimCamera", &p);
    aimCam.transform().setLocalPosition({0.7f, 1.85f, -2.4f});
    aim = aimCam.add<Camera>();
    // This camera must be added after AimCamera: Combat takes the first camera among the player's
    // children as the aim camera, so swapping the two would leave the aim pointer on the wrong
    // one.
    Object& other = w.object("SecondCamera", &p);
    other.add<Camera>();

    Object& follow = w.object("Main Camera");
    follow.transform().setPosition({0, 3, -6});
    followCam = follow.add<Camera>();

    Object& hud = w.object("HUD");
    hud.add<Canvas>();
    hud.add<RectTransform>();
    cui = &w.object("AimOverlay", &hud);
    cross = &w.object("Crosshair", &hud);
    cross->add<RectTransform>()->sizeDelta = {96, 96};
    counter = &w.object("BulletsText", &hud);
    counter->add<RectTransform>();
    counter->add<Text>();

    // The handles are filled in before anything wakes, so Combat finds its overlay, crosshair and
    // counter in its first frame.
    combat = p.add<Combat>();
    combat->CUI = cui->handle();
    combat->targetImage = cross->handle();
    combat->bullets = counter->handle();
    player = &p;
    w.wake(follow);
    w.wake(hud);
    w.wake(p);
    w.step();
  }
  Object& box(const std::string& name, const std::string& tag, glm::vec3 at) {
    Object& b = w.object(name);
    b.setTag(tag);
    b.transform().setPosition(at);
    b.add<BoxCollider>()->size = {1, 2, 1};
    w.wake(b);
    return b;
  }
  // Takes the centre of the laid-out rectangle, not its corner: the crosshair is 96 pixels wide,
  // so a left edge at 400 gives 448.
  glm::vec2 crossAt() {
    ScreenRect r = cross->get<RectTransform>()->rect(Screen::of(w.engine()).size());
    return {r.x + r.w / 2, r.y + r.h / 2};  // top-left pixels
  }
  // The aimed point lies 1.5 above the target's origin. The camera's screen point counts y from
  // the bottom while crossAt() counts from the top, hence the flip: on a screen 600 high, a y of
  // 450 becomes 150.
  glm::vec2 expectedCrossFor(const Object& target) {
    glm::vec3 s = aim->worldToScreenPoint(target.transform().position() + glm::vec3(0, 1.5f, 0));
    return {s.x, Screen::of(w.engine()).size().y - s.y};
  }
  // Both positions are set with no step between them, so the next step sees the whole drag as one
  // movement. The finger stays down at the end point; a later drag of the same finger should begin
  // there, or the jump to its new start would add to the turn.
  void finger(int id, glm::vec2 from, glm::vec2 to) {
    w.engine().input().setFinger(id, from);
    w.engine().input().setFinger(id, to);
  }
  // Maps the upper half of the circle to negative headings so that left turns compare simply: 350
  // becomes -10, while 180 stays 180.
  float yaw() const {
    float y = player->transform().eulerAngles().y;
    return y > 180 ? y - 360 : y;
  }

  test::TestWorld w;
  Object* player = nullptr;
  Object *cui = nullptr, *cross = nullptr, *counter = nullptr;
  Animator* anim = nullptr;
  Camera *aim = nullptr, *followCam = nullptr;
  Combat* combat = nullptr;
};

TEST_F(CombatTest, TheStoredChoiceDecidesTheAttackAndWhetherAGunIsHeld) {
  struct Case {
    const char* selected;
    const char* state;    // cross-faded into, or
    const char* trigger;  // fired
    bool gun;
  };
  // Each row expects either a state or a trigger, never both. The match is exact: the wrongly
  // cased "item1" and "ITEM4" and the unknown "Item6" all end in a punch, just as an empty choice
  // does.
  const Case cases[] = {
      {"", "Punch", nullptr, false},      {"Item1", nullptr, "Shoot", true},  {"Item2", "Axe", nullptr, false},
      {"Item3", "Sword", nullptr, false}, {"Item4", nullptr, "MP5", true},    {"Item5", nullptr, "MP5", true},
      {"item1", "Punch", nullptr, false}, {"ITEM4", "Punch", nullptr, false}, {"Item6", "Punch", nullptr, false},
  };
  build();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.selected);
    // A row must not inherit the trigger of the one before: after Item1 fires Shoot, the Item2 row
    // expects Shoot to be unset. Idle is then the known state that gun rows have to leave alone.
    anim->Rebind();
    anim->Play("Idle");
    w.engine().settings().setString("SelectedItem", c.selected);
    combat->Attack();
    EXPECT_EQ(anim->currentState(), c.state ? c.state : "Idle");
    // Both triggers are looked at in each row, so a gun that fires the other gun's trigger fails
    // as well: Item1 needs Shoot set and MP5 unset.
    for (const char* t : {"Shoot", "MP5"})
      EXPECT_EQ(anim->triggerSet(t), c.trigger && std::string(c.trigger) == t) << t;
    EXPECT_EQ(combat->haveGun, c.gun) << "the attack re-reads the weapon";
    // No step has run since Attack(), so the attack itself has to switch the crosshair; waiting
    // for the next frame would fail here.
    EXPECT_EQ(cross->activeSelf(), c.gun) << "the crosshair shows exactly with a gun";
  }
}

TEST_F(CombatTest, AChoiceMadeLaterShowsOnlyAfterTheNextAttack) {
  build("");
  EXPECT_FALSE(combat->haveGun);
  w.engine().settings().setString("SelectedItem", "Item1");
  // A frame passes with the new choice stored, which would expose a Combat that re-read the
  // setting in its update.
  w.step();
  EXPECT_FALSE(cross->activeSelf()) << "haveGun follows the choice only at start and after attacks";
  combat->Attack();
  w.step();
  EXPECT_TRUE(cross->activeSelf());
}

TEST_F(CombatTest, AimModeSwitchesCamerasOverlayAndCounter) {
  w.engine().settings().setInt("Bullets", 17);
  build("Item4");
  EXPECT_FALSE(cui->activeSelf());
  EXPECT_FALSE(aim->enabled()) << "the first camera among the player's children is the aim camera";
  EXPECT_TRUE(followCam->enabled());
  EXPECT_FALSE(counter->activeSelf());

  // ShowHideCUI() is a toggle, so the first call enters aim mode and the second one, further down,
  // leaves it.
  combat->ShowHideCUI();
  w.step();
  EXPECT_TRUE(combat->isCUI);
  EXPECT_TRUE(cui->activeSelf());
  EXPECT_TRUE(aim->enabled());
  EXPECT_FALSE(followCam->enabled());
  EXPECT_TRUE(counter->activeSelf());
  EXPECT_EQ(counter->get<Text>()->text, "Bullets: 17");
  // Only the stored stock changes here, with no shot and no attack; one frame is enough for the
  // counter to follow it.
  w.engine().settings().setInt("Bullets", 16);
  w.step();
  EXPECT_EQ(counter->get<Text>()->text, "Bullets: 16");

  combat->ShowHideCUI();
  w.step();
  EXPECT_FALSE(cui->activeSelf());
  EXPECT_FALSE(aim->enabled());
  EXPECT_TRUE(followCam->enabled());
  EXPECT_FALSE(counter->activeSelf());
  EXPECT_TRUE(cross->activeSelf()) << "a gun's crosshair stays out of aim mode";
}

TEST_F(CombatTest, FistsShowNoCrosshairOrCounterEvenWhileAiming) {
  build("");
  combat->ShowHideCUI();
  w.step();
  EXPECT_FALSE(cross->activeSelf());
  EXPECT_FALSE(counter->activeSelf());
}

// Each target is removed before the next appears, so one box at a time can be ahead. The targets'
// origins are at y 1, so the crosshair has to land on the projection of y 2.5, within half a
// pixel.
TEST_F(CombatTest, TheCrosshairLocksOntoEnemiesAndCarsAheadOnly) {
  build("Item1");
  Object& wall = box("Wall", "Untagged", {0, 1, 8});
  glm::vec2 start = crossAt();
  // Aim mode is switched on only after the resting place is recorded, so a move caused by the wall
  // would show as a difference.
  combat->ShowHideCUI();
  w.step();
  EXPECT_EQ(crossAt(), start) << "a wall ahead leaves the crosshair where it was";
  EXPECT_FALSE(w.log().contains("Raycast Done"));

  w.scene().destroy(wall);
  Object& enemy = box("Enemy", "Enemy", {2, 1, 10});
  // The looked-at point has the player's own height of 0, so the player turns without tilting, and
  // the aim camera, its child, turns with it.
  player->transform().lookAt({2, 0, 10});
  w.step(2);
  EXPECT_TRUE(w.log().contains("Raycast Done"));
  EXPECT_LT(glm::distance(crossAt(), expectedCrossFor(enemy)), 0.5f);

  w.scene().destroy(enemy);
  Object& car = box("Car", "Car", {-3, 1, 12});
  player->transform().lookAt({-3, 0, 12});
  w.step(2);
  EXPECT_LT(glm::distance(crossAt(), expectedCrossFor(car)), 0.5f);
}

TEST_F(CombatTest, OutOfAimModeOrWithoutAGunTheCrosshairDoesNotMove) {
  build("Item1");
  // The enemy stands straight ahead of the player, so what keeps the crosshair still is the
  // missing aim mode at first and the missing gun later.
  box("Enemy", "Enemy", {0, 1, 10});
  glm::vec2 start = crossAt();
  w.step(3);
  EXPECT_TRUE(cross->activeSelf());
  EXPECT_EQ(crossAt(), start) << "shown but not moved out of aim mode";

  w.engine().settings().setString("SelectedItem", "Item2");
  // Storing Item2 is not enough, as haveGun would still be true from Item1; the attack makes
  // Combat read the choice again.
  combat->Attack();  // the axe now
  combat->ShowHideCUI();
  w.step(3);
  EXPECT_EQ(crossAt(), start);
  EXPECT_FALSE(w.log().contains("Raycast Done"));
}

TEST_F(CombatTest, AFingerDragTurnsThePlayerByItsPixelsWhileAimingEvenWhenPaused) {
  build("Item1");
  finger(0, {900, 500}, {930, 520});
  w.step();
  EXPECT_NEAR(yaw(), 0, 1e-4f) << "no turning out of aim mode";

  combat->ShowHideCUI();
  w.engine().setTimeScale(0);
  // The drag also goes up 20 pixels, which must not change the heading.
  finger(0, {930, 520}, {960, 500});
  w.step();
  EXPECT_NEAR(yaw(), 30, 1e-3f) << "30 pixels to the right turn 30 degrees right, paused or not";

  // Two fingers: the first one turns, the second is ignored.
  finger(0, {960, 500}, {950, 500});
  // Finger 0 moves 10 pixels left, so 30 - 10 = 20. If the 200 pixels of finger 1 counted too, the
  // heading would end far from that.
  finger(1, {200, 200}, {400, 200});
  w.step();
  EXPECT_NEAR(yaw(), 20, 1e-3f);

  // A finger that rests does not turn.
  w.engine().input().setFinger(0, {950, 500});
  // The position is the one finger 0 already had, so its movement is 0 although it is still down.
  w.step();
  EXPECT_NEAR(yaw(), 20, 1e-3f);

  // With no finger down the mouse turns the aim: 50 pixels to the right (an axis of 5) turn 10 degrees.
  w.engine().input().liftFinger(0);
  w.engine().input().liftFinger(1);
  // This frame runs with both fingers up before the mouse moves, so that the turn measured next is
  // the mouse's alone: 20 + 10 = 30.
  w.step();
  w.engine().input().addAxis("Mouse X", 5.0f);
  w.step();
  EXPECT_NEAR(yaw(), 30, 1e-3f);
  combat->ShowHideCUI();
  w.engine().input().addAxis("Mouse X", 5.0f);
  w.step();
  EXPECT_NEAR(yaw(), 30, 1e-3f) << "out of aim mode the mouse leaves the player alone";
}

TEST(MeleeWeapons, HitVolumesAreLiveOnlyBetweenOnAndOff) {
  test::TestWorld w;
  Object& p = w.object("Player");
  Object& fist = w.object("Fist", &p);
  Object& blade = w.object("Blade", &p);
  Object& head = w.object("AxeHead", &p);
  auto* punch = p.add<Punch>();
  auto* sword = p.add<Sword>();
  auto* axe = p.add<Axe>();
  punch->punch = fist.handle();
  sword->sword = blade.handle();
  axe->axe = head.handle();
  w.wake(p);
  w.step();
  for (Object* v : {&fist, &blade, &head}) EXPECT_FALSE(v->activeSelf()) << v->name() << " starts switched off";

  struct Case {
    Object* volume;
    // The three weapons share no interface for their On and Off methods, so each row wraps its own
    // pair in callables.
    std::function<void()> on, off;
  };
  const Case cases[] = {
      {&fist, [&] { punch->PunchOn(); }, [&] { punch->PunchOff(); }},
      {&blade, [&] { sword->SwordOn(); }, [&] { sword->SwordOff(); }},
      {&head, [&] { axe->AxeOn(); }, [&] { axe->AxeOff(); }},
  };
  int lines = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.volume->name());
    c.on();
    EXPECT_TRUE(c.volume->activeSelf());
    // The log is never cleared, so the expected count grows 1, 2, 3. An Off call that wrote the
    // line as well would make the next row's count too high.
    EXPECT_EQ(w.log().count("Punch"), ++lines) << "every weapon writes the same line";
    c.off();
    EXPECT_FALSE(c.volume->activeSelf());
  }
}

}  // namespace
}  // namespace hc
