// Characters with a mission meaning: the thief and his bag, the hostages, the boatsman.
#include "platform/physics/BoxCollider.h"
#include "platform/physics/RigidBody.h"
#include "platform/ui/Widgets.h"
#include "population/Bag.h"
#include "population/Boatsman.h"
#include "population/Hostage.h"
#include "population/Hostage2.h"
#include "population/Thief.h"
#include "tests/population/PopulationFixture.h"

namespace hc::test {
namespace {

class MissionCharactersTest : public CityTest {};

TEST_F(MissionCharactersTest, DeadThiefDropsHisBagAndEveryBumpOnItCounts) {
  ground();
  Object& thief = character("Thief", "Ped", {0, 0, 0});
  Object& bag = w.object("Bag", &thief);
  bag.transform().setLocalPosition({0.4f, 1.0f, -0.3f});
  auto* box = bag.add<BoxCollider>();
  box->size = {0.4f, 0.4f, 0.2f};
  box->setEnabled(false);  // off while carried
  bag.add<Bag>();
  thief.add<Thief>()->bag = bag.handle();
  w.wake(thief);
  w.step();

  thief.sendMessage("ApplyDamage", Value(200.0f));
  w.step();
  EXPECT_TRUE(thief.get<Thief>()->isDead);
  EXPECT_EQ(bag.transform().parent(), nullptr);
  EXPECT_TRUE(box->enabled());
  ASSERT_NE(bag.get<RigidBody>(), nullptr);
  EXPECT_FLOAT_EQ(missions().targetAchieved, 0.0f) << "the thief's own death counts nothing";
  EXPECT_FALSE(missions().isFailed);
  EXPECT_EQ(content.count("Cash"), 1) << "but he still drops cash";

  w.step(90);                                      // the bag falls to the street and outlives the thief
  EXPECT_LT(bag.transform().position().y, 0.25f);  // lying on the ground, from a metre up
  EXPECT_EQ(w.scene().find("Thief"), nullptr);
  ASSERT_NE(w.scene().find("Bag"), nullptr);

  Object& p = character("Player", "Player", {3, 0, 0});
  w.wake(p);
  w.step(5);
  EXPECT_FLOAT_EQ(missions().targetAchieved, 0.0f);
  for (int bump = 1; bump <= 2; ++bump) {
    glm::vec3 at = bag.transform().position();
    p.transform().setPosition({at.x + 0.5f, 0, at.z});
    w.step(5);
    EXPECT_FLOAT_EQ(missions().targetAchieved, static_cast<float>(bump));
    p.transform().setPosition({at.x + 4, 0, at.z});
    w.step(5);
  }
}

// The city's player is a dynamic capsule that its controller walks by moving the transform: walking into
// the bag, the contact breaks and comes back on nearly every frame until he is past it. That is one bump.
TEST_F(MissionCharactersTest, WalkingIntoTheBagCountsOneBumpNotOnePerFrame) {
  ground();
  Object& bag = w.object("Bag");
  bag.transform().setPosition({0, 0.1f, 0});
  bag.add<BoxCollider>()->size = {0.4f, 0.2f, 0.4f};
  bag.add<RigidBody>()->mass = 2.0f;
  bag.add<Bag>();
  w.wake(bag);
  Object& p = w.object("Player");
  p.setTag("Player");
  p.transform().setPosition({2.5f, 0.01f, 0});
  auto* body = p.add<RigidBody>();
  body->mass = 70.0f;
  body->freezeRotation = true;
  auto* capsule = p.add<CapsuleCollider>();
  capsule->radius = 0.4f;
  capsule->height = 1.8f;
  capsule->center = {0, 0.9f, 0};
  w.wake(p);
  w.step(10);
  for (int pass = 1; pass <= 2; ++pass) {
    float dir = pass == 1 ? -1.0f : 1.0f;  // across the bag and back: two bumps
    for (int f = 0; f < 90; ++f) {         // 3 units/s for a second and a half
      p.transform().setPosition(p.transform().position() + glm::vec3(dir * 0.05f, 0, 0));
      w.step();
    }
    EXPECT_FLOAT_EQ(missions().targetAchieved, static_cast<float>(pass)) << "pass " << pass;
  }
}

TEST_F(MissionCharactersTest, HostageDeathFailsTheMissionOnce) {
  Object& h = character("Hostage", "Ped", {0, 0, 0});
  h.add<Hostage>();
  w.wake(h);
  w.step();
  EXPECT_FALSE(missions().isFailed);
  h.get<Ped>()->life = 0;
  w.step();
  EXPECT_TRUE(h.get<Hostage>()->isDead);
  EXPECT_TRUE(missions().isFailed);
  missions().isFailed = false;
  w.step(10);
  EXPECT_FALSE(missions().isFailed);
}

TEST_F(MissionCharactersTest, TimedHostageFailsOnlyIfTargetsAreShortWhenTimeRunsOut) {
  struct Case {
    float achieved;
    bool fails;
  };
  for (Case c : {Case{2, true}, Case{3, false}, Case{4, false}}) {
    SCOPED_TRACE(c.achieved);
    TestWorld tw;
    auto& m = tw.engine().statics<MissionsManagerStatics>();
    Object& o = tw.object("Hostage");
    o.add<Animator>();
    Object& bar = tw.object("Timer");
    auto* slider = bar.add<Slider>();
    tw.wake(bar);
    auto* h = o.add<Hostage2>();
    h->health = 30;
    h->totaltarget = 3;
    h->hSlider = slider->handleAs<Slider>();
    tw.wake(o);
    tw.step();
    EXPECT_FLOAT_EQ(slider->maxValue, 30.0f);
    m.targetAchieved = c.achieved;
    tw.step(60 * 29);
    EXPECT_FALSE(h->isDead);
    EXPECT_NEAR(slider->value, 1.0f, 0.05f);
    // Paused, the countdown waits.
    tw.engine().setTimeScale(0);
    tw.step(120);
    EXPECT_FALSE(h->isDead);
    tw.engine().setTimeScale(1);
    tw.step(62);
    EXPECT_TRUE(h->isDead);
    EXPECT_EQ(o.get<Animator>()->currentState(), "Dead");
    EXPECT_EQ(m.isFailed, c.fails);
    if (c.fails) EXPECT_EQ(m.failure, MissionFailure::HostageTimeUp);
  }
}

TEST_F(MissionCharactersTest, BoatsmanCountsOneKillHoweverLongHisBodyStays) {
  Object& b = character("Boatsman", "Enemy", {0, 0, 0});
  b.add<Boatsman>();
  w.wake(b);
  w.step();
  b.get<Ped>()->life = -20;
  w.step(55);
  EXPECT_EQ(gang().achieved, 1);
  EXPECT_FLOAT_EQ(missions().targetAchieved, 1.0f) << "as a gang member he also counts for the mission";
}

}  // namespace
}  // namespace hc::test
