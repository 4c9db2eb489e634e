// The taxi job: passengers walking up to a slow taxi, pickups, fares, the pick-and-drop missions, and the
// arrow and marker that guide the driver.
#include "jobs/PassengerArrowPointer.h"
#include "jobs/PassengerTracker.h"
#include "platform/core/Log.h"
#include "platform/core/Settings.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/SpriteRenderer.h"
#include "tests/jobs/JobsFixture.h"

namespace hc::test {
namespace {

class TaxiTest : public JobsTest {
 protected:
  void street(bool pickNDrop = false) {
    TaxiStreet t = taxiStreet(pickNDrop);
    tm = t.tm;
    taxi = t.taxi;
    taxiObj = t.car;
    dest = t.dest;
    over = t.over;
  }

  Object* waiting() { return tm->passanger.get(); }

  // Calls a passenger and lets them walk up to the standing taxi until they are aboard.
  Object& fetch() {
    taxiObj->sendMessage("StartMission");  // what getting in does
    Object* p = waiting();
    EXPECT_NE(p, nullptr);
    for (int i = 0; i < 600 && p->activeSelf(); ++i) w.step();
    EXPECT_FALSE(p->activeSelf()) << "the passenger never reached the taxi";
    return *p;
  }

  TaxiManager* tm = nullptr;
  Taxi* taxi = nullptr;
  Object* taxiObj = nullptr;
  Object* dest = nullptr;
  Object* over = nullptr;
};

TEST_F(TaxiTest, AFareFromCallToDropOffPaysTwentyAndCallsTheNextPassenger) {
  street();
  Object& p = fetch();
  EXPECT_EQ(p.transform().parent(), taxiObj);
  EXPECT_EQ(taxi->passanger.get(), &p);
  EXPECT_TRUE(dest->activeSelf()) << "the destination lights up on pickup";
  EXPECT_FALSE(over->activeSelf()) << "a passenger walking into a standing taxi is no accident";
  EXPECT_TRUE(w.log().contains("Passanger"));
  EXPECT_EQ(state(*w.scene().find("JobMessages")), "SeatedAmb");

  park(*taxiObj, {0, 0, 40});
  w.step(3);
  EXPECT_FLOAT_EQ(cash(), 20.0f);
  EXPECT_TRUE(w.log().contains("Earned"));
  EXPECT_EQ(state(*w.scene().find("JobMessages")), "Earned");
  EXPECT_FALSE(dest->activeSelf()) << "the destination goes out when the car arrives";
  ASSERT_TRUE(p.activeSelf());
  EXPECT_EQ(p.transform().parent(), nullptr);
  EXPECT_NEAR(glm::distance(p.transform().position(), glm::vec3(-2.5f, 0, 40)), 0.0f, 0.3f);
  EXPECT_FALSE(p.get<NavMeshAgent>()->enabled());
  EXPECT_EQ(p.get<ClipPlayer>()->currentClip(), "idle");
  EXPECT_EQ(taxi->passanger.get(), &p) << "the set-down passenger is still remembered";

  w.step(125);  // two seconds later the next passenger is called, and the set-down one goes
  EXPECT_EQ(w.scene().findAllNamed("Passanger").size(), 1u);
  ASSERT_NE(waiting(), nullptr);
  EXPECT_NE(waiting(), &p);
  EXPECT_FLOAT_EQ(cash(), 20.0f);
}

TEST_F(TaxiTest, TrafficThroughALitDestinationLeavesItLit) {
  street();
  dest->setActive(true);
  Object& van = car("Van", {0, 0, 20});
  w.wake(van);
  w.step();
  park(van, {0, 0, 40});
  w.step(3);
  EXPECT_TRUE(dest->activeSelf()) << "only the taxi puts it out";
  park(*taxiObj, {0, 0, 40});
  w.step(3);
  EXPECT_FALSE(dest->activeSelf());
}

TEST_F(TaxiTest, PassengerWalksOnlyToATaxiSlowerThanTwoAndStopsWhenItIsNot) {
  street();
  tm->GeneratePassangers();
  w.step();
  Object& p = *waiting();
  auto* walker = p.get<Passanger>();
  struct Case {
    float speed;
    bool walks;
  };
  for (Case c : {Case{1.99f, true}, Case{2.0f, false}, Case{0.0f, true}, Case{8.0f, false}}) {
    SCOPED_TRACE(c.speed);
    drive(*taxiObj, {0, 0, c.speed});
    walker->onTriggerStay(touchFrom(*taxiObj));
    w.engine().setTimeScale(0.0f);  // hold the car where it is while the passenger decides
    w.step();
    w.engine().setTimeScale(1.0f);
    EXPECT_EQ(walker->taxiDet, c.walks);
    EXPECT_EQ(walker->taxi.get(), taxiObj) << "a fast taxi is not forgotten";
    EXPECT_EQ(p.get<ClipPlayer>()->currentClip(), c.walks ? "walk" : "idle");
    glm::vec3 to = p.get<NavMeshAgent>()->destination();
    EXPECT_LT(glm::distance(to, c.walks ? taxiObj->transform().position() : p.transform().position()), 0.01f);
  }
  // Something else in reach changes nothing.
  Object& other = car("Van", {3, 0, 3});
  w.wake(other);
  walker->onTriggerStay(touchFrom(other));
  EXPECT_FALSE(walker->taxiDet);
}

TEST_F(TaxiTest, StartMissionTwiceReplacesThePassengerAndAnnouncesTwice) {
  street();
  Object& strip = *w.scene().find("JobMessages");
  taxi->StartMission();
  w.step();
  ObjectHandle first = tm->passanger;
  w.step(60);
  taxi->StartMission();
  w.step();
  EXPECT_FALSE(first) << "the first passenger is gone";
  ASSERT_NE(waiting(), nullptr);
  EXPECT_EQ(w.scene().findAllNamed("Passanger").size(), 1u);
  EXPECT_EQ(state(strip), "Hidden");
  w.step(62);  // two seconds after the first press
  EXPECT_EQ(state(strip), "NewPatient");
  strip.get<Animator>()->Play("Hidden");
  w.step(60);  // two seconds after the second
  EXPECT_EQ(state(strip), "NewPatient");
}

TEST_F(TaxiTest, GettingBackInReplacesEvenAPassengerAboardAndTheLitDestinationPaysNothing) {
  street();
  Object& p = fetch();
  ObjectHandle aboard = p.handle();
  EXPECT_TRUE(dest->activeSelf());
  taxiObj->sendMessage("StartMission");  // out of the car and back in
  w.step();
  EXPECT_FALSE(aboard);
  Object* next = waiting();
  ASSERT_NE(next, nullptr);
  EXPECT_TRUE(dest->activeSelf()) << "the lit destination stays lit";

  park(*taxiObj, {0, 0, 40});
  w.step(3);
  EXPECT_FLOAT_EQ(cash(), 0.0f);
  w.step(125);
  ASSERT_NE(waiting(), nullptr);
  EXPECT_NE(waiting(), next) << "the drive-in still called the next passenger";
}

// A destination lit with nobody aboard (one the scene left on): no fare; the free job still replaces the
// waiting passenger 2 s later, a mission's taxi counts the drive-in as a target.
class EmptyDropOffTest : public TaxiTest, public ::testing::WithParamInterface<bool> {};

TEST_P(EmptyDropOffTest, ALitDestinationWithNobodyAboardPaysNothing) {
  const bool pickNDrop = GetParam();
  street(pickNDrop);
  tm->GeneratePassangers();
  w.step();
  ObjectHandle standing = tm->passanger;
  dest->setActive(true);
  park(*taxiObj, {0, 0, 40});
  w.step(3);
  EXPECT_FLOAT_EQ(cash(), 0.0f);
  EXPECT_FLOAT_EQ(missions().targetAchieved, pickNDrop ? 1.0f : 0.0f);
  w.step(125);
  EXPECT_EQ(static_cast<bool>(standing), pickNDrop) << "only the free job replaces the waiting passenger";
}
INSTANTIATE_TEST_SUITE_P(FreeAndMission, EmptyDropOffTest, ::testing::Bool());

TEST_F(TaxiTest, PickNDropCountsEveryDropOffAndCallsNobody) {
  street(true);
  Object& p = fetch();
  park(*taxiObj, {0, 0, 40});
  w.step(3);
  EXPECT_FLOAT_EQ(cash(), 20.0f);
  EXPECT_FLOAT_EQ(missions().targetAchieved, 1.0f);
  w.step(180);
  EXPECT_EQ(waiting(), &p) << "no next passenger in a mission";
  EXPECT_TRUE(p.activeSelf());
}

TEST_F(TaxiTest, APassengerHitAgainWithinTwoSecondsRidesAgainUntilTheNextCall) {
  street();
  Object& p = fetch();
  park(*taxiObj, {0, 0, 40});
  w.step(3);
  ASSERT_TRUE(p.activeSelf());
  dest->setActive(false);
  w.step(30);
  taxi->onCollisionEnter(touchFrom(p));  // backing into them
  EXPECT_FALSE(p.activeSelf());
  EXPECT_TRUE(dest->activeSelf()) << "a new destination is chosen";
  ObjectHandle again = p.handle();
  w.step(100);
  EXPECT_FALSE(again) << "the 2 s call takes them away although aboard";
  EXPECT_NE(waiting(), nullptr);
}

TEST_F(TaxiTest, ArrowAndMarkerFollowThePassengerThenTheDestination) {
  street();
  Object& arrow = w.object("Arrow", taxiObj);
  arrow.transform().setLocalPosition({0, 2.5f, 0});
  arrow.add<PassengerArrowPointer>();
  Object& mesh = w.object("Mesh", &arrow);
  mesh.add<MeshRenderer>();
  Object& marker = w.object("Marker");
  marker.add<SpriteRenderer>();
  marker.add<PassengerTracker>();
  w.wake(arrow);
  w.wake(marker);
  w.step();
  EXPECT_FALSE(mesh.get<MeshRenderer>()->visible) << "nobody to fetch, nothing to show";
  EXPECT_FALSE(marker.get<SpriteRenderer>()->visible);

  auto pointsAt = [&](glm::vec3 target) {
    glm::vec3 want = glm::normalize(target - arrow.transform().position());
    return glm::dot(arrow.transform().forward(), want) > 0.999f;
  };
  Object& p = fetch();
  // Aboard: the arrow points at the destination, the marker hovers over the passenger's seat in the car.
  w.step();
  EXPECT_TRUE(mesh.get<MeshRenderer>()->visible);
  EXPECT_TRUE(pointsAt(dest->transform().position()));
  EXPECT_TRUE(marker.get<SpriteRenderer>()->visible);
  EXPECT_LT(glm::distance(marker.transform().position(), p.transform().position() + glm::vec3(0, 1, 0)), 1e-3f);
  park(*taxiObj, {0, 0, 20});
  w.step(2);
  EXPECT_LT(glm::distance(marker.transform().position(), p.transform().position() + glm::vec3(0, 1, 0)), 1e-3f);
  EXPECT_GT(marker.transform().position().z, 15.0f) << "the marker rides with the car";

  park(*taxiObj, {0, 0, 40});
  w.step(3);
  // Set down: the arrow points at them until the next passenger comes.
  EXPECT_TRUE(pointsAt(p.transform().position()));
  EXPECT_TRUE(mesh.get<MeshRenderer>()->visible);
  w.step(125);
  ASSERT_NE(waiting(), nullptr);
  EXPECT_TRUE(pointsAt(waiting()->transform().position()));
}

}  // namespace
}  // namespace hc::test
