// The camera bumper's answer for a camera that wants to stand behind a wall, and the things that never block.
#include <gtest/gtest.h>

#include "platform/camerakit/CameraBumper.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/RigidBody.h"
#include "tests/support/TestWorld.h"

namespace hc {
namespace {

// A target at the origin facing +z, a camera object, and a wall across z = -4 (its near face at -3.75).
struct BumperWorld {
  test::TestWorld w;
  Object* target;
  Object* camera;
  Object* wall;
  CameraBumper* bumper;
  static constexpr float kWallFace = -3.75f;

  BumperWorld() {
    target = &w.object("Target");
    w.wake(*target);
    camera = &w.object("Camera");
    bumper = camera->add<CameraBumper>();
    bumper->extraHeight = 0.5f;
    bumper->rayOffset = {0, 1, 0};
    camera->add<BoxCollider>()->size = glm::vec3(0.3f);  // the camera's own collider never blocks it
    camera->transform().setPosition({0, 2, -2});
    w.wake(*camera);
    wall = &w.object("Wall");
    wall->transform().setPosition({0, 2, -4});
    wall->add<BoxCollider>()->size = {10, 4, 0.5f};
    w.wake(*wall);
  }
  glm::vec3 bump(glm::vec3 wanted, float t) { return bumper->UpdatePosition(*target, *camera, wanted, t); }
};

TEST(CameraBumper, PullsTheCameraToTheWallAndBlendsItsHeight) {
  BumperWorld b;
  const glm::vec3 wanted{0, 3, -8};
  // The ray from (0, 1, 0) to the wanted point meets the wall's face at z = -3.75, a quarter of the way
  // up from 1 to 3: y = 1.9375.
  const float hitY = 1.0f + 2.0f * (3.75f / 8.0f);
  struct Case {
    float t, y;
  } cases[] = {
      {0.0f, hitY + 0.5f}, {0.5f, (hitY + 0.5f + 3.0f) * 0.5f}, {1.0f, 3.0f}, {4.0f, 3.0f}, {-1.0f, hitY + 0.5f}};
  for (const Case& c : cases) {
    glm::vec3 p = b.bump(wanted, c.t);
    EXPECT_NEAR(p.x, 0.0f, 1e-4f) << "t " << c.t;
    EXPECT_NEAR(p.z, BumperWorld::kWallFace, 1e-3f) << "t " << c.t;
    EXPECT_NEAR(p.y, c.y, 1e-3f) << "t " << c.t;
  }
  // wallOffset keeps the camera that far off the wall, towards the target.
  b.bumper->wallOffset = 0.3f;
  EXPECT_GT(b.bump(wanted, 0.0f).z, BumperWorld::kWallFace + 0.1f);
}

TEST(CameraBumper, LeavesTheWantedPlaceWhenNothingSolidIsInTheWay) {
  const glm::vec3 wanted{0, 3, -8};
  struct Case {
    const char* what;
    void (*arrange)(BumperWorld&);
  } cases[] = {
      {"the wall is ignored", [](BumperWorld& b) { b.bumper->ignore(*b.wall); }},
      {"the wall's parent is ignored",
       [](BumperWorld& b) {
         Object& house = b.w.object("House");
         b.w.wake(house);
         b.wall->transform().setParent(&house);
         b.bumper->ignore(house);
       }},
      {"the wall is a trigger volume",
       [](BumperWorld& b) { b.wall->get<BoxCollider>()->isTrigger = true, b.wall->get<BoxCollider>()->refresh(); }},
      {"the wall moves (a passer-by, a car)",
       [](BumperWorld& b) {
         b.wall->setActive(false);
         b.wall->add<RigidBody>()->useGravity = false;
         b.wall->setActive(true);
       }},
      {"the wall is beyond the wanted place",
       [](BumperWorld& b) {
         b.wall->transform().setPosition({0, 2, -12});
       }},
  };
  for (const Case& c : cases) {
    BumperWorld b;
    c.arrange(b);
    b.w.step();
    glm::vec3 p = b.bump(wanted, 0.0f);
    EXPECT_EQ(p, wanted) << c.what;
  }
  BumperWorld b;
  b.bumper->ignore(*b.wall);
  b.bumper->ignore(*b.wall);
  EXPECT_EQ(b.bumper->Ignores.size(), 1u) << "ignoring twice keeps one entry";
  b.bumper->unignore(*b.wall);
  EXPECT_NE(b.bump(wanted, 0.0f), wanted) << "no longer ignored, the wall blocks again";

  // Told to, the bumper keeps clear of moving things too.
  BumperWorld m;
  m.wall->setActive(false);
  m.wall->add<RigidBody>()->useGravity = false;
  m.wall->setActive(true);
  m.bumper->ignoreMovers = false;
  m.w.step();
  EXPECT_NEAR(m.bump(wanted, 0.0f).z, BumperWorld::kWallFace, 1e-3f);
}

}  // namespace
}  // namespace hc
