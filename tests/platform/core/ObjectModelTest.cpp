// The object model's rules: lifecycle order, activation, handles, destruction timing, messages, look-ups.
#include <gtest/gtest.h>

#include "app/GameModules.h"
#include "platform/core/Registry.h"
#include "tests/support/TestWorld.h"

using namespace hc;
using hc::test::TestWorld;

namespace {

// The list of the running test. Components are made by the world and know nothing of the fixture,
// so they reach it through this pointer; while it is null, calls are dropped.
std::vector<std::string>* g_calls = nullptr;
void note(const std::string& s) {
  if (g_calls) g_calls->push_back(s);
}

// Writes each hook call down as "label.hook", so a test can compare the exact order of calls. Hit
// adds up instead of noting, which shows both that a message arrived and what value it carried.
class Recorder : public Component {
 public:
  std::string label = "r";
  float total = 0;
  void awake() override { note(label + ".awake"); }
  void onEnable() override { note(label + ".enable"); }
  void start() override { note(label + ".start"); }
  void fixedUpdate() override { note(label + ".fixed"); }
  void update() override { note(label + ".update"); }
  void lateUpdate() override { note(label + ".late"); }
  void onDisable() override { note(label + ".disable"); }
  void onDestroy() override { note(label + ".destroy"); }
  void Hit(float amount) { total += amount; }
  void Ping() { note(label + ".ping"); }
  // Makes the members reachable by text. The names given here are the ones that sendMessage and
  // the registry look-ups use.
  static void describe(TypeBuilder<Recorder>& t) {
    t.field("label", &Recorder::label).field("total", &Recorder::total);
    t.op("Hit", &Recorder::Hit).op("Ping", &Recorder::Ping);
  }
};

// Overrides no hook and offers no operation, so it serves as the component that a message passes
// by and that has no update to run.
class Quiet : public Component {};

// Adds the test's components beside the game's own. finish() comes last, once all of them are in.
struct Registered {
  Registered() {
    hc::registerGame();
    ComponentRegistry::instance().add<Recorder>("TestRecorder");
    ComponentRegistry::instance().add<Quiet>("TestQuiet");
    ComponentRegistry::instance().finish();
  }
};

class ObjectModel : public ::testing::Test {
 protected:
  ObjectModel() { g_calls = &calls; }
  // Must clear the pointer before the members go. The list is declared last and so destroyed
  // first; a hook that runs while the world is torn down would otherwise write into a dead list.
  ~ObjectModel() override { g_calls = nullptr; }
  // Static, so the types are registered once for the whole run and before the first test, not once
  // per test.
  static inline Registered reg;
  TestWorld w;
  std::vector<std::string> calls;
};

}  // namespace

TEST_F(ObjectModel, HooksRunInTheDocumentedOrder) {
  Object& o = w.object("A");
  // The label is set before the object wakes, because awake already writes it down.
  o.add<Recorder>()->label = "a";
  w.wake(o);
  EXPECT_EQ(calls, (std::vector<std::string>{"a.awake", "a.enable"}));
  calls.clear();
  w.step();  // 1/60 s: not yet a physics step
  // start waits for the first frame instead of following awake at once, and it does not come again
  // in the second frame below.
  EXPECT_EQ(calls, (std::vector<std::string>{"a.start", "a.update", "a.late"}));
  calls.clear();
  w.step();  // 2/60 s > 0.02 s: one physics step before the frame's update
  EXPECT_EQ(calls, (std::vector<std::string>{"a.fixed", "a.update", "a.late"}));
}

TEST_F(ObjectModel, InactiveObjectsWakeOnFirstActivationAndChildrenFollowParents) {
  Object& parent = w.object("P");
  Object& child = w.object("C", &parent);
  child.add<Recorder>()->label = "c";
  // Switched off before it is woken, so the child's awake is held back until the first activation
  // instead of being lost.
  parent.setActive(false);
  w.wake(parent);
  EXPECT_TRUE(calls.empty());
  EXPECT_FALSE(child.activeInHierarchy());
  // activeSelf is the object's own switch and stays on; activeInHierarchy also needs every parent
  // to be on.
  EXPECT_TRUE(child.activeSelf());
  parent.setActive(true);
  EXPECT_TRUE(child.activeInHierarchy());
  EXPECT_EQ(calls, (std::vector<std::string>{"c.awake", "c.enable"}));
  calls.clear();
  parent.setActive(false);
  EXPECT_EQ(calls, (std::vector<std::string>{"c.disable"}));
  calls.clear();
  w.step(3);
  EXPECT_TRUE(calls.empty()) << "an inactive object gets no frames";
}

TEST_F(ObjectModel, DestroyTakesEffectAtTheEndOfTheFrameAndHandlesReadNone) {
  Object& o = w.object("Gone");
  o.add<Recorder>()->label = "g";
  w.wake(o);
  // One handle to the object and one to its component: both must read as none once the object is
  // gone.
  ObjectHandle h = o.handle();
  Handle<Recorder> rh = o.get<Recorder>()->handleAs<Recorder>();
  w.scene().destroy(o);
  EXPECT_TRUE(h) << "still there until the frame ends";
  w.step();
  EXPECT_FALSE(h);
  EXPECT_FALSE(rh);
  EXPECT_EQ(w.scene().find("Gone"), nullptr);
  // Searched for instead of compared with a whole list, since the wake and the last frame leave
  // their own entries.
  EXPECT_NE(std::find(calls.begin(), calls.end(), "g.destroy"), calls.end());
}

TEST_F(ObjectModel, DelayedDestroyCountsGameTimeAndFreezesAtSpeedZero) {
  Object& o = w.object("Later");
  w.wake(o);
  ObjectHandle h = o.handle();
  w.scene().destroy(o, 0.5);
  // At 60 frames a second, 20 frames are 0.33 s of the 0.5 s delay. The 120 frames at speed 0
  // would be 2 s but add nothing, and 12 more make 32 frames, 0.53 s, which is past the delay.
  w.step(20);
  EXPECT_TRUE(h);
  w.engine().setTimeScale(0);
  w.step(120);
  EXPECT_TRUE(h) << "game speed 0 holds a delayed destruction";
  w.engine().setTimeScale(1);
  w.step(12);
  EXPECT_FALSE(h);
}

TEST_F(ObjectModel, MessagesReachEveryComponentWithTheOperation) {
  Object& o = w.object("Target");
  o.add<Quiet>();
  auto* a = o.add<Recorder>();
  auto* b = o.add<Recorder>();
  w.wake(o);
  // The result counts the components that took the message: two Recorders, while Quiet has no such
  // operation and is passed over. Both totals end at 30 + 5 = 35.
  EXPECT_EQ(o.sendMessage("Hit", 30.0f), 2);
  EXPECT_EQ(o.sendMessage("Hit", 5), 2) << "an integer serves an operation that takes a real";
  EXPECT_FLOAT_EQ(a->total, 35);
  EXPECT_FLOAT_EQ(b->total, 35);
  EXPECT_EQ(o.sendMessage("Nobody"), 0);
  // Checked before the next call, because both kinds of send find no receiver here and only the
  // required one may log it.
  EXPECT_FALSE(w.log().contains("SendMessage Nobody has no receiver!"));
  EXPECT_EQ(o.sendMessageRequired("Nobody"), 0);
  EXPECT_TRUE(w.log().contains("SendMessage Nobody has no receiver!"));
}

TEST_F(ObjectModel, LookupsFindActiveObjectsOnly) {
  Object& a = w.object("Ped");
  a.setTag("Ped");
  Object& b = w.object("Ped");
  b.setTag("Ped");
  w.wake(a);
  w.wake(b);
  // Both objects share name and tag; the one woken first is found while it is active.
  EXPECT_EQ(w.scene().findWithTag("Ped"), &a);
  a.setActive(false);
  EXPECT_EQ(w.scene().findWithTag("Ped"), &b);
  EXPECT_EQ(w.scene().find("Ped"), &b);
  b.setActive(false);
  EXPECT_EQ(w.scene().findWithTag("Ped"), nullptr);
  EXPECT_EQ(w.scene().find("Ped"), nullptr);
  // Object b is still inactive, so a is the only candidate. Changing the tag of a live object must
  // take it out of the old look-up and put it into the new one.
  a.setActive(true);
  a.setTag("Enemy");
  EXPECT_EQ(w.scene().findWithTag("Ped"), nullptr);
  EXPECT_EQ(w.scene().findWithTag("Enemy"), &a);
  EXPECT_EQ(w.scene().findAllWithTag("Enemy").size(), 1u);
}

TEST_F(ObjectModel, PathLookupsAndTransformsFollowParents) {
  Object& hud = w.object("HUD");
  Object& cash = w.object("CashText", &hud);
  w.wake(hud);
  EXPECT_EQ(w.scene().find("HUD/CashText"), &cash);
  EXPECT_EQ(cash.path(), "HUD/CashText");
  hud.transform().setPosition({10, 0, 0});
  hud.transform().setEulerAngles({0, 90, 0});
  // The local offset (0, 0, 1) turns with the parent to (1, 0, 0), and the parent's 10 makes x =
  // 11.
  cash.transform().setLocalPosition({0, 0, 1});
  glm::vec3 p = cash.transform().position();
  EXPECT_NEAR(p.x, 11, 1e-4) << "a quarter turn right takes forward (+z) to +x";
  EXPECT_NEAR(p.z, 0, 1e-4);
  glm::vec3 f = hud.transform().forward();
  EXPECT_NEAR(f.x, 1, 1e-5);
}

TEST_F(ObjectModel, TheRegistryDescribesFieldsAndOperationsOnce) {
  const ComponentType* t = ComponentRegistry::instance().find("TestRecorder");
  ASSERT_NE(t, nullptr);
  EXPECT_NE(t->field("label"), nullptr);
  // The operation was registered without naming an argument kind; it follows from Hit taking a
  // float.
  EXPECT_EQ(t->op("Hit")->arg, ValueKind::Float);
  // The hooks are a set of bits that tells which ones a type overrides: Recorder has update, Quiet
  // does not.
  EXPECT_TRUE(t->hooks & kHookUpdate);
  EXPECT_FALSE(ComponentRegistry::instance().find("TestQuiet")->hooks & kHookUpdate);
  Object& o = w.object("X");
  auto* r = o.add<Recorder>();
  hc::RefResolver* none = nullptr;
  (void)none;
  // Reading and writing a field asks for a resolver for object references. A number has none, so
  // this one may refuse everything.
  struct NoRefs : RefResolver {
    Object* resolve(std::string_view, std::string& e) override {
      e = "no";
      return nullptr;
    }
  } res;
  // fromText answers with an error text, and an empty one means the value was taken.
  EXPECT_EQ(t->field("total")->fromText(*r, "12.5", res), "");
  EXPECT_EQ(t->field("total")->toText(*r, res), "12.5");
  EXPECT_NE(t->field("total")->fromText(*r, "lots", res), "");
  EXPECT_FLOAT_EQ(r->total, 12.5f) << "a bad value changes nothing";
}
