// The car camera rig behind a moving car: the view it takes, when it follows, and walls in the way.
#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include "platform/camerakit/CameraBumper.h"
#include "platform/vehicle/CarCameraRig.h"
#include "platform/vehicle/CarCameraSettings.h"
#include "tests/platform/vehicle/CarFixture.h"

namespace hc {
namespace {

using test::CarWorld;

struct RigWorld : CarWorld {
  Object* rigObject = nullptr;
  CarCameraRig* rig = nullptr;
  CarCameraSettings* settings = nullptr;

  explicit RigWorld(bool bumper = false) {
    addCar({0, 1, 0}, false);
    settings = car->add<CarCameraSettings>();
    settings->distance = 8.0f;
    settings->height = 3.0f;
    w.wake(*car);
    Object& r = w.object("MoxMainCamera");
    r.transform().setPosition({50, 20, 50});
    rig = r.add<CarCameraRig>();
    rig->playerCar = car->handle();
    if (bumper) r.add<CameraBumper>();
    rigObject = &r;
    w.wake(r);
    ctl->KillOrStartEngine(1);
  }
  glm::vec3 rigPosition() const { return rigObject->transform().position(); }
  // How squarely the rig looks at the car (1: dead centre).
  float aim() const {
    glm::vec3 to = car->transform().position() + glm::vec3(0, rig->lookHeight, 0) - rigPosition();
    return glm::dot(glm::normalize(to), rigObject->transform().forward());
  }
};

TEST(CarCameraRig, FollowsItsCarFromBehindWithTheCarsView) {
  RigWorld rw;
  rw.settle();
  // It took its place at once, behind and above the car, looking at it.
  glm::vec3 car = rw.position();
  EXPECT_NEAR(rw.rigPosition().x, car.x, 0.05f);
  EXPECT_NEAR(rw.rigPosition().y, car.y + 3.0f, 0.05f);
  EXPECT_NEAR(rw.rigPosition().z, car.z - 8.0f, 0.05f);
  EXPECT_GT(rw.aim(), 0.999f);
  // Driving off and turning, the rig keeps behind the car, trailing it by its damping; once the car has
  // stopped, it settles behind the car's new heading.
  rw.drive({Key::W}, 4.0f);
  float worstLead = -1e9f;
  rw.drive({Key::W, Key::D}, 1.5f, [&] {
    worstLead = std::max(worstLead, glm::dot(rw.rigPosition() - rw.position(), rw.car->transform().forward()));
    return false;
  });
  EXPECT_LT(worstLead, -4.0f) << "the rig never gets beside or ahead of the car";
  rw.drive({Key::S}, 5.0f, [&] { return rw.speed() < 0.1f; });
  rw.drive({}, 2.0f);
  glm::vec3 back = -rw.car->transform().forward();
  back.y = 0;
  glm::vec3 wanted = rw.position() + glm::normalize(back) * 8.0f + glm::vec3(0, 3, 0);
  EXPECT_LT(glm::length(rw.rigPosition() - wanted), 0.1f);
  EXPECT_GT(rw.aim(), 0.999f);
}

TEST(CarCameraRig, HonoursTheCarsSettingsOnlyWhileEnabledAndRestsWhileInactive) {
  struct Case {
    bool settingsEnabled;
    float distance, height;
  } cases[] = {{true, 8.0f, 3.0f}, {false, 6.0f, 2.5f}};
  for (const Case& c : cases) {
    RigWorld rw;
    rw.settings->setEnabled(c.settingsEnabled);
    rw.settle();
    glm::vec3 offset = rw.rigPosition() - rw.position();
    EXPECT_NEAR(-offset.z, c.distance, 0.3f) << "settings enabled: " << c.settingsEnabled;
    EXPECT_NEAR(offset.y, c.height, 0.3f) << "settings enabled: " << c.settingsEnabled;
  }
  RigWorld rw;
  rw.settle();
  rw.rigObject->setActive(false);
  glm::vec3 parked = rw.rigPosition();
  rw.drive({Key::W}, 2.0f);
  EXPECT_EQ(rw.rigPosition(), parked) << "an inactive rig does not follow";
  rw.rigObject->setActive(true);
  rw.w.step();
  EXPECT_NEAR(rw.rigPosition().z, rw.position().z - 8.0f, 0.1f) << "on activation it jumps to its place";
}

TEST(CarCameraRig, ABumperOnTheRigPullsTheViewInFrontOfAWall) {
  RigWorld rw(true);
  Object& wall = rw.w.object("Wall");
  wall.transform().setPosition({0, 2, -5});
  wall.add<BoxCollider>()->size = {20, 4, 0.5f};
  rw.w.wake(wall);
  rw.settle();
  EXPECT_TRUE(rw.rigObject->get<CameraBumper>()->ignores(*rw.car)) << "the car itself never blocks its view";
  float wallFace = -5.0f + 0.25f;
  EXPECT_GE(rw.rigPosition().z, wallFace - 1e-3f) << "the camera stays on the car's side of the wall";
  EXPECT_LT(rw.rigPosition().z, rw.position().z);
  EXPECT_GT(rw.aim(), 0.999f);
}

}  // namespace
}  // namespace hc
