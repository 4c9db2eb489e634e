// The console's `raycast`: the first solid thing along a ray, by the path the console names objects with.
#include <gtest/gtest.h>

#include "app/Console.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/RigidBody.h"
#include "tests/support/TestWorld.h"

namespace hc {
namespace {

TEST(RaycastCommand, AnswersTheObjectHitAndItsDistanceOrNone) {
  test::TestWorld w;
  Object& wall = w.object("Wall");
  wall.transform().setPosition({0, 0, 5});
  wall.add<BoxCollider>()->size = {4, 4, 1};
  w.wake(wall);
  // A car whose collider sits on a child: the child is what the ray hits.
  Object& car = w.object("Car");
  car.transform().setPosition({10, 0, 0});
  car.add<RigidBody>()->useGravity = false;
  Object& bumper = w.object("Bumper", &car);
  bumper.add<BoxCollider>()->size = {2, 1, 1};
  w.wake(car);
  Object& gate = w.object("Gate");
  gate.transform().setPosition({0, 0, -5});
  auto* trigger = gate.add<BoxCollider>();
  trigger->isTrigger = true;
  w.wake(gate);
  w.step();

  Console c(w.engine());
  struct Case {
    const char* line;
    const char* answer;
  } cases[] = {
      {"raycast 0 0 0 0 0 1", "ok Wall 4.5"},
      {"raycast 0 0 0 0 0 20", "ok Wall 4.5"},    // the direction's length does not matter
      {"raycast 0 0 -20 0 0 1", "ok Wall 24.5"},  // through the trigger volume, which does not stop it
      {"raycast 0 0 0 1 0 0", "ok Car/Bumper 9"},
      {"raycast 0 0 0 0 0 -1", "ok none"},
      {"raycast 0 0 0 0 1 0", "ok none"},
      {"raycast 0 0 0 0 0 0", "error raycast needs a direction that is not zero"},
      {"raycast 0 0 0 0 0", "error usage: raycast X Y Z DX DY DZ"},
      {"raycast 0 0 zero 0 0 1", "error raycast takes six numbers, not zero"},
  };
  for (const Case& k : cases) {
    auto out = c.run(k.line);
    ASSERT_FALSE(out.empty()) << k.line;
    EXPECT_EQ(out.back(), k.answer) << k.line;
  }
  // The answer names the object so that the console finds it again.
  std::string e;
  EXPECT_EQ(c.findObject("Car/Bumper", e), &bumper);
}

}  // namespace
}  // namespace hc
