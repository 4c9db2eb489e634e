// Timed routines and scheduled operations: game time, game speed 0, deactivation and scene changes.
#include <gtest/gtest.h>

#include "app/GameModules.h"
#include "platform/core/Registry.h"
#include "tests/support/TestWorld.h"

using namespace hc;
using hc::test::TestWorld;

namespace {

// Counts what the engine calls on it, so a test can tell from plain numbers which of frames,
// physics steps, scheduled calls and waits went ahead.
class Waiter : public Component {
 public:
  int stage = 0;
  int ticks = 0;
  int updates = 0, steps = 0;
  void update() override { ++updates; }
  void fixedUpdate() override { ++steps; }
  // stage names the last stretch entered: 1 before any wait, 2 after 1 s, 3 after 1.5 s in all.
  Routine TwoWaits() {
    stage = 1;
    co_await wait(1.0);
    stage = 2;
    co_await wait(0.5);
    stage = 3;
  }
  void Tick() { ++ticks; }
  // Binds the string "Tick" to the method; the tests schedule and cancel it by that same string.
  static void describe(TypeBuilder<Waiter>& t) { t.op("Tick", &Waiter::Tick); }
};

struct Registered {
  Registered() {
    hc::registerGame();
    ComponentRegistry::instance().add<Waiter>("TestWaiter");
    ComponentRegistry::instance().finish();
  }
};

class Routines : public ::testing::Test {
 protected:
  // One static instance shared by the tests, so the registry is filled and finished once, while w
  // is new for each test.
  static inline Registered reg;
  TestWorld w;
  Waiter& make() {
    Object& o = w.object("W");
    auto* c = o.add<Waiter>();
    w.wake(o);
    return *c;
  }
};

}  // namespace

TEST_F(Routines, WaitsCountGameTimeAndRunToTheFirstWaitAtOnce) {
  Waiter& c = make();
  c.startRoutine(c.TwoWaits());
  EXPECT_EQ(c.stage, 1);
  // At 60 frames a second this is one frame short of the 1 s wait; the next frame completes it.
  w.step(59);
  EXPECT_EQ(c.stage, 1);
  w.step(1);
  EXPECT_EQ(c.stage, 2);
  w.step(30);
  EXPECT_EQ(c.stage, 3);
  EXPECT_EQ(w.scene().routineCount(), 0u);
}

TEST_F(Routines, GameSpeedZeroFreezesWaitsAndScheduledOperations) {
  Waiter& c = make();
  c.startRoutine(c.TwoWaits());
  c.invokeRepeating("Tick", 0.5, 0.5);
  w.engine().setTimeScale(0);
  w.step(600);
  EXPECT_EQ(c.stage, 1);
  EXPECT_EQ(c.ticks, 0);
  w.engine().setTimeScale(1);
  w.step(60);
  EXPECT_EQ(c.stage, 2);
  // Due at 0.5 s and 1 s of the 60 frames since the speed came back; the 600 frozen frames count
  // for nothing.
  EXPECT_EQ(c.ticks, 2);
  c.cancelInvoke("Tick");
  // Long enough for two more ticks, had the cancel not taken hold.
  w.step(60);
  EXPECT_EQ(c.ticks, 2);
}

// A held game (a full-screen advert over it) stands still in every way a speed of 0 does not cover, and
// goes on from the same frame at the same speed when the hold lets go.
TEST_F(Routines, AHeldGameRunsOnlyTheFrameHooksAndGoesOnWhereItStood) {
  Waiter& c = make();
  c.startRoutine(c.TwoWaits());
  c.invokeRepeating("Tick", 0.5, 0.5);
  int hooks = 0;
  w.engine().addFrameHook([&hooks](Engine&) { ++hooks; });
  w.engine().setTimeScale(0.5f);
  w.step(30);  // 0.25 s of game time: 12 physics steps
  const int updates = c.updates, steps = c.steps;
  const double time = w.engine().time(), real = w.engine().realTime();
  const uint64_t frames = w.engine().frameCount();
  // Starts the count again, so that only frames under the hold are in it.
  hooks = 0;
  w.engine().input().pressKey(Key::E);
  w.engine().setHeld(Engine::Hold::Advert, true);
  w.step(600);
  EXPECT_EQ(c.updates, updates);
  EXPECT_EQ(c.steps, steps);
  EXPECT_EQ(c.stage, 1);
  EXPECT_EQ(c.ticks, 0);
  // Compared exactly, since game time must not move at all, while real time gains 600 / 60 = 10 s.
  EXPECT_EQ(w.engine().time(), time);
  EXPECT_EQ(w.engine().frameCount(), frames);
  EXPECT_NEAR(w.engine().realTime() - real, 10.0, 1e-6);
  EXPECT_EQ(hooks, 600) << "the adverts and the audio still tick";
  EXPECT_FLOAT_EQ(w.engine().timeScale(), 0.5f);

  w.engine().setHeld(Engine::Hold::Advert, false);
  w.step();
  EXPECT_FALSE(w.engine().input().keyDown(Key::E)) << "a key pressed under the advert never reaches the game";
  EXPECT_EQ(c.updates, updates + 1);
  EXPECT_NEAR(w.engine().time() - time, 0.5 / 60, 1e-6) << "one frame's time, at the speed it had";
  // 90 frames since the hold at half speed give 0.75 s.
  w.step(89);  // with the first 0.25 s, 1 s of game time in all
  EXPECT_EQ(c.stage, 2);
  EXPECT_EQ(c.ticks, 2);
}

TEST_F(Routines, DeactivatingTheObjectDropsItsRoutines) {
  Waiter& c = make();
  c.startRoutine(c.TwoWaits());
  c.object().setActive(false);
  c.object().setActive(true);
  // 2 s, more than the 1.5 s both waits need, so a surviving routine would have reached stage 3.
  w.step(120);
  EXPECT_EQ(c.stage, 1);
  EXPECT_EQ(w.scene().routineCount(), 0u);
}

TEST_F(Routines, OnceScheduledOperationRunsOnce) {
  Waiter& c = make();
  c.invoke("Tick", 0.25);
  EXPECT_TRUE(c.isInvoking("Tick"));
  // 0.25 s is 15 frames: 14 fall short, and two more pass it with a frame to spare.
  w.step(14);
  EXPECT_EQ(c.ticks, 0);
  w.step(2);
  EXPECT_EQ(c.ticks, 1);
  w.step(60);
  EXPECT_EQ(c.ticks, 1);
  EXPECT_FALSE(c.isInvoking());
}
