// The fighting controller: the weapon choice and what the attack starts, the turn toward an enemy within
// reach, aim mode and its cameras, the crosshair locking onto enemies and cars or showing where a shot
// lands, finger drags and the right-button mouse turning and pitching the aim; the melee hit volumes.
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
#include "player/Gun.h"
#include "player/Punch.h"
#include "player/Sword.h"
#include "tests/support/TestWorld.h"

namespace hc {
namespace {

// Each test calls build() itself, once its stored settings are in place, so the pointers below are
// null until then. build() ends with one step, and a test therefore starts from a player whose
// components have woken and updated once.
class CombatTest : public ::testing::Test {
 protected:
  // The choice is stored first because Combat reads it when it starts. A change made after build()
  // needs an Attack() before it counts.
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
    // AimCamera is created before SecondCamera, and that order matters: Combat takes the first
    // camera among the player's children for aiming. Swapping the two would leave `aim` pointing
    // at the wrong one.
    Object& aimCam = w.object("AimCamera", &p);
    aimCam.transform().setLocalPosition({0.7f, 1.85f, -2.4f});
    aim = aimCam.add<Camera>();
    Object& other = w.object("SecondCamera", &p);
    other.add<Camera>();

    // The follow camera and the HUD stand outside the player, so they outlive it when a test
    // destroys the player.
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

    combat = p.add<Combat>();
    // The handles are filled in before the player is woken, so Combat finds its overlay, crosshair
    // and counter from its first update on.
    combat->CUI = cui->handle();
    combat->targetImage = cross->handle();
    combat->bullets = counter->handle();
    player = &p;
    w.wake(follow);
    w.wake(hud);
    w.wake(p);
    w.step();
  }
  // `at` is the middle of a box 1 wide, 2 high and 1 deep. A box at {0, 1, 8} stands on the ground
  // from y 0 to 2 and has its near face at z 7.5.
  Object& box(const std::string& name, const std::string& tag, glm::vec3 at) {
    Object& b = w.object(name);
    b.setTag(tag);
    b.transform().setPosition(at);
    b.add<BoxCollider>()->size = {1, 2, 1};
    w.wake(b);
    return b;
  }
  glm::vec2 crossAt() {
    ScreenRect r = cross->get<RectTransform>()->rect(Screen::of(w.engine()).size());
    return {r.x + r.w / 2, r.y + r.h / 2};  // top-left pixels
  }
  // The camera's screen point counts y from the bottom and crossAt() from the top, hence the flip.
  // The result depends on where the aim camera is now, so call it after the step that moved the
  // player or the pitch.
  glm::vec2 expectedCrossAt(glm::vec3 world) {
    glm::vec3 s = aim->worldToScreenPoint(world);
    return {s.x, Screen::of(w.engine()).size().y - s.y};
  }
  // A locked crosshair sits 1.5 above the target's position, not where the ray meets its collider:
  // for an enemy at {2, 1, 10} that is {2, 2.5, 10}.
  glm::vec2 expectedCrossFor(const Object& target) {
    return expectedCrossAt(target.transform().position() + glm::vec3(0, 1.5f, 0));
  }
  // Both positions are set with no step between them, so the whole drag falls within one frame.
  void finger(int id, glm::vec2 from, glm::vec2 to) {
    w.engine().input().setFinger(id, from);
    w.engine().input().setFinger(id, to);
  }
  // Folds the heading so that left turns read as negative: 329.04 becomes -30.96.
  float yaw() const {
    float y = player->transform().eulerAngles().y;
    return y > 180 ? y - 360 : y;
  }

  // The world owns the objects. The pointers below refer to those made by the latest build().
  test::TestWorld w;
  Object* player = nullptr;
  Object *cui = nullptr, *cross = nullptr, *counter = nullptr;
  Animator* anim = nullptr;
  Camera *aim = nullptr, *followCam = nullptr;
  Combat* combat = nullptr;
};

// Names must match exactly, case included: "item1", "ITEM4", the unknown "Item6" and the empty
// choice all fall back to the punch.
TEST_F(CombatTest, TheStoredChoiceDecidesTheAttackAndWhetherAGunIsHeld) {
  struct Case {
    const char* selected;
    // Each row fills in either state or trigger. With a null state the animator is expected to
    // stay in "Idle".
    const char* state;    // cross-faded into, or
    const char* trigger;  // fired
    bool gun;
  };
  const Case cases[] = {
      {"", "Punch", nullptr, false},      {"Item1", nullptr, "Shoot", true},  {"Item2", "Axe", nullptr, false},
      {"Item3", "Sword", nullptr, false}, {"Item4", nullptr, "MP5", true},    {"Item5", nullptr, "MP5", true},
      {"item1", "Punch", nullptr, false}, {"ITEM4", "Punch", nullptr, false}, {"Item6", "Punch", nullptr, false},
  };
  build();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.selected);
    // Every row starts from the same animator. Otherwise the "Shoot" set by the Item1 row would
    // still be there when the Item2 row expects it unset.
    anim->Rebind();
    anim->Play("Idle");
    w.engine().settings().setString("SelectedItem", c.selected);
    combat->Attack();
    EXPECT_EQ(anim->currentState(), c.state ? c.state : "Idle");
    // Both triggers are checked in every row, so firing the wrong one fails as well. The null test
    // comes first because a std::string must not be built from a null pointer.
    for (const char* t : {"Shoot", "MP5"})
      EXPECT_EQ(anim->triggerSet(t), c.trigger && std::string(c.trigger) == t) << t;
    EXPECT_EQ(combat->haveGun, c.gun) << "the attack re-reads the weapon";
    EXPECT_EQ(counter->activeSelf(), c.gun) << "the bullet count shows exactly while a gun is in hand";
    EXPECT_FALSE(cross->activeSelf()) << "no crosshair out of aim mode";
  }
}

TEST_F(CombatTest, AChoiceMadeLaterShowsOnlyAfterTheNextAttack) {
  build("");
  EXPECT_FALSE(combat->haveGun);
  w.engine().settings().setString("SelectedItem", "Item1");
  w.step();
  EXPECT_FALSE(counter->activeSelf()) << "haveGun follows the choice only at start and after attacks";
  combat->Attack();
  w.step();
  EXPECT_TRUE(counter->activeSelf());
}

TEST_F(CombatTest, AimModeSwitchesCamerasOverlayAndCounter) {
  w.engine().settings().setInt("Bullets", 17);
  build("Item4");
  EXPECT_FALSE(cui->activeSelf());
  EXPECT_FALSE(aim->enabled()) << "the first camera among the player's children is the aim camera";
  EXPECT_TRUE(followCam->enabled());
  EXPECT_TRUE(counter->activeSelf()) << "a gun in hand shows its bullets";
  EXPECT_EQ(counter->get<Text>()->text, "Bullets: 17");
  EXPECT_FALSE(cross->activeSelf());

  combat->ShowHideCUI();
  w.step();
  EXPECT_TRUE(combat->isCUI);
  EXPECT_TRUE(cui->activeSelf());
  EXPECT_TRUE(aim->enabled());
  EXPECT_FALSE(followCam->enabled());
  EXPECT_TRUE(cross->activeSelf());
  EXPECT_TRUE(counter->activeSelf());
  w.engine().settings().setInt("Bullets", 16);
  w.step();
  EXPECT_EQ(counter->get<Text>()->text, "Bullets: 16");

  combat->ShowHideCUI();
  w.step();
  EXPECT_FALSE(cui->activeSelf());
  EXPECT_FALSE(aim->enabled());
  EXPECT_TRUE(followCam->enabled());
  EXPECT_TRUE(counter->activeSelf());
  EXPECT_FALSE(cross->activeSelf()) << "the crosshair leaves with aim mode";
}

// The aim camera is a child of the player and disappears with it. If the follow camera were not
// switched back on, no camera would be left to show the scene.
TEST_F(CombatTest, DyingOrGoingWhileAimingGivesTheViewBackToTheFollowCamera) {
  build("Item1");
  combat->ShowHideCUI();
  w.step();
  ASSERT_FALSE(followCam->enabled());
  w.scene().destroy(*player);
  w.step();
  EXPECT_TRUE(followCam->enabled()) << "the aim camera went with the player";
  EXPECT_FALSE(cui->activeSelf());
  EXPECT_FALSE(cross->activeSelf());
}

TEST_F(CombatTest, FistsShowNoCrosshairOrCounterEvenWhileAiming) {
  build("");
  combat->ShowHideCUI();
  w.step();
  EXPECT_FALSE(cross->activeSelf());
  EXPECT_FALSE(counter->activeSelf());
}

TEST_F(CombatTest, TheCrosshairLocksOntoEnemiesAndCarsAheadOnly) {
  build("Item1");
  Object& wall = box("Wall", "Untagged", {0, 1, 8});
  combat->ShowHideCUI();
  w.step();
  // The wall's near face is at z 7.5 and a level shot flies at height 1.5, which gives the
  // expected point.
  EXPECT_LT(glm::distance(crossAt(), expectedCrossAt({0, 1.5f, 7.5f})), 0.5f)
      << "a wall ahead is no target: the crosshair shows where a shot meets it";
  // This log line marks a lock on an enemy or a car, so it must not have appeared while only the
  // wall was ahead.
  EXPECT_FALSE(w.log().contains("Raycast Done"));

  w.scene().destroy(wall);
  Object& enemy = box("Enemy", "Enemy", {2, 1, 10});
  // The target point is at the player's own height, so lookAt changes the heading and leaves the
  // player level.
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
  box("Enemy", "Enemy", {0, 1, 10});
  glm::vec2 start = crossAt();
  w.step(3);
  EXPECT_FALSE(cross->activeSelf());
  EXPECT_EQ(crossAt(), start) << "not moved out of aim mode";

  w.engine().settings().setString("SelectedItem", "Item2");
  // Storing "Item2" is not enough: until an attack re-reads the choice the gun stays in hand, and
  // the crosshair would move in aim mode. The enemy 10 ahead is out of reach, so the attack does
  // not turn the player.
  combat->Attack();  // the axe now
  combat->ShowHideCUI();
  w.step(3);
  EXPECT_EQ(crossAt(), start);
  EXPECT_FALSE(w.log().contains("Raycast Done"));
}

TEST_F(CombatTest, AFingerDragTurnsThePlayerByItsPixelsWhileAimingEvenWhenPaused) {
  build("Item1");
  // If this drag counted, the yaw would be 30.
  finger(0, {900, 500}, {930, 520});
  w.step();
  EXPECT_NEAR(yaw(), 0, 1e-4f) << "no turning out of aim mode";

  combat->ShowHideCUI();
  w.engine().setTimeScale(0);
  finger(0, {930, 520}, {960, 500});
  w.step();
  EXPECT_NEAR(yaw(), 30, 1e-3f) << "30 pixels to the right turn 30 degrees right, paused or not";

  // Two fingers: the first one turns, the second is ignored.
  finger(0, {960, 500}, {950, 500});
  // The first finger went 10 pixels left, from 30 degrees to 20. Had the second one's 200 pixels
  // counted, the yaw would be far off.
  finger(1, {200, 200}, {400, 200});
  w.step();
  EXPECT_NEAR(yaw(), 20, 1e-3f);

  // A finger that rests does not turn.
  w.engine().input().setFinger(0, {950, 500});
  w.step();
  EXPECT_NEAR(yaw(), 20, 1e-3f);

  // Drags up and down pitch the aim, half a degree a pixel, as far as its limit: the drag above went
  // 20 pixels down.
  EXPECT_NEAR(combat->aimPitch, 10, 1e-3f);
  // Finger y grows upward and a negative pitch looks up: 60 pixels up at half a degree each take
  // the pitch from 10 to -20.
  finger(0, {950, 500}, {950, 560});
  w.step();
  EXPECT_NEAR(combat->aimPitch, -20, 1e-3f);
  // This asks for at least 40 degrees more, to -60 or beyond, and the pitch stops at the limit. x
  // stays at 950, so the yaw must not change.
  finger(0, {950, 540}, {950, 640});
  w.step();
  EXPECT_NEAR(combat->aimPitch, -Combat::kPitchUp, 1e-3f);
  EXPECT_NEAR(yaw(), 20, 1e-3f);
}

TEST_F(CombatTest, TheMouseAimsOnlyWhileItsRightButtonIsHeld) {
  build("Item1");
  Input& in = w.engine().input();
  combat->ShowHideCUI();
  w.step();
  // Moving the pointer to a button swings nothing.
  in.addAxis("Mouse X", 5.0f);
  in.addAxis("Mouse Y", 5.0f);
  w.step();
  EXPECT_NEAR(yaw(), 0, 1e-4f);
  EXPECT_EQ(combat->aimPitch, 0.0f);

  // Held: 50 pixels to the right (an axis of 5) turn 10 degrees; 50 pixels down lower the aim 10.
  in.holdKey(Key::Mouse1, KeySource::Mouse, true);
  // An axis amount counts for one step. If the 5 added before the button was held had been kept,
  // the yaw would come out at 20 instead of 10.
  in.addAxis("Mouse X", 5.0f);
  in.addAxis("Mouse Y", -5.0f);
  w.step();
  EXPECT_NEAR(yaw(), 10, 1e-3f);
  EXPECT_NEAR(combat->aimPitch, 10, 1e-3f);
  EXPECT_NEAR(aim->object().transform().localEulerAngles().x, 10, 1e-2f) << "the aim camera pitches along";
  // At 2 degrees per unit of axis this asks for 100 degrees on top of the 10 already there.
  in.addAxis("Mouse Y", -50.0f);
  w.step();
  EXPECT_NEAR(combat->aimPitch, Combat::kPitchDown, 1e-3f) << "as far as the limit";
  glm::vec3 d = combat->aimDirection();
  // For a direction of length 1, y is minus the sine of the pitch, so asin(-d.y) gives the pitch
  // back.
  EXPECT_NEAR(glm::degrees(std::asin(-d.y)), Combat::kPitchDown, 1e-2f) << "the shot follows the pitch";

  // The left button stands in for a finger on a desktop: it attacks, it does not turn.
  in.holdKey(Key::Mouse1, KeySource::Mouse, false);
  in.holdKey(Key::Mouse0, KeySource::Mouse, true);
  // 90 pixels would turn the player from 10 to 100 degrees if this finger were taken for a real
  // drag.
  finger(0, {900, 500}, {990, 500});
  w.step();
  EXPECT_NEAR(yaw(), 10, 1e-3f);
  in.holdKey(Key::Mouse0, KeySource::Mouse, false);
  in.liftFinger(0);
  w.step();

  // Out of aim mode and back in: level again, facing where the player faces.
  combat->ShowHideCUI();
  in.holdKey(Key::Mouse1, KeySource::Mouse, true);
  in.addAxis("Mouse X", 5.0f);
  w.step();
  EXPECT_NEAR(yaw(), 10, 1e-3f) << "out of aim mode the mouse leaves the player alone";
  // The right button is still down, but no axis was added for this step, so a pitch of 0 shows
  // that leaving and re-entering cleared the one left at kPitchDown.
  combat->ShowHideCUI();
  w.step();
  EXPECT_EQ(combat->aimPitch, 0.0f);
  EXPECT_NEAR(aim->object().transform().localEulerAngles().x, 0, 1e-3f);
}

TEST_F(CombatTest, TheLeftButtonOrFAttacksWhileTheGameRuns) {
  build("");
  Input& in = w.engine().input();
  for (Key k : {Key::F, Key::Mouse0}) {
    SCOPED_TRACE(std::string(keyName(k)));
    // The first key leaves the animator in "Punch", which would make the second key's checks
    // meaningless.
    anim->Play("Idle");
    w.engine().setTimeScale(0);
    in.holdKey(k, KeySource::Keyboard, true);
    w.step();
    EXPECT_EQ(anim->currentState(), "Idle") << "paused, nothing is struck";
    // The key is let go and stepped while still paused, so the press after the pause is a new one
    // and not the old one held over.
    in.holdKey(k, KeySource::Keyboard, false);
    w.step();
    w.engine().setTimeScale(1);
    in.holdKey(k, KeySource::Keyboard, true);
    w.step();
    EXPECT_EQ(anim->currentState(), "Punch");
    in.holdKey(k, KeySource::Keyboard, false);
    w.step();
  }
}

// Reach is not a plain distance: the enemy at {-1.2, 0, 2.0} is 2.33 away and is turned to, while
// the one at {2.0, 0, 0.5} is 2.06 away and is not. The expected yaw is atan(x / z), so -1.2 over
// 2.0 gives -30.96.
TEST_F(CombatTest, AnAttackTurnsThePlayerToTheNearestEnemyWithinReach) {
  struct Case {
    const char* what;
    std::vector<glm::vec3> enemies;
    float yaw;  // the player's heading after the attack
  };
  const Case cases[] = {
      {"ahead and to the right", {{1.5f, 0, 1.5f}}, 45},
      {"to the left, at the edge of reach", {{-1.2f, 0, 2.0f}}, -30.96f},
      {"too far", {{0, 0, 2.7f}}, 0},
      {"too far to the side", {{2.0f, 0, 0.5f}}, 0},
      {"behind", {{0, 0, -1.5f}}, 0},
      {"the nearer of two", {{1.0f, 0, 2.0f}, {-0.5f, 0, 1.0f}}, -26.565f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    build("");
    std::vector<Object*> made;
    for (size_t i = 0; i < c.enemies.size(); ++i)
      made.push_back(&box("Thug" + std::to_string(i), "Enemy", c.enemies[i]));
    // At 1.0 ahead it is nearer than every enemy in the table, the closest of which is 1.12 away.
    // If it counted, the yaw would stay 0 in the rows that expect a turn.
    box("Passerby", "Ped", {0, 0, 1.0f});  // not an enemy: never turned to
    combat->Attack();
    EXPECT_NEAR(yaw(), c.yaw, 1e-2f);
    // The punch is thrown even when nobody is within reach.
    EXPECT_EQ(anim->currentState(), "Punch");
    // All rows share one world and each calls build() again, so everything it made must go. The
    // HUD and the main camera are not children of the player and are destroyed separately;
    // leftovers would be found by name or fought in the next row.
    for (Object* o : made) w.scene().destroy(*o);
    w.scene().destroy(*w.scene().find("Passerby"));
    w.scene().destroy(*player);
    w.scene().destroy(*w.scene().find("HUD"));
    w.scene().destroy(*w.scene().find("Main Camera"));
    w.step();
  }
}

TEST_F(CombatTest, TheGunShootsAlongThePitchedAim) {
  w.engine().settings().setInt("Bullets", 5);
  build("Item1");
  Gun* gun = player->add<Gun>();
  // The gun was added after build() had woken the player, so the player is woken again for it.
  w.wake(*player);
  Object& high = box("High", "Untagged", {0, 5.5f, 10});  // 4 above the muzzle's level, 10 ahead
  combat->ShowHideCUI();
  // Written straight into the field, with no input behind it, so the value has to last through the
  // two steps before the shot.
  combat->aimPitch = -21.801f;  // atan(4 / 10) above the level
  w.step(2);
  gun->Shoot();
  EXPECT_EQ(w.engine().settings().getInt("Bullets"), 4);
  w.step();
  // The box's near face is at z 9.5, where a slope of 4 in 10 has climbed 3.8 above the muzzle's
  // 1.5. That is 5.3, within the box's span from 4.5 to 6.5.
  EXPECT_LT(glm::distance(crossAt(), expectedCrossAt({0, 1.5f + 3.8f, 9.5f})), 1.0f)
      << "the crosshair shows where the pitched shot lands";
  (void)high;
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
  // The handles are set before the wake, so each weapon can switch its volume off as it starts.
  punch->punch = fist.handle();
  sword->sword = blade.handle();
  axe->axe = head.handle();
  w.wake(p);
  w.step();
  for (Object* v : {&fist, &blade, &head}) EXPECT_FALSE(v->activeSelf()) << v->name() << " starts switched off";

  struct Case {
    Object* volume;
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
    // The count runs on over the three weapons, 1, 2, 3. An "off" that also wrote the line would
    // upset the next weapon's count.
    EXPECT_EQ(w.log().count("Punch"), ++lines) << "every weapon writes the same line";
    c.off();
    EXPECT_FALSE(c.volume->activeSelf());
  }
}

}  // namespace
}  // namespace hc
