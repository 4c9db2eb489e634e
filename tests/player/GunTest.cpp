// Guns and bullets: the stock, what a shot sends to what it hits, the bullet shop; the hit effects'
// lifetimes.
#include <gtest/gtest.h>

#include <functional>
#include <glm/geometric.hpp>
#include <string>
#include <vector>

#include "platform/animation/Animator.h"
#include "platform/audio/AudioService.h"
#include "platform/audio/AudioSource.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/RigidBody.h"
#include "platform/ui/Widgets.h"
#include "player/Blood.h"
#include "player/BulletCanvas.h"
#include "player/Gun.h"
#include "player/GunParticles.h"
#include "player/Spark.h"
#include "tests/support/TestWorld.h"

namespace hc {
namespace {

// Stands in for whatever a shot may hit: it writes down the damage messages it receives.
class DamageProbe : public Component {
 public:
  // Hits are kept as lists, not as a last value, so a test can tell one hit from two and prove
  // that a message never came.
  std::vector<float> damage;
  std::vector<glm::vec3> carHits;
  void ApplyDamage(float d) { damage.push_back(d); }
  void ApplyDamageCar(glm::vec3 p) { carHits.push_back(p); }
  static void describe(TypeBuilder<DamageProbe>& t) {
    t.op("ApplyDamage", &DamageProbe::ApplyDamage).op("ApplyDamageCar", &DamageProbe::ApplyDamageCar);
  }
};

// Gives each test a player with a gun and, if wanted, the bullet shop. Tests set the stock or the
// cash through prefs(), call the gun or the shop directly, then read the result from the settings,
// the probes, the play counts and the time scale.
class GunTest : public ::testing::Test {
 protected:
  // Runs once, ahead of the suite's first test. The probe is registered after the game's types and
  // before finish(), and its described operations give the messages sent by name a method to
  // reach.
  static void SetUpTestSuite() {
    test::TestWorld registers;  // the game's types first
    ComponentRegistry::instance().add<DamageProbe>("TestDamageProbe");
    ComponentRegistry::instance().finish();
  }

  // Without the shop, canvas and shop stay null and must not be used by the test. No stock is
  // stored here, so a test that wants to fire sets "Bullets" first.
  void build(bool withShop = true) {
    Object& p = w.object("Player");
    p.setTag("Player");
    anim = p.add<Animator>();
    p.add<RigidBody>()->useGravity = false;
    auto* capsule = p.add<CapsuleCollider>();
    capsule->radius = 0.4f;
    capsule->height = 1.8f;
    capsule->center = {0, 0.9f, 0};
    p.add<AudioSource>()->clip = "gunshot";
    Object& muzzle = w.object("Muzzle", &p);
    muzzle.transform().setLocalPosition({0.3f, 1.4f, 0.6f});
    gun = p.add<Gun>();
    gun->gunPos = muzzle.handle();
    player = &p;
    w.wake(p);
    if (withShop) {
      Object& c = w.object("BulletCanvas");
      canvas = c.add<Canvas>();
      c.add<AudioSource>()->clip = "click";
      shop = c.add<BulletCanvas>();
      w.wake(c);
    }
    w.step();
  }
  // The box is 2 by 4 by 2 around its origin: placed at {0, 1, 10} it spans y from -1 to 3 and z
  // from 9 to 11, tall enough to be met at the gun's height.
  Object& target(const std::string& name, const std::string& tag, glm::vec3 at) {
    Object& b = w.object(name);
    b.setTag(tag);
    b.transform().setPosition(at);
    b.add<BoxCollider>()->size = {2, 4, 2};
    b.add<DamageProbe>();
    w.wake(b);
    return b;
  }
  int plays(const char* clip) { return w.engine().service<AudioService>()->playedCount(clip); }
  Settings& prefs() { return w.engine().settings(); }

  test::TestWorld w;
  Object* player = nullptr;
  Animator* anim = nullptr;
  Gun* gun = nullptr;
  Canvas* canvas = nullptr;
  BulletCanvas* shop = nullptr;
};

TEST_F(GunTest, TheLastBulletFiresAndTheNextShotOpensTheBulletShop) {
  build();
  EXPECT_FALSE(canvas->shown()) << "the bullet shop starts hidden";
  Object& t = target("Thug", "Enemy", {0, 1, 10});
  // One bullet puts both sides of the limit into one test: the first shot takes the stock from 1
  // to 0, the second finds it at 0.
  prefs().setInt("Bullets", 1);
  gun->Shoot();
  EXPECT_EQ(prefs().getInt("Bullets"), 0);
  EXPECT_TRUE(w.log().contains("Remaining Bullets: 0"));
  EXPECT_EQ(plays("gunshot"), 1);
  EXPECT_EQ(t.get<DamageProbe>()->damage, std::vector<float>{30.0f});
  EXPECT_EQ(w.engine().timeScale(), 1.0f);

  // The state is set by hand so that the reset to an empty state after the second shot can be
  // seen.
  anim->Play("Shoot");
  // Clicks are compared with the count taken here, so anything played while the shop was set up
  // does not matter.
  int clicks = plays("click");
  gun->Shoot();
  EXPECT_EQ(prefs().getInt("Bullets"), 0) << "the stock never goes below 0";
  EXPECT_EQ(t.get<DamageProbe>()->damage.size(), 1u) << "the empty gun fires nothing";
  EXPECT_EQ(plays("gunshot"), 1);
  EXPECT_EQ(anim->currentState(), "") << "the shooting animation is reset";
  EXPECT_TRUE(canvas->shown());
  EXPECT_EQ(plays("click"), clicks + 1);
  EXPECT_EQ(w.engine().timeScale(), 0.0f);
}

// Nothing stores "Bullets", and the gun treats the missing value as an empty stock. Time keeps
// running because there is no shop to open and pause it.
TEST_F(GunTest, AFreshInstallationHasNoBulletsAndNoShopCanvasOnlyStopsTheAnimation) {
  build(false);
  anim->Play("MP5");
  gun->Shoot();
  EXPECT_EQ(anim->currentState(), "");
  EXPECT_EQ(w.engine().timeScale(), 1.0f);
  EXPECT_EQ(plays("gunshot"), 0);
}

TEST_F(GunTest, ShotsSendCarDamageToCarsAndDamageToEverythingElse) {
  build();
  prefs().setInt("Bullets", 10);
  // Something solid the player carries right in front of the muzzle's line: its own, never hit.
  Object& carried = w.object("Carried", player);
  // The box spans y from 1.3 to 1.7 and z from 0.7 to 1.1, so it stands between the player and the
  // car at the height of 1.5 where the shot lands.
  carried.transform().setLocalPosition({0, 1.5f, 0.9f});
  carried.add<BoxCollider>()->size = {0.4f, 0.4f, 0.4f};
  w.wake(carried);
  Object& car = target("Car", "Car", {0, 1, 10});
  gun->Shoot();
  auto* probe = car.get<DamageProbe>();
  EXPECT_TRUE(probe->damage.empty()) << "a car is never sent ApplyDamage";
  ASSERT_EQ(probe->carHits.size(), 1u);
  EXPECT_NEAR(probe->carHits[0].z, 9.0f, 1e-3f) << "the point hit, on the car's near face";
  EXPECT_NEAR(probe->carHits[0].y, 1.5f, 1e-3f) << "at the gun's height";

  // The car goes before the wall takes its place on the same spot, so the second shot cannot land
  // on it. The probe pointer belongs to the car and must not be used from here on.
  w.scene().destroy(car);
  w.step();
  Object& wall = target("Wall", "Untagged", {0, 1, 10});
  gun->Shoot();
  EXPECT_EQ(wall.get<DamageProbe>()->damage, std::vector<float>{30.0f});

  w.scene().destroy(wall);
  w.step();
  gun->Shoot();  // nothing ahead: the shot just ends
  // Three shots from 10 leave 7: the one that hit nothing costs a bullet like the others.
  EXPECT_EQ(prefs().getInt("Bullets"), 7);
}

TEST_F(GunTest, BuyingBulletsNeedsThePrice) {
  build();
  struct Case {
    float cash;
    bool buys;
  };
  // The rows sit around the price of 20: 19 is just short, 20 is exactly enough and leaves 0, and
  // 500 leaves 480. A successful purchase adds 20 bullets.
  for (const Case& c : {Case{19, false}, Case{20, true}, Case{500, true}}) {
    SCOPED_TRACE(c.cash);
    prefs().setFloat("TotalCash", c.cash);
    prefs().setInt("Bullets", 0);
    // The shop is opened anew for each row because a purchase closes it. The click count is read
    // after this call, so only the click of BuyBullets() is measured.
    shop->ShowBulletShop();
    int clicks = plays("click");
    shop->BuyBullets();
    EXPECT_EQ(plays("click"), clicks + 1);
    EXPECT_EQ(prefs().getFloat("TotalCash"), c.buys ? c.cash - 20 : c.cash);
    EXPECT_EQ(prefs().getInt("Bullets"), c.buys ? 20 : 0);
    EXPECT_EQ(canvas->shown(), !c.buys) << "short of cash the shop stays open";
    EXPECT_EQ(w.engine().timeScale(), c.buys ? 1.0f : 0.0f);
  }
  // The 500 row has already closed the shop, so this hides a hidden one: it stays hidden and time
  // keeps running.
  shop->HideBulletShop();
  EXPECT_FALSE(canvas->shown());
  EXPECT_EQ(w.engine().timeScale(), 1.0f);
}

// Traced for GunParticles, 6 frames: the first copy runs 3, the second is added, 2 more leave the
// first alive at 5, and the next removes it at 6. The second has then lived 3 frames and goes
// after 3 more. Handles are tested instead of references, since they turn false when the object is
// gone.
TEST(HitEffects, EachCopyRemovesItselfAfterItsOwnLifetime) {
  test::TestWorld w;
  struct Case {
    const char* name;
    double lifetime;
    std::function<void(Object&)> add;
  };
  const Case cases[] = {
      {"GunParticles", 0.1, [](Object& o) { o.add<GunParticles>(); }},
      {"Blood", 0.5, [](Object& o) { o.add<Blood>(); }},
      {"Spark", 1.0, [](Object& o) { o.add<Spark>(); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Adding 0.5 rounds to the nearest frame, so a product a hair under a whole number is not cut
    // down: 0.5 s gives 30.
    int frames = static_cast<int>(c.lifetime * 60 + 0.5);
    Object& first = w.object(c.name);
    c.add(first);
    w.wake(first);
    ObjectHandle a = first.handle();
    w.step(frames / 2);
    Object& second = w.object(c.name);  // a later copy of the same effect
    c.add(second);
    w.wake(second);
    ObjectHandle b = second.handle();
    w.step(frames - frames / 2 - 1);
    EXPECT_TRUE(a) << "alive just before its lifetime";
    w.step();
    EXPECT_FALSE(a) << "gone at its lifetime, not held on by the later copy";
    EXPECT_TRUE(b);
    w.step(frames / 2);
    EXPECT_FALSE(b) << "the later copy lives its own full lifetime";
  }
}

// The blood is a root object placed 1.4 above the victim, not its child, so destroying the victim
// leaves it alone. Its 0.5 s are 30 frames: it is there after 29 and gone after 31.
TEST(HitEffects, BloodOutlivesTheCharacterItWasSpawnedOn) {
  test::TestWorld w;
  Object& victim = w.object("Victim");
  w.wake(victim);
  Object& blood = w.object("Blood");
  blood.transform().setPosition(victim.transform().position() + glm::vec3(0, 1.4f, 0));
  blood.add<Blood>();
  w.wake(blood);
  w.scene().destroy(victim);
  ObjectHandle h = blood.handle();
  w.step(29);
  EXPECT_TRUE(h);
  w.step(2);
  EXPECT_FALSE(h);
}

}  // namespace
}  // namespace hc
