// The life of walking characters: what hurts them, how each kind dies and what the death reports.
#include <memory>

#include "platform/core/Settings.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/RigidBody.h"
#include "platform/physics/SphereCollider.h"
#include "platform/render/Camera.h"
#include "platform/render/Screen.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Widgets.h"
#include "population/AIChecking.h"
#include "population/HealthBar.h"
#include "population/Hostage.h"
#include "population/PlayerHealth.h"
#include "population/SetDes.h"
#include "population/Thief.h"
#include "tests/population/PopulationFixture.h"

namespace hc::test {
namespace {

// Walking characters are hurt by fists, shots and cars, and the tests check the life left, the
// blood and cash spawned and the mission result. Most tests build a character asleep, add what the
// case needs, wake it and step once before hurting it. Harm comes through contact handlers fed a
// hand-made Contact, through ApplyDamage, through real overlaps in the physics, or by setting life
// directly. A hit changes life at once, while dying waits for the next step, so checks on death
// follow another w.step(). The last tests watch the sliders and bars that show a life on screen.
class PedTest : public CityTest {
 protected:
  // Something that touches a character: a collider on an object of that tag.
  Contact touchBy(const std::string& tag) {
    Object& o = w.object(tag + "Thing");
    o.setTag(tag);
    o.transform().setPosition({500, 0, 500});  // touches nothing in the world: the test delivers its contacts
    auto* box = o.add<BoxCollider>();
    box->isTrigger = true;
    w.wake(o);
    // otherBody stays at its default here, so the handlers can only find the tag on the touching
    // object itself.
    Contact c;
    c.other = o.handle();
    c.collider = box->handle();
    return c;
  }
  // A punch that lands and is pulled back again, so that the next one is a new touch.
  void punch(Ped& ped, const Contact& fist) {
    ped.onTriggerEnter(fist);
    ped.onTriggerExit(fist);
  }
};

// Runs each case in the same world: build a victim, set life to 0, step once, then compare the
// report with the table. The tag decides the result unless a Thief or Hostage component is
// present, which replaces it.
TEST_F(PedTest, EachKindOfDeathReportsItsOwnWay) {
  using F = MissionFailure;
  // The underscores keep these enumerators from hiding the Thief and Hostage classes that the loop
  // adds as components.
  enum Kind { Plain, Thief_, Hostage_ };
  struct Case {
    const char* tag;
    Kind kind;
    float targets;
    bool failed;
    F why;
    int cash;
  };
  // Each row reads tag, kind, targets counted, mission failed, reason, cash dropped. A plain Enemy
  // counts 1 target, but an Enemy who is also a thief counts 0; a plain Ped fails the mission, but
  // a thief with that tag does not. The player alone drops no cash.
  const Case cases[] = {
      {"Enemy", Plain, 1, false, F::Unnamed, 1},          {"Ped", Plain, 0, true, F::PasserbyKilled, 1},
      {"Enemy", Thief_, 0, false, F::Unnamed, 1},         {"Ped", Thief_, 0, false, F::Unnamed, 1},
      {"Untagged", Plain, 0, true, F::PasserbyKilled, 1}, {"Player", Plain, 0, true, F::PlayerBeaten, 0},
      {"Ped", Hostage_, 0, true, F::HostageKilled, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.tag) + (c.kind == Thief_ ? " thief" : c.kind == Hostage_ ? " hostage" : ""));
    // All cases share one world, so counters and spawn records left by the previous victim would
    // otherwise be added to this one's.
    missions() = {};
    content.spawned.clear();
    Object& o = character("Victim", c.tag, {3, 0, 4});
    o.add<AIChecking>();
    o.add<SetDes>();
    if (c.kind == Thief_) o.add<Thief>();
    if (c.kind == Hostage_) o.add<Hostage>();
    w.wake(o);
    w.step();
    // The object is gone by the end of the pass, when only a handle can still be asked whether it
    // exists.
    ObjectHandle h = o.handle();
    Ped* ped = o.get<Ped>();
    ped->life = 0;  // a hit only lowers life: the death runs in the next frame
    EXPECT_FALSE(ped->isDied);
    w.step();
    ASSERT_TRUE(h);
    EXPECT_TRUE(ped->isDied);
    EXPECT_EQ(state(o), "Dead");
    EXPECT_FLOAT_EQ(missions().targetAchieved, c.targets);
    EXPECT_EQ(missions().isFailed, c.failed);
    EXPECT_EQ(missions().failure, c.why) << "the death names what lost the mission";
    EXPECT_EQ(content.count("Cash"), c.cash);
    // Cash appears one unit above the feet: a victim at (3, 0, 4) leaves it at (3, 1, 4). It must
    // also be the latest thing spawned.
    if (c.cash) EXPECT_EQ(content.spawned.back().position, glm::vec3(3, 1, 4));
    const bool player = std::string(c.tag) == "Player";
    // The player keeps everything until his object goes; the others stop walking, fighting and living.
    EXPECT_EQ(ped->enabled(), player);
    EXPECT_EQ(o.get<AIChecking>()->enabled(), player);
    EXPECT_EQ(o.get<SetDes>()->enabled(), player);
    // The death runs once, however long the body stays.
    missions() = {};
    // At 60 frames a second, 50 frames are about 0.83 s, so the body is still there; the 12 more
    // below make 62, just past one second. The counters were cleared first, so a second report
    // would show up as a non-default value.
    w.step(50);
    EXPECT_TRUE(h);
    EXPECT_FALSE(missions().isFailed);
    EXPECT_FLOAT_EQ(missions().targetAchieved, 0);
    w.step(12);
    EXPECT_FALSE(h) << "removed a second after death";
  }
}

TEST_F(PedTest, DeadBodyWithRigidBodyStopsReactingToForces) {
  Object& o = w.object("Crate man");
  o.setTag("Enemy");
  o.add<BoxCollider>();
  auto* rb = o.add<RigidBody>();
  // Life is below 0 before he wakes, so the very first step is already his death. He has no
  // Animator either, and the death must manage without one.
  o.add<Ped>()->life = -5;
  w.wake(o);
  w.step();
  EXPECT_TRUE(rb->isKinematic);
}

TEST_F(PedTest, FourPunchesKillAndLaterOnesAreIgnored) {
  Object& o = character("Brawler", "Enemy", {0, 0, 0});
  auto* fight = o.add<SetDes>();
  w.wake(o);
  w.step();
  Ped* ped = o.get<Ped>();
  Contact fist = touchBy("Punch");
  // No step runs between the punches, so life goes 75, 50, 25, 0 with no chance for the death to
  // run. That is why isDied is still false after the loop.
  for (int i = 1; i <= 4; ++i) {
    punch(*ped, fist);
    EXPECT_FLOAT_EQ(ped->life, 100.0f - 25.0f * i);
    EXPECT_EQ(content.count("Blood"), i);
  }
  EXPECT_TRUE(fight->hitedOnce);
  // Blood appears 1.4 units above the character's position, here the origin.
  EXPECT_EQ(content.spawned.back().position, glm::vec3(0, 1.4f, 0));
  EXPECT_EQ(state(o), "Hited");
  EXPECT_FALSE(ped->isDied);

  // At 0 nothing more lands: no blood, no animation, no message.
  punch(*ped, fist);
  o.sendMessage("ApplyDamage", Value(30.0f));
  EXPECT_FLOAT_EQ(ped->life, 0.0f);
  EXPECT_EQ(content.count("Blood"), 4);
  EXPECT_EQ(state(o), "Hited");
  w.step();
  EXPECT_EQ(state(o), "Dead");
}

TEST_F(PedTest, GunshotsTakeTheirAmountAndAreLogged) {
  Object& o = character("Target", "Ped", {0, 0, 0});
  w.wake(o);
  w.step();
  for (int i = 0; i < 3; ++i) EXPECT_EQ(o.sendMessage("ApplyDamage", Value(30.0f)), 1);
  Ped* ped = o.get<Ped>();
  EXPECT_FLOAT_EQ(ped->life, 10.0f);
  // Each shot writes its amount to the log, so three shots of 30 leave three matches.
  EXPECT_EQ(w.log().count("30"), 3);
  EXPECT_EQ(content.count("Blood"), 3);
  w.step();
  EXPECT_FALSE(ped->isDied);
  // An overkill takes life below 0, and that is a death.
  o.sendMessage("ApplyDamage", Value(25));
  // 100 - 3 * 30 = 10, and 10 - 25 = -15: life is not held at 0. This amount is sent as an int
  // where the earlier ones were floats, and both must be accepted.
  EXPECT_FLOAT_EQ(ped->life, -15.0f);
  w.step();
  EXPECT_TRUE(ped->isDied);
}

TEST_F(PedTest, CarsKillPedestriansAndGangMembersButNotThePlayer) {
  struct Case {
    const char* tag;
    bool byTrigger;
    bool dies;
  };
  // Rows read tag, touched by trigger, dies. A Ped dies either way, an Enemy only from the
  // collision, and the Player from neither.
  const Case cases[] = {
      {"Ped", true, true},    {"Ped", false, true},    {"Enemy", true, false},
      {"Enemy", false, true}, {"Player", true, false}, {"Player", false, false},
  };
  Contact car = touchBy("Car");
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.tag) + (c.byTrigger ? " touched by a car's trigger" : " hit by a car's body"));
    content.spawned.clear();
    Object& o = character("Walker", c.tag, {0, 0, 0});
    w.wake(o);
    w.step();
    Ped* ped = o.get<Ped>();
    if (c.byTrigger)
      ped->onTriggerEnter(car);
    else
      ped->onCollisionEnter(car);
    // A car sets life straight to 0 inside the handler, so the result is checked without a step.
    EXPECT_FLOAT_EQ(ped->life, c.dies ? 0.0f : 100.0f);
    EXPECT_EQ(content.count("Blood"), c.dies ? 1 : 0);
    if (c.dies) EXPECT_EQ(state(o), "Hited");
  }
}

TEST_F(PedTest, ACarBodyRunningIntoAPedestrianKillsHim) {
  ground();
  Object& o = character("Walker", "Ped", {0, 0, 0});
  w.wake(o);
  Object& car = w.object("Car body");
  car.setTag("Car");
  car.transform().setPosition({0, 0, -8});
  auto* box = car.add<BoxCollider>();
  box->size = {1.8f, 1.2f, 4.2f};
  // With a height of 1.2 centred at 0.75, the box's underside is 0.15 above the ground, so it does
  // not drag on the plane. Gravity is off, which keeps it there.
  box->center = {0, 0.75f, 0};
  auto* rb = car.add<RigidBody>();
  rb->useGravity = false;
  rb->freezeRotation = true;
  w.wake(car);
  w.step(5);
  rb->setVelocity({0, 0, 6});
  // The front of the box starts at -8 + 2.1 = -5.9. At 6 units a second it needs about 54 frames
  // to reach the walker's trigger volume of radius 0.5, so 60 frames are just enough.
  w.step(60);
  EXPECT_FLOAT_EQ(o.get<Ped>()->life, 0.0f);
}

TEST_F(PedTest, ACarBodyBuiltOfChildCollidersCountsAsTheCar) {
  Object& car = w.object("Car body");
  car.setTag("Car");
  Object& panel = w.object("Bumper", &car);
  w.wake(car);
  Object& o = character("Walker", "Ped", {0, 0, 0});
  w.wake(o);
  Contact c;
  // The part touched is an untagged child; only otherBody leads to the object tagged Car. Looking
  // at other alone would leave the walker unhurt.
  c.other = panel.handle();
  c.otherBody = car.handle();
  o.get<Ped>()->onCollisionEnter(c);
  EXPECT_FLOAT_EQ(o.get<Ped>()->life, 0.0f);
}

// The physics makes these contacts itself. One fist overlaps two volumes of the same character,
// and counting each would take 50 instead of 25.
TEST_F(PedTest, AFistTouchingCapsuleAndTriggerVolumeLandsOnce) {
  ground();
  Object& o = character("Walker", "Ped", {0, 0, 0});
  w.wake(o);
  Object& fist = w.object("Fist");
  fist.setTag("Punch");
  fist.transform().setPosition({0, 1.2f, 5});
  auto* s = fist.add<SphereCollider>();
  s->isTrigger = true;
  s->radius = 0.2f;
  w.wake(fist);
  w.step(5);
  Ped* ped = o.get<Ped>();
  ASSERT_FLOAT_EQ(ped->life, 100.0f);

  fist.transform().setPosition({0, 1.2f, 0.1f});  // inside both the capsule and the trigger volume
  // Staying inside for five frames still costs a single 25, since a hit belongs to the start of a
  // touch and not to each frame of it.
  w.step(5);
  EXPECT_FLOAT_EQ(ped->life, 75.0f);
  fist.transform().setPosition({0, 1.2f, 5});
  w.step(5);
  fist.transform().setPosition({0, 1.2f, 0.1f});
  w.step(5);
  EXPECT_FLOAT_EQ(ped->life, 50.0f);
  // A fist switched off and on again in place (an enemy's swing) is a new touch.
  fist.setActive(false);
  // The fist must stay inactive over some steps for the old touch to end before the new one
  // begins.
  w.step(2);
  fist.setActive(true);
  w.step(5);
  EXPECT_FLOAT_EQ(ped->life, 25.0f);
}

TEST_F(PedTest, PlayerHealthIsMirroredUntilThePlayerIsGone) {
  Object& hud = w.object("HealthSlider");
  auto* slider = hud.add<Slider>();
  slider->maxValue = 100;
  hud.add<PlayerHealth>()->healthSlider = slider->handleAs<Slider>();
  w.wake(hud);
  Object& p = character("Player", "Player", {0, 0, 0});
  w.wake(p);
  w.step();
  EXPECT_FLOAT_EQ(slider->value, 100.0f);
  EXPECT_FLOAT_EQ(w.engine().settings().getFloat("PlayerHealth"), 100.0f);

  Ped* ped = p.get<Ped>();
  ped->life = 60;
  w.step();
  EXPECT_FLOAT_EQ(slider->value, 60.0f);
  ped->life = 10;
  // The player is at 10, so a punch of 25 takes him to -15, a value the slider cannot show until
  // its minimum is lowered.
  punch(*ped, touchBy("Punch"));  // 10 -> -15
  w.step();
  EXPECT_TRUE(ped->isDied);
  EXPECT_TRUE(missions().isFailed);
  EXPECT_TRUE(ped->enabled());
  w.step(30);
  // Half a second after the death the player object still exists, so his life is still being
  // copied. The setting holds the raw -15.
  EXPECT_FLOAT_EQ(w.engine().settings().getFloat("PlayerHealth"), -15.0f);
  EXPECT_FLOAT_EQ(slider->value, 0.0f) << "held at the slider's own minimum";
  slider->minValue = -100;
  w.step();
  EXPECT_FLOAT_EQ(slider->value, -15.0f);
  // With the 31 frames already stepped since the death, this makes 71, past the one second after
  // which the body is removed.
  w.step(40);
  ASSERT_EQ(w.scene().findWithTag("Player"), nullptr);
  // One more frame with no player in the scene: the slider must be neither reset nor written.
  w.step();
  EXPECT_FLOAT_EQ(slider->value, -15.0f) << "the slider keeps its last value";
}

TEST_F(PedTest, HealthBarFollowsItsTargetAndGoesWithIt) {
  Object& cam = w.object("Main Camera");
  cam.setTag("MainCamera");
  cam.add<Camera>();
  cam.transform().setPosition({0, 2, -10});
  w.wake(cam);
  Object& target = w.object("Thug");
  target.transform().setPosition({1, 0, 0});
  w.wake(target);
  Object& canvas = w.object("Canvas");
  canvas.add<RectTransform>();
  Object& bar = w.object("Bar", &canvas);
  auto* rect = bar.add<RectTransform>();
  auto* hb = bar.add<HealthBar>();
  hb->target = target.handle();
  // Raises the followed point 2 units above the target, so a target at (1, 0, 0) is projected from
  // (1, 2, 0).
  hb->position = 2;
  w.wake(canvas);
  w.step();
  glm::vec2 screen = Screen::of(w.engine()).size();
  glm::vec3 expected = cam.get<Camera>()->worldToScreenPoint({1, 2, 0}, screen);
  ScreenRect r = rect->rect(screen);
  EXPECT_NEAR(r.x + r.w * 0.5f, expected.x, 0.5f);
  // The projected y counts up from the bottom of the screen and the rectangle's y counts down from
  // the top, hence the subtraction.
  EXPECT_NEAR(r.y + r.h * 0.5f, screen.y - expected.y, 0.5f);

  ObjectHandle barHandle = bar.handle(), targetHandle = target.handle();
  w.scene().destroy(target);
  // This step removes the target; the bar finds it missing in the following one.
  w.step();
  ASSERT_FALSE(targetHandle);
  w.step();
  EXPECT_FALSE(barHandle) << "removed in the frame it noticed";
}

TEST_F(PedTest, ALifeBarShowsTheLifeLeft) {
  Object& target = w.object("Thug");
  target.add<Ped>()->life = 80;
  w.wake(target);
  Object& canvas = w.object("Canvas");
  canvas.add<RectTransform>();
  Object& bar = w.object("Bar", &canvas);
  bar.add<RectTransform>();
  auto* slider = bar.add<Slider>();
  slider->maxValue = 100;
  // The slider starts at 100 of 100 on purpose, so that reading 80 of 80 after one step proves
  // both values came from the target's life.
  slider->value = 100;
  bar.add<HealthBar>()->target = target.handle();
  w.wake(canvas);
  w.step();
  EXPECT_EQ(slider->maxValue, 80) << "full at the life he starts with";
  EXPECT_EQ(slider->value, 80);
  target.get<Ped>()->ApplyDamage(30);
  w.step();
  EXPECT_EQ(slider->value, 50);
  target.get<Ped>()->ApplyDamage(90);
  w.step();
  // Life is now 50 - 90 = -40, while the slider shows 0.
  EXPECT_EQ(slider->value, 0) << "never below empty";
}

}  // namespace
}  // namespace hc::test
