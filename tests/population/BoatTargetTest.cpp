// A signal buoy of the boat mission: it takes its hits, counts one objective, and sinks.
#include "platform/audio/AudioSource.h"
#include "platform/physics/BoxCollider.h"
#include "population/BoatTarget.h"
#include "tests/population/PopulationFixture.h"

namespace hc::test {
namespace {

// Sends damage messages to a buoy with two hits and follows it through the mission counters, its
// sound and collider, and finally its height as frames pass.
class BoatTargetTest : public CityTest {};

TEST_F(BoatTargetTest, CountsOnceWhenItsHitsAreTakenThenSinks) {
  Object& b = w.object("Buoy");
  b.transform().setPosition({4, -1, 9});
  b.add<BoxCollider>()->size = {0.8f, 4, 0.8f};
  b.add<AudioSource>()->clip = "splash";
  b.add<BoatTarget>()->hits = 2;
  w.wake(b);
  auto& achieved = w.engine().statics<BoatMissionCanvasStatics>().achieved;
  w.step();
  b.sendMessage("ApplyDamage", Value(30.0f));
  EXPECT_EQ(achieved, 0) << "one shot of two";
  EXPECT_EQ(content.count("Spark"), 1);
  // The second message uses up the hits and the third is surplus, so the counters and the splash
  // must stay at one.
  b.sendMessage("ApplyDamage", Value(30.0f));
  b.sendMessage("ApplyDamage", Value(30.0f));
  EXPECT_EQ(achieved, 1) << "down once, whatever comes after";
  EXPECT_FLOAT_EQ(missions().targetAchieved, 1.0f) << "the mission manager counts it too";
  EXPECT_EQ(b.get<AudioSource>()->playCount(), 1);
  EXPECT_FALSE(b.get<BoxCollider>()->enabled());
  // The buoy starts at y -1 and must drop more than 1.5 within 45 frames; after 105 in all it is
  // switched off.
  w.step(45);
  EXPECT_LT(b.transform().position().y, -2.5f) << "going under";
  w.step(60);
  EXPECT_FALSE(b.activeSelf());
  EXPECT_EQ(achieved, 1);
}

}  // namespace
}  // namespace hc::test
