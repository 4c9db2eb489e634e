// Cars that are wrecked for a mission: the enemy car and the three-stage breakable car, and the axe check of
// the car-breaking mission.
#include "platform/audio/AudioSource.h"
#include "platform/core/Log.h"
#include "platform/core/Settings.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/RigidBody.h"
#include "platform/physics/SphereCollider.h"
#include "platform/render/MeshRenderer.h"
#include "platform/ui/Widgets.h"
#include "population/CarBreakerWeapon.h"
#include "population/DestroyNKill.h"
#include "population/EnemyCar.h"
#include "population/TempAI.h"
#include "tests/population/PopulationFixture.h"

namespace hc::test {
namespace {

// Builds either kind of wreckable car from one template and hits it with a fist, a rammer or a
// shot, then checks life, bar, sparks, effects and the mission count. Most hits go straight to the
// car's handlers or messages, while one test lets real overlaps do it; the wreck itself shows
// after a step. The fixture keeps pointers to the latest car and its parts, so tests that build
// several cars clear them between builds. The final test checks the weapon warning of the
// car-breaking mission.
class CarWreckTest : public CityTest {
 protected:
  // A parked car: a dynamic body, a solid box and a trigger volume around it, a bar and its effects.
  template <class Wreck>
  Wreck& wreck(float life, glm::vec3 at = {0, 0, 0}) {
    Object& c = w.object("Car");
    c.setTag("Car");
    c.transform().setPosition(at);
    c.add<RigidBody>()->mass = 2.0f;
    auto* box = c.add<BoxCollider>();
    box->size = {2, 1.4f, 4};
    box->center = {0, 0.7f, 0};
    // The trigger reaches 0.3 past the body on each side and 0.4 above its roof, so a fist that
    // touches the body is inside the trigger as well.
    auto* zone = c.add<BoxCollider>();
    zone->isTrigger = true;
    zone->size = {2.6f, 1.8f, 4.6f};
    zone->center = {0, 0.9f, 0};
    c.add<AudioSource>()->clip = "explosion";
    Object& bar = w.object("Bar");
    auto* slider = bar.add<Slider>();
    // The bar holds the negated life and ends at 0: a car of life 100 starts at -100, and a punch
    // moves it to -75.
    slider->maxValue = 0;
    w.wake(bar);
    Object& out = w.object("GetOutPosition", &c);
    out.transform().setLocalPosition({-2, 0, 0});
    auto* car = c.add<Wreck>();
    car->life = life;
    car->ECarHealth = slider->template handleAs<Slider>();
    // The order fixes the indices used by the tests: 0 is flame, 1 is smoke, 2 is blast. The list
    // is appended to, so it has to be cleared before another car is built, or these indices still
    // mean the old car's effects.
    for (const char* fx : {"flame", "smoke", "blast"}) {
      Object& e = w.object(fx, &c);
      effects.push_back(&e);
    }
    car->flame = effects[0]->handle();
    // The smoke, blast and part lists belong to DestroyNKill alone, and the sound handle is set
    // only on the other type. A plain if would compile both branches for both types and fail.
    if constexpr (std::is_same_v<Wreck, DestroyNKill>) {
      car->smoke = effects[1]->handle();
      car->blast = effects[2]->handle();
      for (int i = 0; i < 3; ++i) {
        Object& part = w.object("Part" + std::to_string(i + 1), &c);
        // Bolted on beside the body (a mirror, a bumper), so that a loose one drops clear of it.
        part.transform().setLocalPosition({1.8f, 1.0f, -1.5f + 1.5f * static_cast<float>(i)});
        part.add<MeshRenderer>()->center = {0, 0, 0};
        parts.push_back(&part);
      }
      // One part for each damage stage, so a test can tell from parts[0], parts[1] and parts[2]
      // which stages have begun.
      car->carObjects1 = {parts[0]->handle()};
      car->carObjects2 = {parts[1]->handle()};
      car->carObjects3 = {parts[2]->handle()};
    } else {
      car->a = c.get<AudioSource>()->template handleAs<AudioSource>();
    }
    // Waking comes last, so the car's first frame already sees the life, bar, effects and parts
    // given above.
    w.wake(c);
    carObj = &c;
    return *car;
  }

  // A fist and a rammer, kept away until a hit.
  Object& hitter(const std::string& tag) {
    Object& h = w.object(tag == "Punch" ? "Fist" : "Rammer");
    h.setTag(tag);
    h.transform().setPosition({50, 0, 50});
    h.add<SphereCollider>()->radius = 0.2f;
    // Only the rammer has a body, so from() fills otherBody for it and not for the fist. Being
    // kinematic, it stays where it is put.
    if (tag == "Car") h.add<RigidBody>()->isKinematic = true;
    w.wake(h);
    return h;
  }
  static Contact from(Object& o) {
    Contact c;
    c.other = o.handle();
    if (o.get<RigidBody>()) c.otherBody = o.handle();
    return c;
  }
  // A shot travels as a message carrying the point hit. Fist and rammer stay far away at {50, 0,
  // 50} and the trigger handlers are called directly, so one call is exactly one hit; the exit
  // ends the contact before the next one begins.
  template <class Wreck>
  void hitBy(Wreck& car, const std::string& cause) {
    if (cause == "shot") {
      carObj->sendMessage("ApplyDamageCar", Value(glm::vec3(0.5f, 1, 2)));
      return;
    }
    Object& h = cause == "punch" ? *fist : *rammer;
    car.onTriggerEnter(from(h));
    car.onTriggerExit(from(h));
  }

  Object* carObj = nullptr;
  Object* fist = nullptr;
  Object* rammer = nullptr;
  std::vector<Object*> effects, parts;
};

TEST_F(CarWreckTest, DamageTableForBothCars) {
  struct Case {
    bool breakable;
    std::string cause;
    float life;
    std::vector<float> after;  // life after each hit
  };
  // A punch costs 25 and a ram 50 on both cars; a shot costs 30 on the enemy car and 100 on the
  // breakable one. Life may pass below zero: the fourth shot takes 10 to -20.
  const std::vector<Case> cases = {
      {false, "punch", 100, {75, 50, 25, 0}},
      {false, "ram", 100, {50, 0}},
      {false, "shot", 100, {70, 40, 10, -20}},
      {true, "punch", 100, {75, 50, 25, 0}},
      {true, "ram", 100, {50, 0}},
      {true, "shot", 500, {400, 300, 200, 100, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE((c.breakable ? "DestroyNKill " : "EnemyCar ") + c.cause);
    missions().targetAchieved = 0;
    ground();
    fist = &hitter("Punch");
    rammer = &hitter("Car");
    content.spawned.clear();
    // The two car types are handled by one generic lambda, which reads the same field names from
    // either.
    auto run = [&](auto& car) {
      w.step();
      for (size_t i = 0; i < c.after.size(); ++i) {
        EXPECT_FALSE(car.isDied);
        hitBy(car, c.cause);
        // Life is compared straight after the hit, before any frame. Whether the car has died is
        // asked only after a step.
        EXPECT_FLOAT_EQ(car.life, c.after[i]) << "hit " << i + 1;
        w.step();
      }
      EXPECT_TRUE(car.isDied);
      EXPECT_FLOAT_EQ(missions().targetAchieved, 1.0f);
      // The bar is not clamped at its end: the row that finishes at -20 leaves a value of 20.
      EXPECT_FLOAT_EQ(car.ECarHealth->value, -car.life);
      EXPECT_FLOAT_EQ(car.ECarHealth->minValue, -c.life);
      EXPECT_EQ(content.count("Spark"), static_cast<int>(c.after.size()));
      glm::vec3 spark = content.spawned.back().position;
      // A shot sparks at the point it carried; a punch or a ram sparks 1.4 above the car's origin.
      glm::vec3 want =
          c.cause == "shot" ? glm::vec3(0.5f, 1, 2) : carObj->transform().position() + glm::vec3(0, 1.4f, 0);
      EXPECT_LT(glm::distance(spark, want), 0.05f);
      hitBy(car, c.cause);  // a wreck takes no more
      w.step();
      EXPECT_FLOAT_EQ(missions().targetAchieved, 1.0f);
      EXPECT_EQ(content.count("Spark"), static_cast<int>(c.after.size()));
    };
    if (c.breakable)
      run(wreck<DestroyNKill>(c.life));
    else
      run(wreck<EnemyCar>(c.life));
    // Every root goes, the ground included, which is why each row lays it again. The fixture's
    // pointers are dead after this and are cleared with it.
    for (Object* o : w.scene().roots()) w.scene().destroy(*o);
    effects.clear();
    parts.clear();
    w.step();
  }
}

TEST_F(CarWreckTest, EnemyCarBurnsFreezesAndSoundsWhenWrecked) {
  ground();
  // A life of 30 is what one shot takes, so the single hit lands exactly on 0 and must already
  // count as wrecked.
  EnemyCar& car = wreck<EnemyCar>(30, {0, 0.1f, 0});
  w.step();
  EXPECT_FALSE(effects[0]->activeSelf()) << "no flame on an intact car";
  // Remembering the log position here keeps lines written during the setup out of the counts
  // below.
  const uint64_t logFrom = w.log().next();
  carObj->sendMessage("ApplyDamageCar", Value(glm::vec3(1, 2, 3)));
  w.step();
  EXPECT_TRUE(car.isDied);
  EXPECT_TRUE(effects[0]->activeSelf());
  EXPECT_TRUE(carObj->get<RigidBody>()->isKinematic);
  EXPECT_EQ(carObj->get<AudioSource>()->playCount(), 1);
  carObj->sendMessage("ApplyDamageCar", Value(glm::vec3(4, 5, 6)));
  EXPECT_FLOAT_EQ(car.life, 0.0f);
  std::vector<std::string> lines;
  for (const auto& l : w.log().since(logFrom)) lines.push_back(l.text);
  EXPECT_EQ(std::count(lines.begin(), lines.end(), vec3Text({1, 2, 3})), 1);
  EXPECT_EQ(std::count(lines.begin(), lines.end(), vec3Text({4, 5, 6})), 1) << "a shot at a wreck is still logged";
}

TEST_F(CarWreckTest, BreakableCarStagesAreStrictAndCanAllStartInOneFrame) {
  struct Case {
    float life;
    bool smoke, flame, blast;
  };
  // The limits are strict: 400 and 250 themselves start nothing new, while 399.9 brings the smoke
  // and 249.9 the flame. A car that begins at 0 passes all three stages in its first frame.
  for (Case c : {Case{400, false, false, false}, Case{399.9f, true, false, false}, Case{250, true, false, false},
                 Case{249.9f, true, true, false}, Case{0, true, true, true}}) {
    SCOPED_TRACE(c.life);
    missions().targetAchieved = 0;
    DestroyNKill& car = wreck<DestroyNKill>(c.life);
    w.step();  // its first frame
    EXPECT_EQ(car.l1, c.smoke);
    EXPECT_EQ(effects[1]->activeSelf(), c.smoke);
    // A part receives a body of its own only when its stage begins, so the presence of one shows
    // that it has come loose.
    EXPECT_EQ(parts[0]->get<RigidBody>() != nullptr, c.smoke);
    EXPECT_EQ(car.l2, c.flame);
    EXPECT_EQ(effects[0]->activeSelf(), c.flame);
    EXPECT_EQ(parts[1]->get<RigidBody>() != nullptr, c.flame);
    EXPECT_EQ(car.isDied, c.blast);
    EXPECT_EQ(effects[2]->activeSelf(), c.blast);
    EXPECT_EQ(parts[2]->get<RigidBody>() != nullptr, c.blast);
    EXPECT_FLOAT_EQ(missions().targetAchieved, c.blast ? 1.0f : 0.0f);
    for (Object* o : w.scene().roots()) w.scene().destroy(*o);
    effects.clear();
    parts.clear();
    w.step();
  }
}

TEST_F(CarWreckTest, TheBlastThrowsTheCarUpDropsItsPartsAndOnlyTheCarBreakerGetsADriver) {
  for (const char* sceneName : {"Test", "CarBreaker"}) {
    SCOPED_TRACE(sceneName);
    // The scene is replaced because its name decides whether a driver appears; the pointers into
    // the old one are dropped right after.
    auto s = std::make_unique<Scene>(w.engine(), sceneName);
    w.engine().setScene(std::move(s));
    content.spawned.clear();
    effects.clear();
    parts.clear();
    ground();
    DestroyNKill& car = wreck<DestroyNKill>(100, {0, 0.05f, 0});
    w.step(30);  // settled on the ground
    // Life is set directly, with no hit, so the blast is shown to follow from the life value the
    // car finds in its frame.
    car.life = 0;
    w.step();
    EXPECT_TRUE(car.isDied);
    EXPECT_GT(carObj->get<RigidBody>()->velocity().y, 3.0f) << "thrown up";
    EXPECT_EQ(carObj->get<AudioSource>()->playCount(), 1);
    Object& loose = *parts[2];
    EXPECT_EQ(loose.transform().parent(), nullptr);
    const float from = loose.transform().position().y;
    // The part was mounted 1.0 above a car placed at 0.05, hence 1.05; the margin allows for
    // settling and the first moment of the blast.
    EXPECT_NEAR(from, 1.05f, 0.1f);
    w.step(90);
    EXPECT_LT(loose.transform().position().y, from - 0.3f) << "the part falls to the street";
    const bool breaker = std::string(sceneName) == "CarBreaker";
    auto drivers = w.scene().findWithComponent(typeOf<TempAI>());
    ASSERT_EQ(drivers.size(), breaker ? 1u : 0u);
    if (breaker) {
      glm::vec3 at = drivers[0]->transform().position();
      // The exit point is 2 to the car's left, so driver x minus car x should be near -2, and
      // adding 2 brings the difference near 0.
      EXPECT_LT(std::abs(at.x - carObj->transform().position().x + 2.0f), 1.0f) << "beside the car, where the door is";
    }
  }
}

TEST_F(CarWreckTest, AFistReachingTheVolumeAndTheBodyIsOneHit) {
  ground();
  EnemyCar& car = wreck<EnemyCar>(100, {0, 0.05f, 0});
  w.step(10);
  Object& f = hitter("Punch");
  f.get<SphereCollider>()->isTrigger = true;
  // The fist is already awake when its collider becomes a trigger, so the change is passed on with
  // refresh().
  f.get<SphereCollider>()->refresh();
  for (int hit = 1; hit <= 2; ++hit) {
    // The offset lies within the body's half width of 1 and the trigger's 1.3. Counting both
    // colliders would take 50 on the first visit, where 75 must remain.
    f.transform().setPosition(carObj->transform().position() + glm::vec3(0.9f, 0.8f, 0));  // inside both
    w.step(3);
    EXPECT_FLOAT_EQ(car.life, 100.0f - 25.0f * static_cast<float>(hit));
    // Moving away ends the overlap, so the second visit counts as a new hit and leaves 50.
    f.transform().setPosition({50, 0, 50});
    w.step(3);
  }
}

TEST_F(CarWreckTest, AxeWarningFollowsTheSelectedItemAndOnlyTheAxeSwings) {
  w.engine().setContent(&w.content());  // the player's animation machine comes from the game's content
  ground();
  Object& player = character("Player", "Player", {0, 0, 0});
  player.get<Animator>()->controller = "Character";
  w.wake(player);
  Object& warning = w.object("Warning");
  w.wake(warning);
  Object& check = w.object("CarBreakerWeapon");
  check.add<CarBreakerWeapon>()->wText = warning.handle();
  w.wake(check);
  auto* weapon = check.get<CarBreakerWeapon>();
  // Neither an empty choice nor Item1 is the axe: the warning stays up and Attack() leaves the
  // player in Idle.
  for (const char* item : {"", "Item1"}) {
    SCOPED_TRACE(item);
    w.engine().settings().setString("SelectedItem", item);
    w.step();
    EXPECT_TRUE(warning.activeSelf());
    EXPECT_FALSE(weapon->correctWeapon);
    weapon->Attack();
    EXPECT_EQ(state(player), "Idle");
  }
  w.engine().settings().setString("SelectedItem", "Item2");
  // The choice has changed but no frame has run, so the warning must still be showing at this
  // point.
  EXPECT_TRUE(warning.activeSelf());
  w.step();
  EXPECT_FALSE(warning.activeSelf()) << "hidden at the next frame";
  weapon->Attack();
  EXPECT_EQ(state(player), "Axe");
}

}  // namespace
}  // namespace hc::test
