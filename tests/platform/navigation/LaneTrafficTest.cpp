// The lanes made from road boxes, and cars driving them: right-hand lanes, connectors through a junction
// and which of them cross, one-way roads, turning round at an open end; a car queueing behind a stopped one,
// waiting at a junction for a car already in it, stopping short of something solid in its lane and going
// round it when the other lane is clear.
#include <gtest/gtest.h>

#include <glm/geometric.hpp>
#include <vector>

#include "platform/navigation/LaneAgent.h"
#include "platform/navigation/LaneGraph.h"
#include "platform/navigation/LaneTraffic.h"
#include "platform/navigation/NavArea.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/PlaneCollider.h"
#include "platform/physics/RigidBody.h"
#include "tests/support/TestWorld.h"

namespace hc {
namespace {

using Turn = LaneGraph::Turn;

// A road along x and one along z, 12 wide and 200 long, crossing at the origin.
std::vector<LaneRoad> cross(int oneWayX = 0) {
  return {{{-100, -2, -6}, {100, 2, 6}, oneWayX}, {{-6, -2, -100}, {6, 2, 100}, 0}};
}

int countTurns(const LaneGraph& g, Turn t) {
  int n = 0;
  for (const auto& l : g.lanes()) n += l.turn == t;
  return n;
}

TEST(LaneGraphTest, TwoLanesEachWayOnTheRightAndTwelveConnectorsThroughAJunction) {
  LaneGraph g(cross());
  ASSERT_EQ(g.junctions().size(), 1u);
  EXPECT_EQ(g.junctions()[0].connectors.size(), 12u) << "four ways in, each straight on, left and right";
  EXPECT_EQ(countTurns(g, Turn::Straight), 4);
  EXPECT_EQ(countTurns(g, Turn::Left), 4);
  EXPECT_EQ(countTurns(g, Turn::Right), 4);
  EXPECT_EQ(countTurns(g, Turn::Back), 4) << "a turn round at each of the four open ends";
  int roadLanes = 0;
  for (size_t i = 0; i < g.lanes().size(); ++i) {
    const auto& l = g.lanes()[i];
    if (l.road < 0) continue;
    ++roadLanes;
    // Right-hand traffic: the lane lies to the right of the road's middle for its heading.
    glm::vec3 d = g.directionAt(static_cast<int>(i), 0.0f), mid = g.pointAt(static_cast<int>(i), l.length * 0.5f);
    glm::vec3 right(d.z, 0, -d.x);
    glm::vec3 fromMiddle = l.road == 0 ? glm::vec3(0, 0, mid.z) : glm::vec3(mid.x, 0, 0);
    EXPECT_GT(glm::dot(fromMiddle, right), 2.0f) << "lane " << i;
    EXPECT_GE(l.twin, 0);
  }
  EXPECT_EQ(roadLanes, 8);
}

TEST(LaneGraphTest, ConnectorsThatCrossConflictAndOnesSideBySideDoNot) {
  LaneGraph g(cross());
  const auto& jn = g.junctions()[0];
  auto find = [&](Turn t, glm::vec3 heading) {
    for (int c : jn.connectors) {
      const auto& l = g.lane(c);
      if (l.turn == t && glm::dot(g.directionAt(c, 0.0f), heading) > 0.9f) return c;
    }
    return -1;
  };
  const int northStraight = find(Turn::Straight, {0, 0, 1}), southStraight = find(Turn::Straight, {0, 0, -1});
  const int eastStraight = find(Turn::Straight, {1, 0, 0});
  const int northRight = find(Turn::Right, {0, 0, 1}), southRight = find(Turn::Right, {0, 0, -1});
  ASSERT_GE(northStraight, 0);
  ASSERT_GE(eastStraight, 0);
  auto clash = [&](int a, int b) { return (g.lane(a).conflicts >> g.lane(b).slot) & 1u; };
  EXPECT_TRUE(clash(northStraight, eastStraight)) << "across each other";
  EXPECT_FALSE(clash(northStraight, southStraight)) << "side by side, each its own way";
  EXPECT_FALSE(clash(northRight, southRight)) << "two right turns keep to their corners";
  EXPECT_FALSE(clash(northStraight, northRight)) << "from the same lane the cars queue instead";
  EXPECT_LT(g.lane(northRight).speedLimit, 9.0f) << "turns are slower";
}

TEST(LaneGraphTest, AOneWayRoadCarriesBothLanesOneWayAndNoTurnRound) {
  LaneGraph g(cross(+1));
  for (size_t i = 0; i < g.lanes().size(); ++i) {
    if (g.lanes()[i].road == 0) EXPECT_GT(g.directionAt(static_cast<int>(i), 0.0f).x, 0.9f);
  }
  EXPECT_EQ(countTurns(g, Turn::Back), 2) << "only the two-way road turns round at its ends";
  // Nothing turns into the one-way road against it: from the north, left into it is allowed (it runs +x),
  // right (towards -x) is not.
  int intoOneWay = 0;
  for (int c : g.junctions()[0].connectors)
    if (g.lane(g.lane(c).next.front()).road == 0) ++intoOneWay;
  EXPECT_EQ(intoOneWay, 4) << "straight on from both lanes from the west, and a turn from each of north and south";
}

TEST(LaneGraphTest, ARouteGoesRoundTheCornerAndAroundToAPointBehind) {
  LaneGraph g(cross());
  LaneGraph::Place start = g.nearest({-60, 0, -3}, {1, 0, 0});  // heading east on the road along x
  ASSERT_GE(start.lane, 0);
  EXPECT_GT(g.directionAt(start.lane, start.s).x, 0.9f) << "the lane that runs its way";
  float endS = 0;
  auto r = g.route(start.lane, start.s, {3, 0, 60}, &endS);
  ASSERT_EQ(r.size(), 2u) << "a left turn, then the road north";
  EXPECT_EQ(g.lane(r[0]).turn, Turn::Left);
  EXPECT_NEAR(g.pointAt(r.back(), endS).z, 60.0f, 0.5f);
  // A point behind on its own lane: round by a turn round and back.
  auto back = g.route(start.lane, start.s, {-80, 0, -3});
  ASSERT_FALSE(back.empty());
  EXPECT_EQ(back.back(), start.lane);
}

// Cars on a cross of roads in a world with physics.
class LaneTrafficTest : public ::testing::Test {
 protected:
  LaneTrafficTest() {
    Object& g = w.object("Ground");
    g.add<PlaneCollider>()->size = {300, 300};
    w.wake(g);
    for (const LaneRoad& r : cross()) {
      Object& o = w.object("Road");
      o.transform().setPosition((r.min + r.max) * 0.5f);
      o.add<NavArea>()->size = r.max - r.min;
      w.wake(o);
    }
  }
  LaneAgent& car(glm::vec3 at, float yaw, float speed = 9.0f) {
    Object& o = w.object("Car");
    o.transform().setPosition(at);
    o.transform().setEulerAngles({0, yaw, 0});
    auto* rb = o.add<RigidBody>();
    rb->useGravity = false;
    rb->isKinematic = true;
    auto* box = o.add<BoxCollider>();
    box->size = {1.8f, 1.2f, 4.2f};
    box->center = {0, 0.75f, 0};
    auto* reach = o.add<BoxCollider>();  // a little beyond the body, where a knock is felt
    reach->size = {2.6f, 1.8f, 5.0f};
    reach->center = {0, 0.9f, 0};
    reach->isTrigger = true;
    LaneAgent* a = o.add<LaneAgent>();
    a->speed = speed;
    w.wake(o);
    return *a;
  }
  void run(float seconds) { w.step(static_cast<int>(seconds * 60.0f)); }
  float gapBetween(const LaneAgent& back, const LaneAgent& front) {
    return glm::distance(back.transform().position(), front.transform().position()) - 4.2f;
  }
  test::TestWorld w;
};

TEST_F(LaneTrafficTest, ACarQueuesBehindAStoppedOneAtAGapThatGrowsWithSpeed) {
  LaneAgent& front = car({-30, 0, -3}, 90);
  LaneAgent& back = car({-80, 0, -3}, 90);
  front.setDestination({90, 0, -3});
  back.setDestination({90, 0, -3});
  front.isStopped = true;
  run(12.0f);
  EXPECT_LT(back.currentSpeed(), 0.05f);
  EXPECT_GE(gapBetween(back, front), back.gap - 0.3f);
  EXPECT_LE(gapBetween(back, front), back.gap + 1.5f);
  EXPECT_NEAR(back.transform().position().z, -2.64f, 0.05f) << "on its lane's middle";
  front.isStopped = false;
  run(8.0f);
  EXPECT_GT(back.currentSpeed(), 5.0f);
  EXPECT_GT(gapBetween(back, front), back.gap + back.currentSpeed() * 0.5f) << "farther apart at speed";
}

TEST_F(LaneTrafficTest, ACarWaitsAtTheJunctionWhileACarAcrossItsWayIsInIt) {
  // One from the south across the junction, held in it; one from the west wanting to go straight on.
  LaneAgent& across = car({2.6f, 0, -20}, 0);
  across.setDestination({2.6f, 0, 90});
  for (int i = 0; i < 600 && across.transform().position().z < -3.0f; ++i) w.step();
  across.isStopped = true;
  run(1.0f);
  ASSERT_GE(across.lane(), 0);
  ASSERT_GE(across.transform().position().z, -6.0f) << "it is in the junction";
  LaneAgent& waiting = car({-40, 0, -2.6f}, 90);
  waiting.setDestination({90, 0, -3});
  run(10.0f);
  EXPECT_LT(waiting.transform().position().x, -6.0f - 2.0f) << "stopped short of the junction";
  EXPECT_LT(waiting.currentSpeed(), 0.05f);
  across.isStopped = false;
  run(10.0f);
  EXPECT_GT(waiting.transform().position().x, 10.0f) << "on its way once the junction is clear";
}

TEST_F(LaneTrafficTest, ACarStopsShortOfABoxInItsLaneAndGoesRoundWhenTheOtherLaneIsClear) {
  Object& box = w.object("Crate");
  box.transform().setPosition({-20, 0, -2.6f});
  auto* c = box.add<BoxCollider>();
  c->size = {3, 2, 3};
  c->center = {0, 1, 0};
  w.wake(box);
  LaneAgent& a = car({-80, 0, -2.6f}, 90);
  a.setDestination({90, 0, -3});
  run(7.0f);
  EXPECT_LT(a.transform().position().x, -20.0f - 1.5f - 2.1f) << "short of the box";
  EXPECT_EQ(a.blockedBy().get(), &box);
  run(10.0f);
  EXPECT_GT(a.transform().position().x, -10.0f) << "round it by the other lane";
  run(5.0f);
  EXPECT_NEAR(a.offset(), 0.0f, 0.05f) << "and back in its own lane";
}

TEST_F(LaneTrafficTest, AHeavyBodyRammedIntoItHandsTheCarToPhysics) {
  LaneAgent& a = car({-60, 0, -2.6f}, 90, 0.0f);
  run(0.5f);
  ASSERT_TRUE(a.driving());
  Object& ram = w.object("Ram");
  ram.transform().setPosition({-60, 0.8f, -12});
  auto* rb = ram.add<RigidBody>();
  rb->mass = 1200;
  rb->useGravity = false;
  ram.add<BoxCollider>()->size = {1.8f, 1.2f, 4.2f};
  w.wake(ram);
  rb->setVelocity({0, 0, 12});
  run(1.5f);
  EXPECT_FALSE(a.driving());
  EXPECT_TRUE(a.released());
  EXPECT_FALSE(a.object().get<RigidBody>()->isKinematic);
}

}  // namespace
}  // namespace hc
