// The fares as the game's content builds them: each walks up to its slow job car and boards it.
#include <gtest/gtest.h>

#include "jobs/Ambulance.h"
#include "jobs/Passanger.h"
#include "jobs/Patient.h"
#include "jobs/Taxi.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/PlaneCollider.h"
#include "platform/physics/RigidBody.h"
#include "tests/support/TestWorld.h"

namespace hc::test {
namespace {

// Spawns each fare from the content's template beside a standing car that has only a body, a box
// and its job component, then steps until the fare is inactive and parented to the car.
TEST(JobTemplates, EachFareWalksUpToItsStandingCarAndBoards) {
  for (const char* fare : {"Passanger", "Patient"}) {
    SCOPED_TRACE(fare);
    const bool taxi = std::string(fare) == "Passanger";
    TestWorld w;
    Object& g = w.object("Ground");
    g.add<PlaneCollider>()->size = {100, 100};
    w.wake(g);
    Object& car = w.object("Car");
    car.setTag("Car");
    car.transform().setPosition({0, 0, 0});
    auto* rb = car.add<RigidBody>();
    rb->mass = 1000;
    rb->useGravity = false;
    rb->freezeRotation = true;
    car.add<BoxCollider>()->size = {2, 1.5f, 4};
    if (taxi)
      car.add<Taxi>();
    else
      car.add<Ambulance>();
    w.wake(car);
    // The car is 2 wide, so its side is at x = 1 and a fare at x = 7 starts 6 units from it.
    Object* p = w.engine().spawn(fare, {7, 0, 1});
    ASSERT_NE(p, nullptr);
    // The taxi's fare is spawned as "Passanger" but tagged "Passenger"; the two spellings are not
    // interchangeable.
    EXPECT_EQ(p->tag(), taxi ? "Passenger" : "Patient");
    int frames = 0;
    while (p->activeSelf() && frames < 600) w.step(), ++frames;
    EXPECT_FALSE(p->activeSelf()) << "still waiting after " << frames << " frames";
    EXPECT_EQ(p->transform().parent(), &car);
    // 360 frames are six seconds, so a fare has to average about one unit a second.
    EXPECT_LT(frames, 360) << "a fare 6 units off takes a few seconds to walk over";
  }
}

}  // namespace
}  // namespace hc::test
