// Rigid bodies, colliders, contacts and ray casts in small scenes.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/CharacterController.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/PlaneCollider.h"
#include "platform/physics/RigidBody.h"
#include "platform/physics/SphereCollider.h"
#include "tests/support/TestWorld.h"

namespace hc {
namespace {

// Writes every contact it receives, in order, as "enter OTHER", "stay OTHER", "exit OTHER", "hit OTHER", and
// keeps the contacts; `journal`, when set, takes "SELF stay OTHER" lines of every log sharing it.
class ContactLog : public Component {
 public:
  std::vector<std::string> lines;
  std::vector<Contact> contacts;
  std::vector<std::string>* journal = nullptr;
  std::function<void(const Contact&)> onStay;  // runs after a stay is written
  static std::string nameOf(const Contact& c) { return c.other ? c.other->name() : "?"; }
  void write(const std::string& what, const Contact& c) {
    lines.push_back(what + " " + nameOf(c));
    contacts.push_back(c);
    if (journal) journal->push_back(object().name() + " " + lines.back());
  }
  void onTriggerEnter(const Contact& c) override { write("enter", c); }
  void onTriggerStay(const Contact& c) override {
    write("stay", c);
    if (onStay) onStay(c);
  }
  void onTriggerExit(const Contact& c) override { write("exit", c); }
  void onCollisionEnter(const Contact& c) override { write("hit", c); }
  int count(const std::string& prefix) const {
    int n = 0;
    for (const auto& l : lines) n += l.rfind(prefix, 0) == 0;
    return n;
  }
};

class PhysicsTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { ComponentRegistry::instance().add<ContactLog>("TestContactLog"); }

  Object& ground() {
    Object& g = w.object("Ground");
    g.add<PlaneCollider>()->size = {100, 100};
    w.wake(g);
    return g;
  }
  Object& box(const std::string& name, glm::vec3 at, glm::vec3 size = glm::vec3(1), bool body = true) {
    Object& o = w.object(name);
    o.transform().setPosition(at);
    o.add<BoxCollider>()->size = size;
    if (body) o.add<RigidBody>();
    return o;
  }
  PhysicsWorld& world() { return *w.scene().system<PhysicsWorld>(); }

  test::TestWorld w;
};

TEST_F(PhysicsTest, BodyFallsAndRestsOnTheGround) {
  ground();
  Object& b = box("Box", {0, 5, 0});
  w.wake(b);
  w.step(30);
  float midway = b.transform().position().y;
  EXPECT_LT(midway, 5.0f);
  EXPECT_LT(b.get<RigidBody>()->velocity().y, -1.0f);
  w.step(240);
  EXPECT_NEAR(b.transform().position().y, 0.5f, 0.05f);
  EXPECT_LT(b.get<RigidBody>()->speed(), 0.05f);
}

TEST_F(PhysicsTest, NoStepWhileTheGameIsPaused) {
  Object& b = box("Box", {0, 5, 0});
  w.wake(b);
  w.engine().setTimeScale(0);
  w.step(60);
  EXPECT_EQ(world().stepCount(), 0u);
  EXPECT_FLOAT_EQ(b.transform().position().y, 5.0f);
}

TEST_F(PhysicsTest, DragFollowsItsLaw) {
  // In free space: each 0.02 s step keeps 1 / (1 + drag x 0.02) of the velocity.
  struct Case {
    float drag;
    float afterOneSecond;
  };
  for (Case c : {Case{0.0f, 10.0f}, Case{0.05f, 10.0f * std::pow(1.0f / 1.001f, 50.0f)},
                 Case{5.0f, 10.0f * std::pow(1.0f / 1.1f, 50.0f)}}) {
    test::TestWorld tw;
    Object& o = tw.scene().create("Drifter", nullptr, false);
    auto* rb = o.add<RigidBody>();
    rb->useGravity = false;
    rb->drag = c.drag;
    o.add<SphereCollider>();
    tw.wake(o);
    rb->setVelocity({10, 0, 0});
    for (int i = 0; i < 50; ++i) tw.scene().system<PhysicsWorld>()->fixedStep(0.02f);
    EXPECT_NEAR(rb->velocity().x, c.afterOneSecond, 0.02f + c.afterOneSecond * 0.01f) << "drag " << c.drag;
  }
}

// A field written on a body already in the world takes effect at the next step, like a setter; a body
// nobody touched keeps going as it was.
TEST_F(PhysicsTest, FieldWritesOnABodyInTheWorldTakeEffectAtTheNextStep) {
  struct Case {
    const char* field;
    std::function<void(RigidBody&)> write;
    std::function<void(RigidBody&, Object&, glm::vec3 before)> check;
  };
  const std::vector<Case> cases = {
      {"useGravity", [](RigidBody& rb) { rb.useGravity = false; },
       [](RigidBody& rb, Object&, glm::vec3) { EXPECT_NEAR(rb.velocity().y, 0.0f, 1e-4f); }},
      {"isKinematic", [](RigidBody& rb) { rb.isKinematic = true; },
       [](RigidBody&, Object& o, glm::vec3 before) {
         EXPECT_NEAR(glm::length(o.transform().position() - before), 0, 1e-4f);
       }},
      {"drag", [](RigidBody& rb) { rb.drag = 50.0f; },
       [](RigidBody& rb, Object&, glm::vec3) { EXPECT_LT(glm::length(rb.velocity()), 1.0f); }},
      {"mass", [](RigidBody& rb) { rb.mass = 4.0f; },
       [](RigidBody& rb, Object&, glm::vec3) {
         glm::vec3 v = rb.velocity();
         rb.addForce({1, 0, 0}, ForceMode::Impulse);
         EXPECT_NEAR(rb.velocity().x - v.x, 0.25f, 1e-3f);
       }},
  };
  for (const Case& c : cases) {
    test::TestWorld tw;
    Object& o = tw.scene().create("Body", nullptr, false);
    o.transform().setPosition({0, 50, 0});
    o.add<SphereCollider>();
    auto* rb = o.add<RigidBody>();
    Object& still = tw.scene().create("Still", nullptr, false);
    still.transform().setPosition({10, 50, 0});
    still.add<SphereCollider>();
    still.add<RigidBody>()->useGravity = false;
    tw.wake(o);
    tw.wake(still);
    PhysicsWorld& world = *tw.scene().system<PhysicsWorld>();
    for (int i = 0; i < 10; ++i) world.fixedStep(0.02f);
    rb->setVelocity({0, 0, 0});
    c.write(*rb);
    world.fixedStep(0.02f);
    glm::vec3 before = o.transform().position();
    rb->setVelocity({0, 0, 2});  // ignored by a kinematic body
    for (int i = 0; i < 5; ++i) world.fixedStep(0.02f);
    SCOPED_TRACE(c.field);
    c.check(*rb, o, before);
    EXPECT_EQ(still.transform().position(), glm::vec3(10, 50, 0));
  }
}

TEST_F(PhysicsTest, ForceModes) {
  // Mass 2, one step of 0.02 s, no gravity: how much velocity each mode gives a push of 10.
  struct Case {
    ForceMode mode;
    float expected;
  };
  for (Case c : {Case{ForceMode::Force, 10.0f / 2 * 0.02f}, Case{ForceMode::Acceleration, 10.0f * 0.02f},
                 Case{ForceMode::Impulse, 10.0f / 2}, Case{ForceMode::VelocityChange, 10.0f}}) {
    test::TestWorld tw;
    Object& o = tw.scene().create("Pushed", nullptr, false);
    auto* rb = o.add<RigidBody>();
    rb->mass = 2;
    rb->useGravity = false;
    o.add<BoxCollider>();
    tw.wake(o);
    tw.scene().system<PhysicsWorld>()->fixedStep(0.02f);
    rb->addForce({10, 0, 0}, c.mode);
    tw.scene().system<PhysicsWorld>()->fixedStep(0.02f);
    EXPECT_NEAR(rb->velocity().x, c.expected, 1e-3f) << static_cast<int>(c.mode);
  }
}

TEST_F(PhysicsTest, RelativeForceActsInTheBodysOwnAxes) {
  Object& o = w.object("Turned");
  o.transform().setEulerAngles({0, 90, 0});  // facing +x
  auto* rb = o.add<RigidBody>();
  rb->useGravity = false;
  o.add<BoxCollider>();
  w.wake(o);
  rb->addRelativeForce({0, 0, 3}, ForceMode::VelocityChange);
  EXPECT_NEAR(rb->velocity().x, 3.0f, 1e-4f);
  EXPECT_NEAR(rb->velocity().z, 0.0f, 1e-4f);
}

TEST_F(PhysicsTest, KinematicBodyIgnoresForcesAndCollisionsAndFollowsItsTransform) {
  ground();
  Object& k = box("Kinematic", {0, 3, 0});
  k.get<RigidBody>()->isKinematic = true;
  w.wake(k);
  Object& hammer = box("Hammer", {0, 6, 0});
  w.wake(hammer);
  k.get<RigidBody>()->addForce({0, 1000, 0}, ForceMode::Impulse);
  w.step(120);
  EXPECT_FLOAT_EQ(k.transform().position().y, 3.0f);         // no gravity, no push, not knocked by the hammer
  EXPECT_NEAR(hammer.transform().position().y, 4.0f, 0.1f);  // the hammer rests on it
  // Moving its object moves the body; its velocity reads the move.
  k.transform().setPosition({0, 3, 0.1f});
  w.engine().frame(0.02f);
  EXPECT_NEAR(k.get<RigidBody>()->velocity().z, 5.0f, 0.5f);
  // Back to dynamic: gravity takes it.
  k.get<RigidBody>()->setKinematic(false);
  w.step(120);
  EXPECT_LT(k.transform().position().y, 1.0f);
}

TEST_F(PhysicsTest, TriggerEnterStayExitInOrderAndNumber) {
  Object& gate = box("Gate", {0, 0, 0}, {2, 2, 2}, false);
  gate.get<BoxCollider>()->isTrigger = true;
  auto* gateLog = gate.add<ContactLog>();
  w.wake(gate);
  Object& ball = w.object("Ball");
  ball.transform().setPosition({-3, 0, 0});
  ball.add<SphereCollider>()->radius = 0.25f;
  auto* rb = ball.add<RigidBody>();
  rb->useGravity = false;
  auto* ballLog = ball.add<ContactLog>();
  w.wake(ball);
  rb->setVelocity({5, 0, 0});
  // 6 units at 5 u/s: in the volume for about (2 + 0.5) / 5 = 0.5 s, i.e. about 25 steps.
  for (int i = 0; i < 100; ++i) world().fixedStep(0.02f);
  ASSERT_FALSE(gateLog->lines.empty());
  EXPECT_EQ(gateLog->lines.front(), "enter Ball");
  EXPECT_EQ(gateLog->lines.back(), "exit Ball");
  EXPECT_EQ(gateLog->count("enter"), 1);
  EXPECT_EQ(gateLog->count("exit"), 1);
  EXPECT_NEAR(gateLog->count("stay"), 25, 3);
  EXPECT_EQ(ballLog->lines.front(), "enter Gate");
  EXPECT_EQ(ballLog->count("stay"), gateLog->count("stay"));
  EXPECT_EQ(ballLog->lines.back(), "exit Gate");
}

TEST_F(PhysicsTest, ContactsReachTheBodysObjectFromAChildCollider) {
  Object& gate = box("Gate", {0, 0, 0}, {2, 2, 2}, false);
  gate.get<BoxCollider>()->isTrigger = true;
  w.wake(gate);
  Object& car = w.object("Car");
  car.transform().setPosition({0, 0, 0});
  auto* rb = car.add<RigidBody>();
  rb->useGravity = false;
  auto* carLog = car.add<ContactLog>();
  Object& bumper = w.object("Bumper", &car);
  bumper.add<BoxCollider>();
  auto* bumperLog = bumper.add<ContactLog>();
  w.wake(car);
  world().fixedStep(0.02f);
  EXPECT_EQ(carLog->lines, std::vector<std::string>{"enter Gate"});
  EXPECT_EQ(bumperLog->lines, std::vector<std::string>{"enter Gate"});
}

TEST_F(PhysicsTest, ACollisionNamesTheCompoundPartThatTouchedAndItsBody) {
  Object& g = w.object("Ground");
  g.add<PlaneCollider>()->size = {100, 100};
  auto* groundLog = g.add<ContactLog>();
  w.wake(g);
  Object& car = w.object("Car");
  car.transform().setPosition({0, 3, 0});
  car.add<BoxCollider>();
  car.add<RigidBody>()->freezeRotation = true;
  Object& bumper = w.object("Bumper", &car);
  bumper.transform().setLocalPosition({0, -1.5f, 0});  // below the car's own box: it lands first
  auto* bumperCollider = bumper.add<BoxCollider>();
  w.wake(car);
  w.step(120);
  ASSERT_EQ(groundLog->lines, std::vector<std::string>{"hit Bumper"});
  EXPECT_EQ(groundLog->contacts[0].collider.get(), bumperCollider);
  EXPECT_EQ(groundLog->contacts[0].otherBody.get(), &car);
}

// Three boxes stand in one volume. Each step every pair delivers its stay to both sides, one side right after
// the other; when the volume, on a stay, switches one box off, that box's exit reaches the volume at once and
// nothing more of it is delivered, to either side, for the rest of the step or after.
TEST_F(PhysicsTest, StaysReachBothSidesOfEachPairAndStopAtOnceForABoxSwitchedOff) {
  std::vector<std::string> journal;
  Object& pad = box("Pad", {0, 0, 0}, {6, 2, 6}, false);
  pad.get<BoxCollider>()->isTrigger = true;
  auto* padLog = pad.add<ContactLog>();
  padLog->journal = &journal;
  w.wake(pad);
  std::vector<Object*> boxes;
  for (const char* name : {"A", "B", "C"}) {
    Object& b = box(name, {static_cast<float>(boxes.size()) * 1.5f - 1.5f, 0, 0});
    b.get<RigidBody>()->isKinematic = true;
    b.add<ContactLog>()->journal = &journal;
    w.wake(b);
    boxes.push_back(&b);
  }
  for (int i = 0; i < 3; ++i) world().fixedStep(0.02f);  // enters, then stays
  journal.clear();
  world().fixedStep(0.02f);
  ASSERT_EQ(journal.size(), 6u);
  for (size_t i = 0; i < journal.size(); i += 2) {
    // "Pad stay A" with "A stay Pad", in either order, side by side.
    const std::string& first = journal[i];
    const std::string& second = journal[i + 1];
    std::string a = first.substr(0, first.find(' ')), b = first.substr(first.rfind(' ') + 1);
    EXPECT_EQ(second, b + " stay " + a) << i;
  }

  Object* c = boxes[2];
  padLog->onStay = [&](const Contact& contact) {
    if (contact.other.get() == boxes[0]) c->setActive(false);
  };
  journal.clear();
  world().fixedStep(0.02f);
  padLog->onStay = nullptr;
  auto exitAt = std::find(journal.begin(), journal.end(), "Pad exit C");
  ASSERT_NE(exitAt, journal.end());
  EXPECT_EQ(std::count(journal.begin(), journal.end(), "Pad exit C"), 1);
  for (auto it = exitAt + 1; it != journal.end(); ++it) EXPECT_EQ(it->find('C'), std::string::npos) << *it;
  EXPECT_EQ(c->get<ContactLog>()->count("exit"), 0);
  journal.clear();
  world().fixedStep(0.02f);
  EXPECT_EQ(journal.size(), 4u);  // A and B stay; C is gone
}

// The contact a side receives is made when it is delivered: what the first side's callback did to a body
// shows in the relative velocity the second side reads.
TEST_F(PhysicsTest, TheSecondSideOfAContactSeesWhatTheFirstSideDid) {
  Object& pad = box("Pad", {0, 0, 0}, {8, 2, 8}, false);
  pad.get<BoxCollider>()->isTrigger = true;
  auto* padLog = pad.add<ContactLog>();
  w.wake(pad);
  Object& ball = w.object("Ball");
  ball.add<SphereCollider>()->radius = 0.25f;
  auto* rb = ball.add<RigidBody>();
  rb->useGravity = false;
  auto* ballLog = ball.add<ContactLog>();
  w.wake(ball);
  world().fixedStep(0.02f);
  world().fixedStep(0.02f);
  const glm::vec3 before(0.1f, 0, 0), after(0, 0, 0.2f);
  rb->setVelocity(before);
  // Whichever side hears of the stay first speeds the ball up.
  bool first = true;
  auto speedUp = [&](const Contact&) {
    if (first) rb->setVelocity(after);
    first = false;
  };
  padLog->onStay = speedUp;
  ballLog->onStay = speedUp;
  size_t padSeen = padLog->contacts.size(), ballSeen = ballLog->contacts.size();
  world().fixedStep(0.02f);
  ASSERT_EQ(padLog->contacts.size(), padSeen + 1);
  ASSERT_EQ(ballLog->contacts.size(), ballSeen + 1);
  glm::vec3 padSaw = padLog->contacts.back().relativeVelocity, ballSaw = ballLog->contacts.back().relativeVelocity;
  // The pad stands still: it reads minus the ball's velocity, the ball its own. One read it before the change,
  // the other after.
  const bool padFirst = glm::length(padSaw + before) < 1e-3f;
  if (padFirst) {
    EXPECT_NEAR(glm::length(ballSaw - after), 0.0f, 1e-3f);
  } else {
    EXPECT_NEAR(glm::length(ballSaw - before), 0.0f, 1e-3f);
    EXPECT_NEAR(glm::length(padSaw + after), 0.0f, 1e-3f);
  }
}

TEST_F(PhysicsTest, LeavingATriggerByDeactivationOrDestructionTellsOnlyTheSideThatStays) {
  for (bool destroy : {false, true}) {
    test::TestWorld tw;
    Object& gate = tw.scene().create("Gate", nullptr, false);
    auto* trig = gate.add<BoxCollider>();
    trig->size = glm::vec3(4);
    trig->isTrigger = true;
    auto* gateLog = gate.add<ContactLog>();
    tw.wake(gate);
    Object& walker = tw.scene().create("Walker", nullptr, false);
    walker.add<BoxCollider>();
    walker.add<RigidBody>()->isKinematic = true;
    auto* walkerLog = walker.add<ContactLog>();
    tw.wake(walker);
    tw.step(3);
    ASSERT_EQ(gateLog->count("enter"), 1);
    if (destroy)
      tw.scene().destroy(walker);
    else
      walker.setActive(false);
    tw.step(3);
    EXPECT_EQ(gateLog->count("exit"), 1) << destroy;
    if (!destroy) {
      EXPECT_EQ(walkerLog->count("exit"), 0);
      int staysBefore = gateLog->count("stay");
      tw.step(3);
      EXPECT_EQ(gateLog->count("stay"), staysBefore);  // no stale stays
      walker.setActive(true);
      tw.step(2);
      EXPECT_EQ(gateLog->count("enter"), 2);  // back inside: enter again
    }
  }
}

TEST_F(PhysicsTest, CollisionEnterOncePerContactStart) {
  ground();
  Object& b = box("Box", {0, 2, 0});
  auto* log = b.add<ContactLog>();
  w.wake(b);
  w.step(120);
  EXPECT_EQ(log->count("hit Ground"), 1);
  // Thrown up and landing again: a second start.
  b.get<RigidBody>()->setVelocity({0, 6, 0});
  w.step(150);
  EXPECT_EQ(log->count("hit Ground"), 2);
  EXPECT_EQ(log->count("enter"), 0);
}

TEST_F(PhysicsTest, RayHitsTheNearerOfTwoBoxesAndReportsThePoint) {
  w.wake(box("Far", {0, 0, 10}, glm::vec3(1), false));
  w.wake(box("Near", {0, 0, 5}, glm::vec3(1), false));
  Object& volume = box("Volume", {0, 0, 2}, glm::vec3(1), false);
  volume.get<BoxCollider>()->isTrigger = true;
  w.wake(volume);
  auto hit = world().raycast({0, 0, 0}, {0, 0, 2});
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit->object->name(), "Near");
  EXPECT_NEAR(hit->distance, 4.5f, 1e-3f);
  EXPECT_NEAR(hit->point.z, 4.5f, 1e-3f);
  EXPECT_NEAR(hit->normal.z, -1.0f, 1e-3f);
  auto withTriggers = world().raycast({0, 0, 0}, {0, 0, 1}, PhysicsWorld::kUnlimited, true);
  ASSERT_TRUE(withTriggers);
  EXPECT_EQ(withTriggers->object->name(), "Volume");
  EXPECT_FALSE(world().raycast({0, 0, 0}, {0, 0, 1}, 3.0f));  // too short
  EXPECT_FALSE(world().raycast({0, 0, 0}, {0, 1, 0}));        // nothing up there
  EXPECT_FALSE(world().raycast({0, 0, 0}, {0, 0, 0}));        // no direction
  auto all = world().raycastAll({0, 0, 0}, {0, 0, 1});
  ASSERT_EQ(all.size(), 2u);
  EXPECT_EQ(all[1].object->name(), "Far");
  // Past "Near" (as a shooter's own body): "Far" is the first thing struck.
  auto past = world().raycastPast(*w.scene().find("Near"), {0, 0, 0}, {0, 0, 1});
  ASSERT_TRUE(past);
  EXPECT_EQ(past->object->name(), "Far");
  EXPECT_NEAR(past->distance, 9.5f, 1e-3f);
  // Far away still counts: no length limit.
  w.wake(box("Distant", {0, 0, 5000}, glm::vec3(1), false));
  auto far = world().raycast({0, 0, 20}, {0, 0, 1});
  ASSERT_TRUE(far);
  EXPECT_EQ(far->object->name(), "Distant");
}

// Rays land exactly on big static ground, on rotated boxes, on round shapes and on a body's compound part,
// wherever they start and however far they come from.
TEST_F(PhysicsTest, RaysLandExactlyOnBigGroundRoundShapesAndCompoundParts) {
  Object& g = w.object("City");
  g.add<PlaneCollider>()->size = {4000, 4000};
  w.wake(g);
  for (glm::vec2 at : {glm::vec2(0, 0), glm::vec2(13.7f, -421.2f), glm::vec2(-1999, 1999), glm::vec2(880, 35),
                       glm::vec2(-3.3f, 1500)}) {
    auto hit = world().raycast({at.x, 1.0f, at.y}, {0, -1, 0});
    ASSERT_TRUE(hit) << at.x << " " << at.y;
    EXPECT_EQ(hit->object->name(), "City");
    EXPECT_NEAR(hit->distance, 1.0f, 1e-4f);
    EXPECT_NEAR(hit->normal.y, 1.0f, 1e-4f);
  }
  EXPECT_FALSE(world().raycast({2100, 1, 0}, {0, -1, 0}));  // past the edge

  Object& turned = box("Turned", {0, 5, 30}, {2, 2, 2}, false);
  turned.transform().setEulerAngles({0, 45, 0});
  w.wake(turned);
  auto corner = world().raycast({0, 5, 0}, {0, 0, 1});
  ASSERT_TRUE(corner);
  EXPECT_NEAR(corner->distance, 30.0f - std::sqrt(2.0f), 1e-4f);

  Object& pole = w.object("Pole");
  pole.transform().setPosition({40, 2, 0});
  auto* cap = pole.add<CapsuleCollider>();
  cap->radius = 0.4f;
  cap->height = 1.8f;
  w.wake(pole);
  auto side = world().raycast({10, 2, 0}, {1, 0, 0});
  ASSERT_TRUE(side);
  EXPECT_EQ(side->object->name(), "Pole");
  EXPECT_NEAR(side->distance, 29.6f, 1e-4f);
  auto top = world().raycast({40, 10, 0}, {0, -1, 0});
  ASSERT_TRUE(top);
  EXPECT_NEAR(top->point.y, 2.9f, 1e-4f);  // the upper cap

  Object& ball = w.object("Ball");
  ball.transform().setPosition({0, 5, -20});
  ball.add<SphereCollider>()->radius = 2.0f;
  w.wake(ball);
  auto round = world().raycast({0, 5, 0}, {0, 0, -1});
  ASSERT_TRUE(round);
  EXPECT_NEAR(round->distance, 18.0f, 1e-4f);

  // A body made of two boxes: the ray names the child collider it struck.
  Object& truck = w.object("Truck");
  truck.transform().setPosition({0, 50, 0});
  truck.add<RigidBody>()->isKinematic = true;
  Object& cab = w.object("Cab", &truck);
  cab.transform().setLocalPosition({0, 0, 3});
  cab.add<BoxCollider>()->size = {2, 2, 2};
  Object& bed = w.object("Bed", &truck);
  bed.transform().setLocalPosition({0, 0, -3});
  bed.add<BoxCollider>()->size = {2, 1, 4};
  w.wake(truck);
  auto down = world().raycast({0, 60, -3}, {0, -1, 0});
  ASSERT_TRUE(down);
  EXPECT_EQ(down->object->name(), "Bed");
  EXPECT_EQ(down->body->name(), "Truck");
  EXPECT_NEAR(down->distance, 9.5f, 1e-4f);
}

// The character mover slides along a wall it walks into at an angle, climbs a kerb but not a wall, and
// lands after walking off a ledge, grounded again once it is down.
TEST_F(PhysicsTest, CharacterMoverSlidesAlongWallsClimbsStepsAndLandsAfterADrop) {
  ground();
  w.wake(box("Wall", {0, 1.5f, 3}, {20, 3, 1}, false));       // along x, its face at z = 2.5
  w.wake(box("Kerb", {-20, 0.1f, 0}, {2, 0.2f, 20}, false));  // 0.2 high, lower than the step offset
  w.wake(box("Ledge", {30, 2.5f, -20}, {10, 5, 10}, false));  // a block 5 high to walk off
  Object& walker = w.object("Walker");
  walker.transform().setPosition({0, 1.0f, 0});
  auto* mover = walker.add<CharacterController>();
  mover->radius = 0.4f;
  mover->height = 2.0f;
  w.wake(walker);
  auto walk = [&](glm::vec3 velocity, int frames) {
    for (int i = 0; i < frames; ++i) {
      mover->SimpleMove(velocity);
      w.step(1);
    }
  };
  walk({0, 0, 0}, 10);
  EXPECT_TRUE(mover->isGrounded);

  // Into the wall at 45 degrees: stopped in z at the wall's face, still moving along it in x.
  walk({3, 0, 3}, 90);
  glm::vec3 p = walker.transform().position();
  EXPECT_NEAR(p.z, 2.5f - 0.4f, 0.05f);
  EXPECT_GT(p.x, 3.0f);
  EXPECT_NEAR(p.y, 1.0f, 0.05f);

  // Over the kerb: up onto it, and down again on its far side.
  walker.transform().setPosition({-16, 1.0f, 0});
  walk({-4, 0, 0}, 60);
  EXPECT_NEAR(walker.transform().position().y, 1.2f, 0.05f);  // on top of it
  walk({-4, 0, 0}, 60);
  EXPECT_LT(walker.transform().position().x, -21.5f);
  EXPECT_NEAR(walker.transform().position().y, 1.0f, 0.05f);

  // Off the ledge: falls, lands on the ground, grounded.
  walker.transform().setPosition({30, 6.0f, -20});
  walk({0, 0, 0}, 10);
  EXPECT_TRUE(mover->isGrounded);
  EXPECT_NEAR(walker.transform().position().y, 6.0f, 0.05f);
  walk({4, 0, 0}, 105);  // 2 units past the edge
  bool fell = false;
  for (int i = 0; i < 120 && !(fell && mover->isGrounded); ++i) {
    walk({0, 0, 0}, 1);
    fell = fell || walker.transform().position().y < 5.0f;
  }
  EXPECT_TRUE(fell);
  EXPECT_TRUE(mover->isGrounded);  // within a few centimetres of the ground counts
  walk({0, 0, 0}, 10);
  EXPECT_TRUE(mover->isGrounded);
  EXPECT_NEAR(walker.transform().position().y, 1.0f, 0.05f);
}

// Something placed inside a box is pushed out of it the shortest way that is not through its floor: out of a
// building's side (not down through the ground), up onto a low block, and a head in a ceiling back down.
TEST_F(PhysicsTest, CharacterStandingInsideABoxIsPushedOutOfItButNeverThroughItsFloor) {
  struct Case {
    const char* what;
    glm::vec3 boxAt, boxSize, start, expected;
  };
  const Case cases[] = {
      {"inside a building, near its east side", {0, 4, 0}, {10, 8, 10}, {3.5f, 1, 0}, {5.42f, 1, 0}},
      {"inside a low block, near its top", {0, 0.5f, 0}, {10, 1, 10}, {0, 0.8f, 0}, {0, 2, 0}},
      {"head in a ceiling", {0, 2.3f, 0}, {10, 0.4f, 10}, {0, 1.2f, 0}, {0, 1, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    test::TestWorld world;
    Object& g = world.object("Ground");
    g.add<PlaneCollider>()->size = {100, 100};
    world.wake(g);
    Object& b = world.object("Block");
    b.transform().setPosition(c.boxAt);
    b.add<BoxCollider>()->size = c.boxSize;
    world.wake(b);
    Object& walker = world.object("Walker");
    walker.transform().setPosition(c.start);
    auto* mover = walker.add<CharacterController>();
    mover->radius = 0.4f;
    mover->height = 2.0f;
    world.wake(walker);
    for (int i = 0; i < 30; ++i) {
      mover->SimpleMove({0, 0, 0});
      world.step(1);
    }
    glm::vec3 p = walker.transform().position();
    EXPECT_NEAR(p.x, c.expected.x, 0.05f);
    EXPECT_NEAR(p.y, c.expected.y, 0.05f);
    EXPECT_NEAR(p.z, c.expected.z, 0.05f);
    EXPECT_TRUE(mover->isGrounded);
  }
}

TEST_F(PhysicsTest, BodyAndBoxAddedAtRunTimeFallAway) {
  ground();
  Object& car = w.object("Car");
  car.transform().setPosition({0, 1, 0});
  car.add<BoxCollider>()->size = {2, 1, 4};
  car.add<RigidBody>()->isKinematic = true;
  Object& door = w.object("Door", &car);
  door.transform().setLocalPosition({1.2f, 0.5f, 0});
  w.wake(car);
  w.step(5);
  door.add<RigidBody>();
  door.add<BoxCollider>()->size = {0.1f, 1, 1};
  w.step(120);
  EXPECT_LT(door.transform().position().y, 0.6f);
  EXPECT_FLOAT_EQ(car.transform().position().y, 1.0f);
}

TEST_F(PhysicsTest, MovingAnObjectFromOutsideMovesItsBody) {
  ground();
  Object& b = box("Box", {0, 0.5f, 0});
  w.wake(b);
  w.step(30);
  b.transform().setPosition({20, 0.5f, 0});  // as the console's move does
  w.step(2);
  auto hit = world().raycast({20, 5, 0}, {0, -1, 0});
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit->object->name(), "Box");
  EXPECT_NEAR(b.transform().position().x, 20.0f, 0.01f);
}

}  // namespace
}  // namespace hc
