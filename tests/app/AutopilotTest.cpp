// The console's held keys and its autopilot on a small walled yard: keys held over frames until let go, the
// walk round a wall to a point behind it, and the answers when there is nobody to take or no way there.
#include <gtest/gtest.h>

#include <glm/geometric.hpp>
#include <string>

#include "app/Console.h"
#include "platform/core/Input.h"
#include "platform/navigation/NavigationWorld.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/PlaneCollider.h"
#include "platform/physics/RigidBody.h"
#include "player/PlayerController.h"
#include "tests/support/TestWorld.h"

namespace hc {
namespace {

class AutopilotTest : public ::testing::Test {
 protected:
  // Ground 60 x 60, and a wall 20 long across the way from the origin to (0, 0, 10).
  AutopilotTest() {
    Object& g = w.object("Ground");
    g.add<PlaneCollider>()->size = {60, 60};
    w.wake(g);
    Object& wall = w.object("Wall");
    wall.transform().setPosition({0, 1.5f, 5});
    wall.add<BoxCollider>()->size = {20, 3, 1};
    w.wake(wall);
  }
  Object& player() {
    Object& p = w.object("Player");
    p.setTag("Player");
    auto* rb = p.add<RigidBody>();
    rb->mass = 70;
    rb->freezeRotation = true;
    auto* capsule = p.add<CapsuleCollider>();
    capsule->radius = 0.4f;
    capsule->height = 1.8f;
    capsule->center = {0, 0.9f, 0};
    p.add<PlayerController>();
    w.wake(p);
    w.scene().system<NavigationWorld>()->rebuild();
    w.step();
    return p;
  }
  std::string run(const std::string& line) {
    auto out = console.run(line);
    return out.empty() ? "" : out.back();
  }
  test::TestWorld w;
  Console console{w.engine()};
};

TEST_F(AutopilotTest, HeldKeysStayDownUntilLetGo) {
  Object& p = player();
  EXPECT_EQ(run("down W"), "ok");
  EXPECT_EQ(run("down D"), "ok");
  EXPECT_EQ(run("step 30"), "ok 30");
  EXPECT_TRUE(w.engine().input().key(Key::W));
  EXPECT_TRUE(w.engine().input().key(Key::D));
  EXPECT_EQ(run("up W"), "ok");
  EXPECT_EQ(run("up D"), "ok");
  run("step");
  EXPECT_FALSE(w.engine().input().key(Key::W));
  EXPECT_GT(p.transform().position().z, 1.0f) << "half a second of walking";
  EXPECT_EQ(run("down Enter"), "error unknown key Enter");
  EXPECT_EQ(run("axis \"Mouse X\" 2.5"), "ok");
  EXPECT_EQ(run("axis Wheel 1"), "error unknown axis Wheel (\"Mouse X\", \"Mouse Y\" or \"Mouse ScrollWheel\")");
}

// The wall stands between the player and the point: he walks round its end, as a player would, on his own
// walking keys, and lets go of them when he is there.
TEST_F(AutopilotTest, WalksRoundTheWallToThePoint) {
  Object& p = player();
  std::string a = run("goto 0 0 10 40");
  ASSERT_EQ(a.rfind("ok ", 0), 0u) << a;
  EXPECT_LE(glm::length(glm::vec2(p.transform().position().x, p.transform().position().z - 10)), 2.0f);
  EXPECT_GT(std::stoi(a.substr(3)), 60 * 20 / 5) << "the way round is longer than 20 units at 5 a second";
  run("step");
  EXPECT_FALSE(w.engine().input().key(Key::W)) << "keys let go at the end";
  EXPECT_EQ(run("goto 0 0 10"), "ok 0") << "already there";
}

TEST_F(AutopilotTest, AnswersWhenItCannotGoThere) {
  EXPECT_EQ(run("goto 0 0 10"), "error there is no player to take there");
  player();
  // Off the ground altogether: he walks to its edge and the time runs out.
  std::string a = run("goto 0 0 500 3");
  EXPECT_EQ(a.rfind("error not reached: ", 0), 0u) << a;
  EXPECT_NE(a.find(" units left after 180 frames"), std::string::npos) << a;
  EXPECT_EQ(run("goto 1 2"), "error usage: goto [--touch] X Y Z [SECONDS]");
  EXPECT_EQ(run("goto a b c"), "error goto takes three numbers");
}

}  // namespace
}  // namespace hc
