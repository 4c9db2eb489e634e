// Kinds of ground on the mesh: vehicles' paths keep to roads, walkers' cross the road at a crossing rather
// than anywhere, and a box marked later wins over one marked before it.
#include <gtest/gtest.h>

#include <cmath>
#include <glm/geometric.hpp>
#include <string>
#include <vector>

#include "platform/navigation/NavArea.h"
#include "platform/navigation/NavigationWorld.h"
#include "platform/physics/PlaneCollider.h"
#include "tests/support/TestWorld.h"

namespace hc {
namespace {

constexpr float kEdge = 6.31f;  // a road 12 wide, marked to the nearest cell

class NavAreaTest : public ::testing::Test {
 protected:
  // A 100 x 100 square of ground.
  NavAreaTest() {
    Object& g = w.object("Ground");
    g.add<PlaneCollider>()->size = {100, 100};
    w.wake(g);
  }
  void area(glm::vec3 at, glm::vec3 size, NavAreaType type) {
    Object& o = w.object("Area");
    o.transform().setPosition(at);
    NavArea* a = o.add<NavArea>();
    a->size = size;
    a->area = type;
    w.wake(o);
  }
  NavigationWorld& nav() { return *w.scene().system<NavigationWorld>(); }
  std::vector<glm::vec3> path(glm::vec3 from, glm::vec3 to, NavQueryFilter f) {
    EXPECT_TRUE(nav().rebuild());
    return nav().findPath(from, to, f);
  }
  test::TestWorld w;
};

// A road along x (|z| <= 6) meeting a road along z at x = 30, with a pavement beside the first road.
TEST_F(NavAreaTest, VehiclesKeepToTheRoads) {
  area({0, 0, 7.5f}, {100, 4, 3}, NavAreaType::Pavement);
  area({0, 0, 0}, {100, 4, 12}, NavAreaType::Road);
  area({30, 0, 25}, {12, 4, 50}, NavAreaType::Road);
  auto p = path({-40, 0, 0}, {30, 0, 40}, NavQueryFilter::Vehicle);
  ASSERT_GE(p.size(), 3u) << "the way round the corner";
  for (glm::vec3 c : p) {  // within a cell (0.3) of the road's edge
    bool onFirst = std::abs(c.z) <= kEdge, onSecond = std::abs(c.x - 30) <= kEdge;
    EXPECT_TRUE(onFirst || onSecond) << c.x << " " << c.z;
  }
  EXPECT_NEAR(p.back().x, 30, 0.5f);
  EXPECT_NEAR(p.back().z, 40, 0.5f);
  // Off the road the nearest road is where a car's path begins; a walker goes straight across the ground.
  auto off = path({-40, 0, 20}, {-10, 0, 20}, NavQueryFilter::Vehicle);
  ASSERT_FALSE(off.empty());
  EXPECT_LE(std::abs(off.front().z), kEdge);
  EXPECT_EQ(path({-40, 0, 20}, {-10, 0, 20}, NavQueryFilter::Walker).size(), 2u);
}

// The pavement along z is marked before the road along x, so the junction stays road; marked after it,
// the pavement would cut the road in two.
TEST_F(NavAreaTest, LaterBoxesWin) {
  area({0, 0, 0}, {6, 4, 100}, NavAreaType::Pavement);
  area({0, 0, 0}, {100, 4, 12}, NavAreaType::Road);
  area({20, 0, 0}, {6, 4, 100}, NavAreaType::Pavement);
  auto p = path({-40, 0, 0}, {40, 0, 0}, NavQueryFilter::Vehicle);
  ASSERT_FALSE(p.empty());
  EXPECT_LT(p.back().x, 18.0f) << "the pavement at x = 20, marked last, closes the road";
  EXPECT_GT(p.back().x, 10.0f) << "the junction at x = 0 is open";
}

// A walker from one side of a road to the other walks to the crossing 20 units along rather than over the
// open road, which costs him more.
TEST_F(NavAreaTest, WalkersCrossAtTheCrossing) {
  area({0, 0, 0}, {100, 4, 12}, NavAreaType::Road);
  area({0, 0, 0}, {4, 4, 12}, NavAreaType::Crossing);
  auto p = path({-20, 0, -9}, {-20, 0, 9}, NavQueryFilter::Walker);
  ASSERT_GE(p.size(), 3u);
  bool atCrossing = false;
  for (glm::vec3 c : p) atCrossing |= std::abs(c.x) < 3.0f;
  EXPECT_TRUE(atCrossing);
  // A car may drive over the crossing too.
  auto car = path({-40, 0, 0}, {40, 0, 0}, NavQueryFilter::Vehicle);
  ASSERT_FALSE(car.empty());
  EXPECT_NEAR(car.back().x, 40, 0.5f);
}

// Where no roads are marked at all, vehicles drive anywhere a walker may go.
TEST_F(NavAreaTest, WithNoRoadsMarkedVehiclesGoAnywhere) {
  // Straight across: every corner lies on the line between the ends (a path may carry an extra point on it,
  // as Detour's own floating point decides), and it ends at the goal.
  const glm::vec3 from{-40, 0, -40}, to{40, 0, 40};
  auto p = path(from, to, NavQueryFilter::Vehicle);
  ASSERT_GE(p.size(), 2u);
  EXPECT_NEAR(p.back().x, 40, 0.5f);
  EXPECT_NEAR(p.back().z, 40, 0.5f);
  const glm::vec2 a(from.x, from.z), d = glm::normalize(glm::vec2(to.x - from.x, to.z - from.z));
  for (const glm::vec3& q : p) {
    const glm::vec2 v = glm::vec2(q.x, q.z) - a;
    EXPECT_LT(std::abs(v.x * d.y - v.y * d.x), 0.5f) << "a corner off the straight line at " << q.x << ", " << q.z;
  }
}

}  // namespace
}  // namespace hc
