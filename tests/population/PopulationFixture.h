#pragma once
// A small world for the city's characters: a ground, the mission counters, and a record of the effect and
// pickup templates ("Blood", "Cash") that characters spawn, so that a test sees what appeared and where.
#include <gtest/gtest.h>

#include <glm/vec3.hpp>
#include <string>
#include <vector>

#include "missions/contract/MissionStatics.h"
#include "platform/animation/Animator.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/CharacterController.h"
#include "platform/physics/PlaneCollider.h"
#include "population/Ped.h"
#include "tests/support/TestWorld.h"

namespace hc::test {

// Real content for every template, except the ones named here: those become empty objects of that name at
// the spawn point, and are recorded.
class RecordingContent : public ContentSource {
 public:
  RecordingContent(ContentSource& real, std::vector<std::string> recorded)
      : real_(real), recorded_(std::move(recorded)) {}
  struct Spawned {
    std::string name;
    glm::vec3 position;
  };
  std::vector<Spawned> spawned;

  int count(const std::string& name) const {
    int n = 0;
    for (const auto& s : spawned) n += s.name == name;
    return n;
  }
  std::unique_ptr<Scene> buildScene(Engine& e, const std::string& name) override { return real_.buildScene(e, name); }
  Object* instantiate(Scene& scene, const std::string& name, glm::vec3 position, glm::quat rotation) override {
    for (const auto& r : recorded_)
      if (r == name) {
        spawned.push_back({name, position});
        Object& o = scene.create(name);
        o.transform().setPosition(position);
        return &o;
      }
    return real_.instantiate(scene, name, position, rotation);
  }
  bool hasScene(const std::string& name) const override { return real_.hasScene(name); }
  bool hasTemplate(const std::string& name) const override { return real_.hasTemplate(name); }

 private:
  ContentSource& real_;
  std::vector<std::string> recorded_;
};

class CityTest : public ::testing::Test {
 protected:
  CityTest() : content(w.content(), {"Blood", "Cash", "Spark", "GunParticles"}) { w.engine().setContent(&content); }

  MissionsManagerStatics& missions() { return w.engine().statics<MissionsManagerStatics>(); }
  GangMissionCanvasStatics& gang() { return w.engine().statics<GangMissionCanvasStatics>(); }

  Object& ground(float size = 200.0f) {
    Object& g = w.object("Ground");
    g.add<PlaneCollider>()->size = {size, size};
    w.wake(g);
    return g;
  }

  // A walking character as the city's templates build one: an animation controller, the character mover,
  // a trigger volume and its life. Asleep, so that a test can add more before it wakes.
  Object& character(const std::string& name, const std::string& tag, glm::vec3 at, float life = 100.0f) {
    Object& o = w.object(name);
    o.setTag(tag);
    o.transform().setPosition(at);
    o.add<Animator>();
    auto* mover = o.add<CharacterController>();
    mover->radius = 0.4f;
    mover->height = 1.8f;
    mover->center = {0, 0.9f, 0};
    auto* volume = o.add<CapsuleCollider>();
    volume->isTrigger = true;
    volume->radius = 0.5f;
    volume->height = 1.9f;
    volume->center = {0, 0.95f, 0};
    o.add<Ped>()->life = life;
    return o;
  }

  static std::string state(Object& o) { return o.get<Animator>()->currentState(); }

  TestWorld w;
  RecordingContent content;
};

}  // namespace hc::test
