// Water: floating bodies take the water's drag and lift and bob at its surface; the player wading into
// water that forbids it restarts the scene, nothing else does.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>

#include "app/GameModules.h"
#include "platform/content/ContentLoader.h"
#include "platform/core/Engine.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/RigidBody.h"
#include "tests/support/TestWorld.h"
#include "vehicles/WaterFloat.h"

namespace hc {
namespace {

// A pool of water 2 deep whose surface is at y = 0, and bodies dropped over it or beside it.
class Pool : public ::testing::Test {
 protected:
  Pool() {
    Object& water = w.object("Water");
    water.setTag("Water");
    water.transform().setPosition({0, -1, 0});
    auto* box = water.add<BoxCollider>();
    box->size = {20, 2, 20};
    box->isTrigger = true;
    w.wake(water);
  }
  // A boat-sized box whose bottom is at its origin.
  RigidBody& body(const char* name, glm::vec3 at, float drag) {
    Object& o = w.object(name);
    o.transform().setPosition(at);
    auto* rb = o.add<RigidBody>();
    rb->mass = 500;
    rb->drag = drag;
    rb->freezeRotation = true;
    auto* hull = o.add<BoxCollider>();
    hull->size = {2, 1, 4};
    hull->center = {0, 0.5f, 0};
    o.add<WaterFloat>();
    w.wake(o);
    return *rb;
  }
  float bottom(RigidBody& rb) { return rb.transform().position().y; }

  test::TestWorld w;
};

TEST_F(Pool, WaterSetsItsOwnDragAndLeavingItSetsTheAirs) {
  RigidBody& boat = body("Boat", {0, 0.5f, 0}, 1.0f);
  RigidBody& dry = body("Dry", {40, 20, 0}, 0.7f);
  auto* floats = boat.object().get<WaterFloat>();
  // Entering sets 5 at once.
  for (int i = 0; i < 60 && !floats->isInWater; ++i) w.step();
  ASSERT_TRUE(floats->isInWater);
  EXPECT_EQ(boat.drag, 5.0f);
  // Lifted out of the water it takes 0.05, not the drag it had before.
  boat.teleport({0, 30, 0});
  w.step(2);
  EXPECT_FALSE(floats->isInWater);
  EXPECT_EQ(boat.drag, 0.05f);
  // A body that never touches water keeps its own drag and falls with no lift.
  EXPECT_FALSE(dry.object().get<WaterFloat>()->isInWater);
  EXPECT_EQ(dry.drag, 0.7f);
  EXPECT_LT(dry.velocity().y, -1.0f);
}

TEST_F(Pool, ABodyBobsAtTheSurfaceAndSettlesNearIt) {
  RigidBody& boat = body("Boat", {0, 1.5f, 0}, 0.05f);
  w.step(20 * 60);
  float lo = 1e9f, hi = -1e9f, fastest = 0;
  for (int i = 0; i < 120; ++i) {
    w.step();
    lo = std::min(lo, bottom(boat));
    hi = std::max(hi, bottom(boat));
    fastest = std::max(fastest, std::abs(boat.velocity().y));
  }
  // The lift of 12.72 beats gravity inside the volume and is off above it: the hull rides at the top.
  EXPECT_GT(lo, -0.25f);
  EXPECT_LT(hi, 0.1f);
  EXPECT_LT(fastest, 1.0f);
  // Each physics step afloat writes the applied lift to the log.
  bool logged = false;
  for (const std::string& line : w.log().texts())
    logged = logged || line.rfind("Upward force: (0.0, 12.7, 0.0) @", 0) == 0;
  EXPECT_TRUE(logged);
}

// A scene of its own, so that the reload really loads it again: a pool that forbids wading, with either
// the player or a crate dropped into it.
class ForbiddenWater : public ::testing::Test {
 protected:
  ForbiddenWater() : dir(std::filesystem::temp_directory_path() / ("hc-water-" + std::to_string(::getpid()))) {
    std::filesystem::create_directories(dir / "scenes");
    registerGame();
  }
  ~ForbiddenWater() override { std::filesystem::remove_all(dir); }

  void writeScene(const std::string& name, const std::string& faller, const std::string& tag, bool warns = false) {
    const std::string warning = warns ? R"(, "message": "Warning")" : "";
    std::ofstream(dir / "scenes" / (name + ".json")) << R"({"objects": [
      {"name": "Warning", "components": []},
      {"name": "Water", "tag": "Water", "position": [0, -1, 0], "components": [
        {"type": "BoxCollider", "size": [10, 2, 10], "isTrigger": true}, {"type": "WaterCollider")" +
                                                            warning + R"(}]},
      {"name": ")" + faller + R"(", "tag": ")" + tag + R"(", "position": [0, 3, 0], "components": [
        {"type": "RigidBody", "mass": 70, "freezeRotation": true},
        {"type": "CapsuleCollider", "radius": 0.4, "height": 1.8, "center": [0, 0.9, 0]}]}]})";
  }
  // Scenes loaded after `seconds` of frames from the first load; `seen` is told, each frame, whether the
  // warning shows.
  uint64_t loadsAfter(const std::string& scene, float seconds, const std::function<void(bool)>& seen = {}) {
    Engine engine(test::TestWorld::quietConfig());
    installServices(engine);
    ContentLoader content(dir, engine.log());
    engine.setContent(&content);
    engine.loadScene(scene);
    EXPECT_EQ(engine.scenesLoaded(), 1u);
    for (int i = 0; i < static_cast<int>(seconds * 60); ++i) {
      engine.frame(1.0f / 60.0f);
      if (!seen) continue;
      Object* warning = engine.scene() ? engine.scene()->find("Warning") : nullptr;
      seen(warning && warning->activeInHierarchy());
    }
    return engine.scenesLoaded();
  }

  std::filesystem::path dir;
};

TEST_F(ForbiddenWater, OnlyThePlayerWadingInReloadsTheScene) {
  writeScene("Quay", "Player", "Player");
  writeScene("Dock", "Crate", "Untagged");
  // The player falls in after about 0.6 s and the scene starts again with him on the quay: every fall is a
  // reload.
  EXPECT_GE(loadsAfter("Quay", 1.0f), 2u);
  EXPECT_EQ(loadsAfter("Dock", 3.0f), 1u);
}

TEST_F(ForbiddenWater, AFallIsToldForAMomentBeforeTheRestart) {
  writeScene("Pier", "Player", "Player", true);
  int framesShown = 0;
  bool shownAtStart = false;
  int frame = 0;
  // The player falls in after about 0.6 s: the warning shows for two seconds, then the scene starts again
  // with it hidden.
  EXPECT_EQ(loadsAfter("Pier", 2.4f,
                       [&](bool on) {
                         if (frame++ < 20) shownAtStart = shownAtStart || on;
                         framesShown += on ? 1 : 0;
                       }),
            1u);
  EXPECT_FALSE(shownAtStart);
  EXPECT_GT(framesShown, 60);
  EXPECT_GE(loadsAfter("Pier", 3.0f), 2u);
}

}  // namespace
}  // namespace hc
