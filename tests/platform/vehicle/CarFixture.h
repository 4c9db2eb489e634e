#pragma once
// A car on a wide flat road, built in code, and a way to hold keys for a stretch of game time.
#include <glm/gtc/quaternion.hpp>
#include <initializer_list>

#include "platform/core/Engine.h"
#include "platform/core/Input.h"
#include "platform/core/Object.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/PlaneCollider.h"
#include "platform/physics/RigidBody.h"
#include "platform/render/MeshRenderer.h"
#include "platform/vehicle/CarController.h"
#include "tests/support/TestWorld.h"

namespace hc::test {

struct CarWorld {
  TestWorld w;
  Object* car = nullptr;
  CarController* ctl = nullptr;
  RigidBody* body = nullptr;

  CarWorld() {
    Object& road = w.object("Road");
    road.add<PlaneCollider>()->size = {4000, 4000};
    w.wake(road);
  }

  // A 1200 kg car with its origin 1 unit up, facing +z; not yet awake unless `wake`.
  CarController& addCar(glm::vec3 at = {0, 1, 0}, bool wake = true) {
    Object& c = w.object("Car");
    c.setTag("Car");
    c.transform().setPosition(at);
    body = c.add<RigidBody>();
    body->mass = 1200;
    c.add<BoxCollider>()->size = {1.8f, 0.6f, 4.2f};
    ctl = c.add<CarController>();
    const struct {
      const char* name;
      glm::vec3 at;
      bool front;
    } wheels[] = {{"WheelFL", {-0.8f, -0.2f, 1.35f}, true},
                  {"WheelFR", {0.8f, -0.2f, 1.35f}, true},
                  {"WheelRL", {-0.8f, -0.2f, -1.35f}, false},
                  {"WheelRR", {0.8f, -0.2f, -1.35f}, false}};
    for (const auto& wh : wheels) {
      Object& o = w.object(wh.name, &c);
      o.transform().setLocalPosition(wh.at);
      o.transform().setLocalEulerAngles({0, 0, 90});  // a cylinder on its side
      auto* mr = o.add<MeshRenderer>();
      mr->shape = Shape::Cylinder;
      mr->size = {0.7f, 0.25f, 0.7f};
      (wh.front ? ctl->frontWheels : ctl->rearWheels).push_back(o.handle());
    }
    car = &c;
    if (wake) w.wake(c);
    return *ctl;
  }

  // Runs frames of 1/60 s holding the keys, for `seconds` of game time or until `stop` says so; returns the
  // game time that passed.
  template <class Stop>
  float drive(std::initializer_list<Key> keys, float seconds, Stop stop) {
    Input& in = w.engine().input();
    for (Key k : keys) in.pressKey(k);
    float t = 0.0f;
    while (t < seconds && !stop()) {
      w.step();
      t += 1.0f / 60.0f;
    }
    for (Key k : keys) in.releaseKey(k);
    return t;
  }
  float drive(std::initializer_list<Key> keys, float seconds) {
    return drive(keys, seconds, [] { return false; });
  }
  // Lets the car settle on its suspension.
  void settle() { w.step(90); }

  float speed() const { return ctl->forwardSpeed(); }
  glm::vec3 position() const { return car->transform().position(); }
  float uprightness() const { return car->transform().up().y; }
};

}  // namespace hc::test
