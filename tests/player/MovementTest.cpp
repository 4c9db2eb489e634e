// Walking on foot: the keys, what each direction word does to the transform, and the game speed.
#include <gtest/gtest.h>

#include <cmath>
#include <glm/geometric.hpp>
#include <initializer_list>

#include "platform/physics/RigidBody.h"
#include "player/PlayerController.h"
#include "tests/support/TestWorld.h"

namespace hc {
namespace {

class MovementTest : public ::testing::Test {
 protected:
  MovementTest() {
    Object& o = w.object("Player");
    o.setTag("Player");
    controller = o.add<PlayerController>();
    w.wake(o);
    player = &o;
    w.step();
  }
  void hold(std::initializer_list<Key> keys, int frames) {
    for (Key k : keys) w.engine().input().pressKey(k);
    w.step(frames);
    for (Key k : keys) w.engine().input().releaseKey(k);
    w.step(0);
  }
  glm::vec3 pos() const { return player->transform().position(); }
  // Heading in degrees, -180..180, positive to the right.
  float yaw() const {
    float y = player->transform().eulerAngles().y;
    return y > 180 ? y - 360 : y;
  }

  test::TestWorld w;
  Object* player = nullptr;
  PlayerController* controller = nullptr;
};

TEST_F(MovementTest, KeysWalkAndTurnInTheirOwnAxes) {
  struct Case {
    const char* what;
    std::initializer_list<Key> keys;
    glm::vec3 moved;
    float turned;
    float tolerance;
  };
  // One second of frames from the origin facing +z.
  const Case cases[] = {
      {"W walks forward", {Key::W}, {0, 0, 5}, 0, 1e-3f},
      {"S walks backward", {Key::S}, {0, 0, -5}, 0, 1e-3f},
      {"W and S cancel", {Key::W, Key::S}, {0, 0, 0}, 0, 1e-4f},
      // The second sidestep runs along the facing left by the first one's turn: a drift of about
      // 1 mm a frame, which is the game's own.
      {"A and D cancel the turn and nearly all the sidestep", {Key::A, Key::D}, {0, 0, 0}, 0, 0.1f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    player->transform().setPosition({0, 0, 0});
    player->transform().setEulerAngles({0, 0, 0});
    hold(c.keys, 60);
    EXPECT_LT(glm::distance(pos(), c.moved), c.tolerance);
    EXPECT_NEAR(yaw(), c.turned, 1e-3f);
  }
}

TEST_F(MovementTest, SidestepMovesAlongThePreviousFacingThenTurns) {
  player->transform().setEulerAngles({0, 90, 0});  // facing +x: its right is -z
  hold({Key::D}, 1);
  float dt = 1.0f / 60.0f;
  EXPECT_LT(glm::distance(pos(), glm::vec3(0, 0, -5 * 0.5f * dt)), 1e-5f);
  EXPECT_NEAR(yaw(), 90 + 100 * dt, 1e-3f);
  hold({Key::A}, 1);
  EXPECT_NEAR(yaw(), 90, 1e-3f) << "left turns counter-clockwise seen from above";
}

TEST_F(MovementTest, ForwardWithLeftWalksACircle) {
  // 5 u/s ahead, 2.5 u/s drifting left, turning left at 100 deg/s: a circle of radius about 3.2 in 3.6 s.
  hold({Key::W, Key::A}, 108);
  EXPECT_NEAR(std::abs(yaw()), 180, 0.5f);
  EXPECT_NEAR(glm::length(pos()), 6.4f, 0.15f) << "half-way round, across the circle";
  EXPECT_LT(pos().x, -5.0f) << "the circle lies to the player's left";
  hold({Key::W, Key::A}, 108);
  EXPECT_LT(glm::length(pos()), 0.1f) << "back where it started";
}

TEST_F(MovementTest, TheOnScreenPadWalksLikeTheKeys) {
  // The pad holds the same keys in Input; keyboard and pad holding W together walk at one speed.
  Input& in = w.engine().input();
  in.holdKey(Key::W, KeySource::TouchControls, true);
  w.step(30);
  in.holdKey(Key::W, KeySource::Keyboard, true);
  w.step(30);
  in.holdKey(Key::W, KeySource::TouchControls, false);
  in.holdKey(Key::W, KeySource::Keyboard, false);
  w.step(10);
  EXPECT_LT(glm::distance(pos(), glm::vec3(0, 0, 5)), 1e-3f);
}

TEST_F(MovementTest, NothingMovesWhileTheGameIsPaused) {
  w.engine().setTimeScale(0);
  hold({Key::W, Key::D}, 30);
  EXPECT_EQ(pos(), glm::vec3(0));
  EXPECT_NEAR(yaw(), 0, 1e-6f);
}

TEST_F(MovementTest, OnlyTheFourWordsMove) {
  for (const char* word : {"Forward", "LEFT", "up", "", "forward "}) {
    SCOPED_TRACE(word);
    controller->MovePlayer(word);
    EXPECT_EQ(pos(), glm::vec3(0));
    EXPECT_NEAR(yaw(), 0, 1e-6f);
  }
  controller->MovePlayer("forward");
  EXPECT_GT(pos().z, 0.0f);
}

TEST(PlayerBody, TheTransformMovesAndTheBodyFollowsWithNoVelocityGiven) {
  test::TestWorld w;
  Object& o = w.object("Player");
  auto* rb = o.add<RigidBody>();
  rb->useGravity = false;
  o.add<PlayerController>();
  w.wake(o);
  w.step();
  w.engine().input().pressKey(Key::W);
  w.step(30);
  EXPECT_NEAR(o.transform().position().z, 2.5f, 0.01f);
  EXPECT_LT(glm::length(rb->velocity()), 1e-4f) << "walking gives the body no velocity of its own";
}

}  // namespace
}  // namespace hc
