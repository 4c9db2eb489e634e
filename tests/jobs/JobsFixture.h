#pragma once
// A small street for the jobs: a ground, a car with a body, a solid box and a trigger volume, the game's own
// templates (fares, the job strip), and content that gives every scene name an empty scene (so that reloads
// and exits can be followed).
#include <gtest/gtest.h>

#include <glm/vec3.hpp>
#include <string>
#include <vector>

#include "jobs/Ambulance.h"
#include "jobs/Destination.h"
#include "jobs/Hospital.h"
#include "jobs/Passanger.h"
#include "jobs/Patient.h"
#include "jobs/PickNDrop.h"
#include "jobs/Taxi.h"
#include "jobs/TaxiManager.h"
#include "missions/contract/MissionStatics.h"
#include "platform/animation/Animator.h"
#include "platform/animation/ClipPlayer.h"
#include "platform/navigation/NavMeshAgent.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/PlaneCollider.h"
#include "platform/physics/RigidBody.h"
#include "tests/support/TestWorld.h"

namespace hc::test {

class StreetContent : public ContentLoader {
 public:
  explicit StreetContent(Log& log) : ContentLoader(contentDir(), log) {}
  std::vector<std::string> built;  // scenes built, in order

  std::unique_ptr<Scene> buildScene(Engine& e, const std::string& name) override {
    built.push_back(name);
    return std::make_unique<Scene>(e, name);
  }
  bool hasScene(const std::string&) const override { return true; }
};

class JobsTest : public ::testing::Test {
 protected:
  JobsTest() : content(w.log()) { w.engine().setContent(&content); }

  MissionsManagerStatics& missions() { return w.engine().statics<MissionsManagerStatics>(); }
  float cash() { return w.engine().settings().getFloat("TotalCash"); }

  void ground() {
    Object& g = w.object("Ground");
    g.add<PlaneCollider>()->size = {200, 200};
    w.wake(g);
  }

  // A car body: dynamic, no gravity (it sits where a test puts it), a solid box and a trigger volume a little
  // larger than the box (what destinations and the drop zone meet). Asleep until the test adds its job.
  Object& car(const std::string& name, glm::vec3 at) {
    Object& c = w.object(name);
    c.setTag("Car");
    c.transform().setPosition(at);
    auto* rb = c.add<RigidBody>();
    rb->mass = 1000.0f;
    rb->useGravity = false;
    rb->freezeRotation = true;
    auto* box = c.add<BoxCollider>();
    box->size = {2, 1.5f, 4};
    box->center = {0, 0.9f, 0};
    auto* zone = c.add<BoxCollider>();
    zone->isTrigger = true;
    zone->size = {2.4f, 1.8f, 4.4f};
    zone->center = {0, 0.9f, 0};
    Object& exit = w.object("ExitPos", &c);
    exit.transform().setLocalPosition({-2.5f, 0, 0});
    return c;
  }

  // The job strip (the "JobMessages" machine) and a game-over screen, inactive.
  Object& strip() {
    Object* s = w.engine().spawn("JobMessages", {0, 0, 0});
    EXPECT_NE(s, nullptr);
    return *s;
  }
  Object& gameOver() {
    Object& g = w.object("GameOver");
    g.setActive(false);
    w.wake(g);
    return g;
  }

  // A trigger zone with a tag: destinations, the hospital.
  Object& zone(const std::string& name, const std::string& tag, glm::vec3 at, bool active = true) {
    Object& z = w.object(name);
    z.setTag(tag);
    z.transform().setPosition(at);
    auto* box = z.add<BoxCollider>();
    box->isTrigger = true;
    box->size = {6, 3, 6};
    box->center = {0, 1.5f, 0};
    z.setActive(active);
    return z;
  }
  Object& point(const std::string& name, const std::string& tag, glm::vec3 at) {
    Object& p = w.object(name);
    p.setTag(tag);
    p.transform().setPosition(at);
    w.wake(p);
    return p;
  }

  // Drives a car by hand: a steady velocity (or a stop).
  static void drive(Object& c, glm::vec3 v) { c.get<RigidBody>()->setVelocity(v); }
  static void park(Object& c, glm::vec3 at) {
    auto* rb = c.get<RigidBody>();
    rb->setVelocity({0, 0, 0});
    rb->teleport(at);
  }
  // A contact from `other` as the physics world hands it to the car or the figure.
  static Contact touchFrom(Object& other) {
    Contact c;
    c.other = other.handle();
    if (other.get<RigidBody>()) c.otherBody = other.handle();
    return c;
  }
  static std::string state(Object& o) { return o.get<Animator>()->currentState(); }

  // A taxi at the origin, one pick-up point 6 units to its right, one destination 40 ahead (inactive).
  struct TaxiStreet {
    TaxiManager* tm;
    Taxi* taxi;
    Object* car;
    Object* dest;
    Object* over;
  };
  TaxiStreet taxiStreet(bool pickNDrop = false) {
    ground();
    Object& messages = strip();
    TaxiStreet t{};
    t.over = &gameOver();
    Object& m = w.object("TaxiManager");
    t.tm = m.add<TaxiManager>();
    t.tm->hAnim = messages.get<Animator>()->handleAs<Animator>();
    t.tm->pPos = {point("Kerb", "Untagged", {6, 0, 0}).handle()};
    t.dest = &zone("Dest1", "Dest", {0, 0, 40}, false);
    t.dest->add<Destination>();
    w.wake(*t.dest);
    t.tm->pDes = {t.dest->handle()};
    w.wake(m);

    t.car = &car("Taxi", {0, 0, 0});
    t.taxi = t.car->add<Taxi>();
    t.taxi->tm = t.tm->handleAs<TaxiManager>();
    t.taxi->tmAnim = t.tm->hAnim;
    t.taxi->gameoverCanvas = t.over->handle();
    t.taxi->passangerExitPos = t.car->transform().find("ExitPos")->handle();
    if (pickNDrop) t.car->add<PickNDrop>();
    w.wake(*t.car);
    w.step();
    return t;
  }

  // An ambulance at the origin, two patient spawn points, the hospital's drop zone 40 ahead.
  struct AmbulanceStreet {
    Hospital* hospital;
    Object* hospitalObj;
    Ambulance* amb;
    Object* car;
    Object* over;
  };
  AmbulanceStreet ambulanceStreet() {
    ground();
    Object& messages = strip();
    AmbulanceStreet a{};
    a.over = &gameOver();
    point("PatientPos1", "PatientPos", {6, 0, 0});
    point("PatientPos2", "PatientPos", {-6, 0, 2});
    a.hospitalObj = &zone("Hospital", "Hospital", {0, 0, 40});
    a.hospital = a.hospitalObj->add<Hospital>();
    a.hospital->hAnim = messages.get<Animator>()->handleAs<Animator>();
    w.wake(*a.hospitalObj);

    a.car = &car("Ambulance", {0, 0, 0});
    a.amb = a.car->add<Ambulance>();
    a.amb->hosAnim = a.hospital->hAnim;
    a.amb->gameoverCanvas = a.over->handle();
    a.amb->patientExitPos = a.car->transform().find("ExitPos")->handle();
    w.wake(*a.car);
    w.step();
    return a;
  }

  TestWorld w;
  StreetContent content;
};

}  // namespace hc::test
