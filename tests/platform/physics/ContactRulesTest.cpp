// The contact rules that gameplay shares: which side of a contact carries a tag, and one touch per object
// from its first contact to its last.
#include <gtest/gtest.h>

#include "platform/physics/ContactSide.h"
#include "platform/physics/RigidBody.h"
#include "platform/physics/Touches.h"
#include "tests/support/TestWorld.h"

namespace hc {
namespace {

class ContactRulesTest : public ::testing::Test {
 protected:
  test::TestWorld w;
  Object& tagged(const std::string& name, const std::string& tag) {
    Object& o = w.object(name);
    o.setTag(tag);
    return o;
  }
  static Contact contact(Object* collider, Object* body) {
    Contact c;
    if (collider) c.other = collider->handle();
    if (body) c.otherBody = body->handle();
    return c;
  }
};

TEST_F(ContactRulesTest, TheTaggedSideIsTheCollidersObjectElseItsBodys) {
  Object& car = tagged("Taxi", "Car");
  Object& bumper = tagged("Bumper", "Untagged");
  Object& cone = tagged("Cone", "TrafficCone");
  Object& wheel = tagged("Wheel", "Car");
  struct Case {
    const char* what;
    Object* collider;
    Object* body;
    const char* tag;
    Object* side;
  } cases[] = {
      {"a part of the car's body", &bumper, &car, "Car", &car},
      {"the collider itself", &car, nullptr, "Car", &car},
      {"both tagged: the collider's own object first", &wheel, &car, "Car", &wheel},
      {"neither", &bumper, &cone, "Car", nullptr},
      {"the body alone tagged otherwise", &bumper, &cone, "TrafficCone", &cone},
      {"nothing on the other side", nullptr, nullptr, "Car", nullptr},
      {"tags are matched exactly", &car, nullptr, "car", nullptr},
  };
  for (const Case& k : cases) EXPECT_EQ(taggedSide(contact(k.collider, k.body), k.tag), k.side) << k.what;
}

TEST_F(ContactRulesTest, SideWithAlsoNeedsTheComponent) {
  Object& body = tagged("Taxi", "Car");
  body.add<RigidBody>();
  Object& part = tagged("Door", "Car");  // tagged, but no rigid body
  EXPECT_EQ(sideWith<RigidBody>(contact(&part, &body), "Car"), &body);
  EXPECT_EQ(sideWith<RigidBody>(contact(&part, nullptr), "Car"), nullptr);
  EXPECT_EQ(sideWith<RigidBody>(contact(&part, &body), "Player"), nullptr);
}

TEST_F(ContactRulesTest, OneTouchFromTheFirstContactToTheLast) {
  Object& car = w.object("Car");
  Object& other = w.object("Other");
  Touches t;
  EXPECT_TRUE(t.begins(car));    // its first collider
  EXPECT_FALSE(t.begins(car));   // its second: the same touch
  EXPECT_TRUE(t.begins(other));  // someone else counts on his own
  EXPECT_FALSE(t.ends(car));     // one collider still in
  EXPECT_TRUE(t.ends(car));      // the last one out
  EXPECT_FALSE(t.ends(car));     // an exit with no entry ends nothing
  EXPECT_TRUE(t.begins(car));    // and a new entry is a new touch
}

TEST_F(ContactRulesTest, AVolumeSwitchedOffStartsAfresh) {
  Object& car = w.object("Car");
  Touches t;
  ASSERT_TRUE(t.begins(car));
  ASSERT_FALSE(t.begins(car));
  t.clear();  // no exits come for what touched it while it was off
  EXPECT_TRUE(t.begins(car));
}

}  // namespace
}  // namespace hc
