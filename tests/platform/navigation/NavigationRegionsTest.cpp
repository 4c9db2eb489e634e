// A large mesh is cut into regions whose crowds step at once on the engine's workers: the same world must
// come out the same, bit for bit, whatever the number of threads, and agents meeting on the line between
// two regions must still see and avoid each other.
#include <gtest/gtest.h>

#include <cstdint>
#include <glm/geometric.hpp>
#include <string>
#include <vector>

#include "platform/navigation/NavMeshAgent.h"
#include "platform/navigation/NavigationWorld.h"
#include "platform/parallel/JobPool.h"
#include "platform/physics/PlaneCollider.h"
#include "tests/support/TestWorld.h"

namespace hc {
namespace {

float flat(glm::vec3 a, glm::vec3 b) { return glm::length(glm::vec2(a.x - b.x, a.z - b.z)); }

// 1000 x 1000 units of ground: four regions, meeting at the origin.
struct City {
  explicit City(int threads) {
    JobPool::use(w.engine(), threads);
    Object& g = w.object("Ground");
    g.add<PlaneCollider>()->size = {1000, 1000};
    w.wake(g);
  }
  NavMeshAgent& agent(glm::vec3 at, float radius, float speed, const std::string& name) {
    Object& o = w.object(name);
    o.transform().setPosition(at);
    NavMeshAgent* a = o.add<NavMeshAgent>();
    a->radius = radius;
    a->speed = speed;
    w.wake(o);
    return *a;
  }
  NavigationWorld& nav() { return *w.scene().system<NavigationWorld>(); }
  test::TestWorld w;
};

// Walkers and cars spread round the origin, each heading for the point opposite: they all cross region
// lines and meet in the middle, where the regions' crowds must agree on who avoids whom.
std::vector<glm::vec3> crossTown(int threads, int frames, int& crossed, int& regions) {
  City city(threads);
  std::vector<NavMeshAgent*> agents;
  uint32_t seed = 12345;
  auto next = [&] {
    seed = seed * 1664525u + 1013904223u;
    return static_cast<float>(seed >> 8) / static_cast<float>(1u << 24);
  };
  for (int i = 0; i < 48; ++i) {
    const bool car = i % 3 == 0;
    glm::vec3 at{next() * 50.0f - 25.0f, 0.0f, next() * 50.0f - 25.0f};
    agents.push_back(&city.agent(at, car ? 1.3f : 0.5f, car ? 9.0f : 3.5f, "Agent" + std::to_string(i)));
  }
  city.w.step();
  regions = city.nav().regionCount();
  std::vector<int> startRegion;
  for (NavMeshAgent* a : agents) {
    startRegion.push_back(city.nav().regionOf(*a));
    a->setDestination(-a->transform().position());
  }
  std::vector<glm::vec3> track;
  for (int f = 0; f < frames; ++f) {
    city.w.step();
    for (NavMeshAgent* a : agents) track.push_back(a->transform().position());
  }
  crossed = 0;
  for (size_t i = 0; i < agents.size(); ++i) crossed += city.nav().regionOf(*agents[i]) != startRegion[i];
  return track;
}

TEST(NavigationRegionsTest, TheSameWorldComesOutTheSameOnOneThreadAndOnSeveral) {
  int crossed1 = 0, crossedN = 0, regions = 0;
  const std::vector<glm::vec3> one = crossTown(1, 900, crossed1, regions);
  EXPECT_EQ(regions, 4);
  EXPECT_GT(crossed1, 24) << "most agents end in another region than they started in";
  for (int threads : {2, 4}) {
    SCOPED_TRACE(threads);
    const std::vector<glm::vec3> many = crossTown(threads, 900, crossedN, regions);
    ASSERT_EQ(one.size(), many.size());
    size_t firstDiff = one.size();
    for (size_t i = 0; i < one.size() && firstDiff == one.size(); ++i)
      if (one[i].x != many[i].x || one[i].y != many[i].y || one[i].z != many[i].z) firstDiff = i;
    EXPECT_EQ(firstDiff, one.size()) << "first different position: frame " << firstDiff / 48 << ", agent "
                                     << firstDiff % 48;
    EXPECT_EQ(crossedN, crossed1);
  }
}

// Two agents head-on, meeting on a region line (or where four regions meet): each is in its own region's
// crowd, and sees the other only through its stand-in there.
TEST(NavigationRegionsTest, AgentsMeetingOnTheLineBetweenRegionsSteerRoundEachOther) {
  struct Case {
    const char* what;
    glm::vec3 a, b;  // each heads for where the other starts
    float radius, speed;
  };
  const Case cases[] = {
      {"walkers across the line x = 0", {-12, 0, 100}, {12, 0, 100.1f}, 0.5f, 3.5f},
      {"cars on either side of the line z = 0", {-100, 0, 0.3f}, {100, 0, -0.3f}, 1.3f, 9.0f},
      {"cars across the corner of four regions", {-30, 0, -30}, {30, 0, 30.1f}, 1.3f, 9.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    City city(2);
    NavMeshAgent& a = city.agent(c.a, c.radius, c.speed, "A");
    NavMeshAgent& b = city.agent(c.b, c.radius, c.speed, "B");
    city.w.step();
    a.setDestination(b.transform().position());
    b.setDestination(a.transform().position());
    float nearest = 1e9f;
    bool apart = false;  // in two regions' crowds when they were nearest
    const glm::vec3 aGoal = b.transform().position(), bGoal = a.transform().position();
    for (int i = 0; i < 60 * 30; ++i) {
      city.w.step();
      const float d = flat(a.transform().position(), b.transform().position());
      if (d < nearest) {
        nearest = d;
        apart = city.nav().regionOf(a) != city.nav().regionOf(b);
      }
    }
    EXPECT_TRUE(apart);
    EXPECT_GT(nearest, 2.0f * c.radius - 0.2f);
    EXPECT_LT(flat(a.transform().position(), aGoal), 0.5f);
    EXPECT_LT(flat(b.transform().position(), bGoal), 0.5f);
  }
}

}  // namespace
}  // namespace hc
