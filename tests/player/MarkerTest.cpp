// The aiming ray and the marker it lights above a living enemy's head.
#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/RigidBody.h"
#include "player/CastGunRay.h"
#include "player/ShowGunTarget.h"
#include "population/Ped.h"
#include "tests/support/TestWorld.h"

namespace hc {
namespace {

// Places a player with a ray object and an enemy with a marker in one world, and checks that a
// single step turns the ray and lights the marker. The enemy's life and tag are then changed in
// place, with one step after each change, to show that the marker needs both a living target and
// the Enemy tag.
TEST(AimingRay, FacesALivingEnemyAheadAndShowsItsMarkerInTheSameFrame) {
  test::TestWorld w;
  Object& player = w.object("Player");
  player.setTag("Player");
  player.add<RigidBody>()->useGravity = false;
  auto* capsule = player.add<CapsuleCollider>();
  capsule->height = 1.8f;
  capsule->center = {0, 0.9f, 0};
  Object& ray = w.object("GunRay", &player);
  ray.add<CastGunRay>();
  w.wake(player);

  Object& enemy = w.object("Thug");
  enemy.setTag("Enemy");
  enemy.transform().setPosition({1, 0, 12});
  enemy.add<BoxCollider>()->size = {2, 4, 2};
  auto* ped = enemy.add<Ped>();
  Object& marker = w.object("Pointer", &enemy);
  enemy.add<ShowGunTarget>()->pointer = marker.handle();
  w.wake(enemy);
  w.step();
  EXPECT_TRUE(marker.activeSelf()) << "the enemy hides it in its frame, the ray shows it after";
  EXPECT_TRUE(w.log().contains("Enemy Detected"));
  // The enemy is about 5 degrees off the axis. A ray object that had not turned would give a dot
  // product of about 0.9965, so the limit of 0.9999 does detect the turn.
  EXPECT_GT(glm::dot(ray.transform().forward(), glm::normalize(glm::vec3(1, 0, 12))), 0.9999f)
      << "the ray's object turns to face the enemy";
  EXPECT_GT(glm::dot(player.transform().forward(), glm::vec3(0, 0, 1)), 0.9999f) << "the player does not turn";

  struct Case {
    const char* what;
    float life;
    const char* tag;
  };
  // The last row restores life and tag, which proves that the marker comes back after being
  // hidden.
  for (const Case& c : {Case{"a dead enemy shows no marker", 0, "Enemy"}, Case{"only enemies are marked", 100, "Ped"},
                        Case{"alive and an enemy again", 100, "Enemy"}}) {
    SCOPED_TRACE(c.what);
    ped->life = c.life;
    enemy.setTag(c.tag);
    w.step();
    EXPECT_EQ(marker.activeSelf(), c.life > 0 && std::string(c.tag) == "Enemy");
  }
}

}  // namespace
}  // namespace hc
