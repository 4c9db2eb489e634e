// A drivable car written as content, as a designer would, copied into a scene and driven.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "platform/vehicle/CarCameraSettings.h"
#include "tests/platform/vehicle/CarFixture.h"

namespace hc {
namespace {

// Wheel paths start with the template's own root name. The wheels are turned 90 degrees about z so
// that their y axis, the axle, lies across the car. The car starts with canControl false, so the
// test has to hand over control before it can drive.
constexpr const char* kCar = R"({
  "name": "Hatchback", "tag": "Car",
  "components": [
    {"type": "RigidBody", "mass": 1100},
    {"type": "BoxCollider", "size": [1.7, 0.6, 3.9], "center": [0, 0.65, 0]},
    {"type": "CarController", "canControl": false, "engineForce": 4800, "driveType": 1,
     "frontWheels": ["Hatchback/WheelFL", "Hatchback/WheelFR"],
     "rearWheels": ["Hatchback/WheelRL", "Hatchback/WheelRR"]},
    {"type": "CarCameraSettings", "distance": 7, "height": 2}
  ],
  "children": [
    {"name": "WheelFL", "position": [-0.8, 0.35, 1.25], "rotation": [0, 0, 90]},
    {"name": "WheelFR", "position": [0.8, 0.35, 1.25], "rotation": [0, 0, 90]},
    {"name": "WheelRL", "position": [-0.8, 0.35, -1.25], "rotation": [0, 0, 90]},
    {"name": "WheelRR", "position": [0.8, 0.35, -1.25], "rotation": [0, 0, 90]}
  ]
})";

TEST(CarFromContent, LoadsWithItsWheelsAndDrivesOnceControlledAndStarted) {
  namespace fs = std::filesystem;
  fs::path root = fs::temp_directory_path() / ("hc-car-content-" + std::to_string(::getpid()));
  fs::create_directories(root / "templates");
  // The temporary stream closes at the end of this statement, so the whole file is on disk before
  // the loader is made. Its name, without .json, is what spawn asks for.
  std::ofstream(root / "templates" / "Hatchback.json") << kCar;

  test::CarWorld cw;
  // The engine is given only this local's address, and the loader is destroyed before cw, which
  // was declared earlier. That is why the content is set back to null at the end.
  ContentLoader loader(root, cw.w.log());
  cw.w.engine().setContent(&loader);
  Object* car = cw.w.engine().spawn("Hatchback", {0, 0.2f, 0});
  ASSERT_TRUE(car);
  auto* ctl = car->get<CarController>();
  ASSERT_TRUE(ctl);
  EXPECT_EQ(ctl->driveType, DriveType::FrontWheels);
  EXPECT_FLOAT_EQ(car->get<CarCameraSettings>()->distance, 7.0f);
  // One second of game time lets the car drop from 0.2 and come to rest on its wheels.
  cw.w.step(60);
  EXPECT_EQ(ctl->wheelCount(), 4u);
  for (size_t i = 0; i < 4; ++i) EXPECT_TRUE(ctl->wheelOnGround(i)) << "wheel " << i;

  // As the get-in sequence does it: control first, then the engine by its message.
  ctl->canControl = true;
  EXPECT_EQ(car->sendMessageRequired("KillOrStartEngine", 1), 1);
  // This car came from spawn and not from addCar, so the fixture's pointers are set by hand before
  // drive is used.
  cw.car = car;
  cw.ctl = ctl;
  cw.drive({Key::W}, 3.0f);
  EXPECT_GT(ctl->forwardSpeed(), 8.0f) << "front-wheel drive pulls it along";
  cw.w.engine().setContent(nullptr);
  fs::remove_all(root);
}

}  // namespace
}  // namespace hc
