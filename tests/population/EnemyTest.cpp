// Gang members: when they notice the player, how they face him, and the rhythm of their punches and shots.
#include <cmath>
#include <glm/geometric.hpp>

#include "platform/navigation/NavMeshAgent.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/SphereCollider.h"
#include "population/AIChecking.h"
#include "population/SetDes.h"
#include "tests/population/PopulationFixture.h"

namespace hc::test {
namespace {

// Places a gang member at the origin and a player at a chosen distance, then steps the world at 60
// frames a second to check how SetDes turns distance into behaviour. Between maxRange and minRange
// he faces the player and his AIChecking patrol is off; at minRange or closer he starts a timed
// attack. Each tick of that attack sets an animation trigger, which stays set until it is reset,
// so the timing tests look at it after every step and clear it. The helpers wake what they build,
// so a test only has to step.
class EnemyTest : public CityTest {
 protected:
  // A gang member standing at the origin facing +z, on patrol between two points, with his fist; he has no
  // character mover so that he stays exactly where the test puts him.
  Object& gangMember(bool gun = false, bool agent = false) {
    Object& o = w.object("Thug");
    o.setTag("Enemy");
    o.add<Animator>();
    o.add<Ped>()->life = 100;
    Object& a = w.object("PatrolA", &o);
    Object& b = w.object("PatrolB", &o);
    b.transform().setLocalPosition({0, 0, 20});
    auto* walk = o.add<AIChecking>();
    walk->Targets = {a.handle(), b.handle()};
    auto* fight = o.add<SetDes>();
    fight->maxRange = 10;
    fight->minRange = 2;
    fight->haveGun = gun;
    Object& fist = w.object("Fist", &o);
    fist.setTag("Punch");
    fist.transform().setLocalPosition({0, 1.2f, 0.6f});
    auto* s = fist.add<SphereCollider>();
    s->isTrigger = true;
    s->radius = 0.25f;
    fight->punch = fist.handle();
    if (agent) o.add<NavMeshAgent>()->speed = 3.5f;
    w.wake(o);
    return o;
  }
  Object& player(glm::vec3 at) {
    Object& p = character("Player", "Player", at);
    w.wake(p);
    return p;
  }
  // Runs frames for `seconds` and gives the times (from now) at which the animation trigger was fired.
  std::vector<double> triggersOver(Object& enemy, const std::string& trigger, double seconds) {
    std::vector<double> at;
    Animator* a = enemy.get<Animator>();
    // Time counts from before the first step, so a trigger fired in that step is recorded at 1/60
    // s, not at 0.
    double t0 = w.engine().time();
    while (w.engine().time() - t0 < seconds) {
      w.step();
      if (a->triggerSet(trigger)) {
        at.push_back(w.engine().time() - t0);
        a->ResetTrigger(trigger);
      }
    }
    return at;
  }
  static void expectTimes(const std::vector<double>& got, const std::vector<double>& want) {
    // A failed ASSERT leaves only this helper, not the calling test. It is needed here to keep
    // want[i] in bounds; the tolerance of 0.05 s is three frames.
    ASSERT_EQ(got.size(), want.size());
    for (size_t i = 0; i < got.size(); ++i) EXPECT_NEAR(got[i], want[i], 0.05) << "event " << i;
  }
};

TEST_F(EnemyTest, RangesDecideFacingAndAttack) {
  struct Case {
    const char* what;
    glm::vec3 player;
    bool patrolling;
    bool attacking;
    glm::vec3 facing;
  };
  // The outer limit is exclusive and the inner one inclusive: 10 still patrols, 2 already attacks.
  // (6, 3, 0) is about 6.7 away, so he looks up at the player with his whole body; (1, 0.5, 0) is
  // about 1.1 away, so the height is dropped and he faces (1, 0, 0).
  const Case cases[] = {
      {"beyond maxRange", {10.5f, 0, 0}, true, false, {0, 0, 1}},
      {"at exactly maxRange", {10, 0, 0}, true, false, {0, 0, 1}},
      {"inside maxRange, looks straight at him", {6, 3, 0}, false, false, glm::normalize(glm::vec3(6, 3, 0))},
      {"at exactly minRange, turns about the vertical only", {0, 0, -2}, true, true, {0, 0, -1}},
      {"inside minRange and above", {1, 0.5f, 0}, true, true, {1, 0, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Object& enemy = gangMember();
    Object& p = player(c.player);
    w.step();
    auto* fight = enemy.get<SetDes>();
    EXPECT_EQ(enemy.get<AIChecking>()->enabled(), c.patrolling);
    EXPECT_EQ(fight->isAttacking, c.attacking);
    glm::vec3 f = enemy.transform().forward();
    // Both vectors have length 1, so their dot product reaches 1 only when they point the same
    // way; the tolerance allows a little under one degree.
    EXPECT_NEAR(glm::dot(f, c.facing), 1.0f, 1e-4f) << f.x << " " << f.y << " " << f.z;
    // All cases share one world, so both characters must be gone before the next case creates its
    // own pair.
    w.scene().destroy(enemy);
    w.scene().destroy(p);
    w.step();
  }
}

TEST_F(EnemyTest, HitFarAwayStopsThePatrolButTurnsOnlyWhenInRange) {
  Object& enemy = gangMember();
  // At 30 units, three times maxRange, distance alone would leave the patrol running, so only the
  // hit can stop it.
  Object& p = player({0, 0, -30});
  w.step();
  enemy.get<Ped>()->ApplyDamage(30);
  w.step();
  EXPECT_FALSE(enemy.get<AIChecking>()->enabled());
  EXPECT_FALSE(enemy.get<SetDes>()->hitedOnce) << "consumed";
  EXPECT_EQ(state(enemy), "Walk");
  w.step(30);
  EXPECT_NEAR(enemy.transform().forward().z, 1.0f, 1e-4f) << "the player is out of range: no turn";
  // 8 units lies between minRange and maxRange, so he turns without attacking; the player is
  // behind him, which flips forward.z from 1 to -1.
  p.transform().setPosition({0, 0, -8});
  w.step();
  EXPECT_NEAR(enemy.transform().forward().z, -1.0f, 1e-4f);
}

TEST_F(EnemyTest, PunchRhythmFiresAtTwoFiveEightSecondsAndStartsOnce) {
  Object& enemy = gangMember();
  Object& p = player({0, 0, 5});
  // At 5 units he is noticed but out of reach, so this frame does not start the rhythm.
  w.step();
  p.transform().setPosition({0, 0, 1.5f});  // from this frame on he is within reach
  std::vector<double> swings;
  Animator* a = enemy.get<Animator>();
  double t0 = w.engine().time();
  for (int frame = 0; w.engine().time() - t0 < 8.5; ++frame) {
    w.step();
    if (frame == 0) t0 = w.engine().time();                             // the first frame in range
    // These frames fall at 0.5 s and about 3.3 s. A rhythm restarted by a hit would add swings
    // near 2.5 s or 5.3 s and break the expected list.
    if (frame == 30 || frame == 200) enemy.get<Ped>()->ApplyDamage(5);  // hits never start a second rhythm
    if (a->triggerSet("Punch")) {
      swings.push_back(w.engine().time() - t0);
      a->ResetTrigger("Punch");
    }
    EXPECT_FALSE(a->triggerSet("Shoot"));
  }
  expectTimes(swings, {2, 5, 8});
  EXPECT_TRUE(enemy.get<SetDes>()->isAttacking);
}

TEST_F(EnemyTest, ArmedEnemyShotsLandAtFourSevenTenSecondsWhenFacingThePlayer) {
  ground();
  Object& enemy = gangMember(true);
  Object& p = player({0, 0, 5});
  w.step();
  p.transform().setPosition({0, 0, 1.8f});
  Ped* life = p.get<Ped>();
  std::vector<double> shotsAt, triggers;
  Animator* a = enemy.get<Animator>();
  float last = life->life;
  double t0 = 0;
  // 660 frames end just short of 11 s: late enough for the third hit at 10 s, too early for a
  // fourth trigger at 11 s.
  for (int frame = 0; frame < 60 * 11; ++frame) {
    w.step();
    if (frame == 0) t0 = w.engine().time();
    if (a->triggerSet("Shoot")) {
      triggers.push_back(w.engine().time() - t0);
      a->ResetTrigger("Shoot");
    }
    // A drop in life is the only sign of a shot landing, and it comes 2 s after its trigger.
    if (life->life != last) {
      shotsAt.push_back(w.engine().time() - t0);
      EXPECT_FLOAT_EQ(last - life->life, 10.0f);
      last = life->life;
    }
  }
  expectTimes(triggers, {2, 5, 8});
  expectTimes(shotsAt, {4, 7, 10});
  EXPECT_TRUE(w.log().contains("10"));
}

TEST_F(EnemyTest, ArmedEnemyFacingAWallDoesNoDamage) {
  ground();
  Object& wall = w.object("Wall");
  // The wall fills z from 0.9 to 1.1, between the enemy at 0 and the player at 1.8.
  wall.transform().setPosition({0, 1, 1});
  wall.add<BoxCollider>()->size = {4, 3, 0.2f};
  w.wake(wall);
  Object& enemy = gangMember(true);
  Object& p = player({0, 0, 1.8f});
  // Five seconds cover the first shot, which would land at 4 s and leave the player at 90.
  w.step(60 * 5);
  EXPECT_TRUE(enemy.get<SetDes>()->isAttacking);
  EXPECT_FLOAT_EQ(p.get<Ped>()->life, 100.0f);
}

TEST_F(EnemyTest, FistLandsOnlyDuringTheSwing) {
  ground();
  Object& enemy = gangMember();
  // The fist reaches z = 0.85 and the player's trigger volume begins at 0.4, so they would overlap
  // at once if the fist were active.
  Object& p = player({0, 0, 0.9f});
  w.step(3);
  Object* fist = enemy.get<SetDes>()->punch.get();
  ASSERT_NE(fist, nullptr);
  EXPECT_FALSE(fist->activeSelf()) << "hidden until the swing";
  EXPECT_FLOAT_EQ(p.get<Ped>()->life, 100.0f);
  // The swing is switched by hand; the whole test lasts 12 frames, long before the rhythm's own
  // first tick at 2 s.
  enemy.sendMessage("PunchOn");
  w.step(3);
  EXPECT_FLOAT_EQ(p.get<Ped>()->life, 75.0f);
  enemy.sendMessage("PunchOff");
  w.step(3);
  EXPECT_FALSE(fist->activeSelf());
  enemy.sendMessage("PunchOn");
  w.step(3);
  EXPECT_FLOAT_EQ(p.get<Ped>()->life, 50.0f);
}

TEST_F(EnemyTest, AfterThePlayersDeathTheEnemyStopsTurningButKeepsSwinging) {
  Object& enemy = gangMember();
  Object& p = player({0, 0, 1.5f});
  w.step();
  p.get<Ped>()->life = 0;
  w.step();
  p.transform().setPosition({1.5f, 0, 0});
  w.step();
  EXPECT_NEAR(enemy.transform().forward().z, 1.0f, 1e-4f) << "no turn toward a dead player";
  // Two frames have passed since the rhythm began, so each tick comes 2/60 s earlier on this
  // clock. The player's body is removed about a second after death, so these swings also go on
  // without him.
  expectTimes(triggersOver(enemy, "Punch", 6.0), {2.0 - 2.0 / 60, 5.0 - 2.0 / 60});
}

TEST_F(EnemyTest, ATickAfterTheEnemysDeathPlaysDeadAndHaltsHisAgent) {
  Object& enemy = gangMember(false, true);
  auto* agent = enemy.get<NavMeshAgent>();
  player({0, 0, 1.5f});
  w.step(90);  // the rhythm started in the first frame; its first tick is at 2 s
  enemy.get<Ped>()->life = 0;
  w.step();
  EXPECT_FALSE(enemy.get<SetDes>()->enabled());
  EXPECT_FLOAT_EQ(agent->speed, 3.5f);
  // This ends at frame 126, or 2.1 s, so the tick has run although SetDes is already disabled.
  // Only that tick sets the agent's speed to 0. He died 36 frames ago, inside the second for which
  // his body remains.
  w.step(35);  // past 2 s, while the body is still there
  EXPECT_EQ(state(enemy), "Dead");
  EXPECT_FALSE(enemy.get<Animator>()->triggerSet("Punch")) << "a dead man does not swing";
  EXPECT_FLOAT_EQ(agent->speed, 0.0f);
}

}  // namespace
}  // namespace hc::test
