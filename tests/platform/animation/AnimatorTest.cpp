// The state machine and clip player on a small rig built in code: transitions, cross-fades, triggers,
// reset, events once per pass at their normalised time, and the game speed.
#include <gtest/gtest.h>

#include <glm/gtc/quaternion.hpp>

#include "platform/animation/AnimationLibrary.h"
#include "platform/animation/Animator.h"
#include "platform/animation/ClipPlayer.h"
#include "platform/core/Engine.h"
#include "tests/support/TestWorld.h"

namespace hc {
namespace {

// Counts the animation events that reach its object.
class EventCounter : public Component {
 public:
  int hits = 0, ticks = 0, shots = 0;
  std::vector<double> hitTimes;
  void Hit() {
    ++hits;
    hitTimes.push_back(time());
  }
  void Tick() { ++ticks; }
  void Shoot() { ++shots; }
  void Hide() { object().setActive(false); }
  static void describe(TypeBuilder<EventCounter>& t) {
    t.op("Hit", &EventCounter::Hit).op("Tick", &EventCounter::Tick).op("Shoot", &EventCounter::Shoot);
    t.op("Hide", &EventCounter::Hide);
  }
};

AnimationClip clip(const std::string& name, float length, bool loop, std::vector<ClipEvent> events, float armEnd) {
  AnimationClip c;
  c.name = name;
  c.length = length;
  c.loop = loop;
  ClipTrack t;
  t.path = "Arm";
  t.property = TrackProperty::Position;
  t.keys = {{0.0f, glm::vec4(0)}, {length, glm::vec4(armEnd, 0, 0, 0)}};
  c.tracks.push_back(t);
  c.events = std::move(events);
  return c;
}

AnimatorTransition to(std::string state) {
  AnimatorTransition t;
  t.to = std::move(state);
  return t;
}

class AnimatorTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ComponentRegistry::instance().add<EventCounter>("TestEventCounter");
    ComponentRegistry::instance().finish();
    auto& lib = AnimationLibrary::of(w.engine());
    lib.addClip("TestRig", clip("Idle", 1.0f, true, {{0.25f, "Tick", {}}}, 0.0f));
    lib.addClip("TestRig", clip("Walk", 1.0f, true, {}, 2.0f));
    lib.addClip("TestRig", clip("Swing", 0.5f, false, {{0.5f, "Hit", {}}}, 4.0f));
    lib.addClip("TestRig", clip("Fire", 0.5f, false, {{0.0f, "Shoot", {}}}, 8.0f));

    AnimatorController c;
    c.name = "TestMachine";
    c.clips = "TestRig";
    c.defaultState = "Idle";
    c.parameters = {{"speed", 0.0f}};
    c.triggers = {"Fire"};
    AnimatorState idle{"Idle", "Idle", 1.0f, "", {}};
    auto walk = to("Walk");
    walk.conditions = {{"speed", TransitionCondition::Greater, 0.5f}};
    walk.duration = 0.0f;
    idle.transitions = {walk};
    AnimatorState walking{"Walk", "Walk", 1.0f, "", {}};
    auto stop = to("Idle");
    stop.conditions = {{"speed", TransitionCondition::Less, 0.5f}};
    walking.transitions = {stop};
    AnimatorState swing{"Swing", "Swing", 1.0f, "", {}};
    auto back = to("Idle");
    back.exitTime = 1.0f;
    back.duration = 0.0f;
    swing.transitions = {back};
    AnimatorState fire{"Fire", "Fire", 1.0f, "", {}};
    fire.transitions = {back};
    c.states = {idle, walking, swing, fire};
    auto onFire = to("Fire");
    onFire.trigger = "Fire";
    onFire.duration = 0.0f;
    c.anyState = {onFire};
    lib.addController(c);

    rig = &w.object("Rig");
    arm = &w.scene().create("Arm", rig, false);
    counter = rig->add<EventCounter>();
    anim = rig->add<Animator>();
    anim->controller = "TestMachine";
  }

  float armX() const { return arm->transform().localPosition().x; }

  test::TestWorld w;
  Object* rig = nullptr;
  Object* arm = nullptr;
  EventCounter* counter = nullptr;
  Animator* anim = nullptr;
};

TEST_F(AnimatorTest, StartsInTheDefaultOrTheGivenInitialState) {
  anim->initialState = "Walk";
  w.wake(*rig);
  anim->SetFloat("speed", 1.0f);  // the walk's way out is speed below 0.5
  EXPECT_EQ(anim->currentState(), "Walk");
  w.step(30);
  EXPECT_NEAR(armX(), 1.0f, 0.05f);  // half-way along the walk's track
}

TEST_F(AnimatorTest, WhatAnotherComponentAsksBeforeItWakesIsKept) {
  anim->SetFloat("speed", 1.0f);  // as a walker's own awake might, ahead of the animator's
  anim->Play("Walk");
  w.wake(*rig);
  EXPECT_EQ(anim->currentState(), "Walk");
  EXPECT_FLOAT_EQ(anim->GetFloat("speed"), 1.0f);
}

TEST_F(AnimatorTest, ParametersDriveTransitionsBothWays) {
  w.wake(*rig);
  w.step();
  EXPECT_EQ(anim->currentState(), "Idle");
  anim->SetFloat("speed", 2.0f);
  w.step();
  EXPECT_EQ(anim->currentState(), "Walk");
  anim->SetFloat("speed", 0.0f);
  w.step();
  EXPECT_EQ(anim->currentState(), "Idle");
  EXPECT_TRUE(anim->inTransition());
}

TEST_F(AnimatorTest, CrossFadeBlendsIntoItsStateOverAFractionOfItsLength) {
  w.wake(*rig);
  w.step();
  anim->SetFloat("speed", 1.0f);
  anim->CrossFade("Walk", 0.5f);  // half of the walk's 1 s
  EXPECT_EQ(anim->currentState(), "Walk");
  w.step(15);  // 0.25 s: half-way through the blend
  EXPECT_TRUE(anim->inTransition());
  // The walk alone would be at x = 0.5 here; the blend from rest (x = 0) halves it.
  EXPECT_NEAR(armX(), 0.25f, 0.05f);
  w.step(16);
  EXPECT_FALSE(anim->inTransition());
  EXPECT_NEAR(armX(), 2.0f * anim->normalizedTime(), 0.05f);
}

TEST_F(AnimatorTest, TriggerFiresItsTransitionOnceAndIsConsumed) {
  w.wake(*rig);
  w.step();
  anim->SetTrigger("Fire");
  w.step();
  EXPECT_EQ(anim->currentState(), "Fire");
  EXPECT_FALSE(anim->triggerSet("Fire"));
  w.step(40);  // the 0.5 s shot ends and returns to idle; no trigger left to fire it again
  EXPECT_EQ(anim->currentState(), "Idle");
  EXPECT_EQ(counter->shots, 1);

  anim->SetTrigger("Fire");
  anim->ResetTrigger("Fire");
  w.step(5);
  EXPECT_EQ(anim->currentState(), "Idle");
  EXPECT_EQ(counter->shots, 1);
}

TEST_F(AnimatorTest, RebindReturnsToTheInitialStateAndStopsTheShot) {
  w.wake(*rig);
  anim->SetFloat("speed", 3.0f);
  anim->SetTrigger("Fire");
  w.step(10);
  ASSERT_EQ(anim->currentState(), "Fire");
  anim->SetTrigger("Fire");
  anim->Rebind();
  EXPECT_EQ(anim->currentState(), "Idle");
  EXPECT_FLOAT_EQ(anim->GetFloat("speed"), 0.0f);
  EXPECT_FALSE(anim->triggerSet("Fire"));
  EXPECT_FLOAT_EQ(armX(), 0.0f);  // the rig is back at rest
  w.step(10);
  EXPECT_EQ(anim->currentState(), "Idle");
}

TEST_F(AnimatorTest, PlayLeavesTheCurrentStateRunningCrossFadeRestartsIt) {
  w.wake(*rig);
  anim->SetFloat("speed", 1.0f);
  anim->Play("Walk");
  w.step(30);
  anim->Play("Walk");
  EXPECT_NEAR(anim->normalizedTime(), 0.5f, 0.02f);
  anim->CrossFade("Walk", 0.0f);
  EXPECT_FLOAT_EQ(anim->normalizedTime(), 0.0f);
}

TEST_F(AnimatorTest, EventFiresOncePerPassAtItsNormalisedTime) {
  w.wake(*rig);
  anim->CrossFade("Swing", 0.0f);
  double start = w.engine().time();
  w.step(14);  // 14/60 s: not yet at 0.25 s
  EXPECT_EQ(counter->hits, 0);
  w.step(2);
  ASSERT_EQ(counter->hits, 1);
  EXPECT_NEAR(counter->hitTimes[0] - start, 0.25, 1.0 / 60 + 1e-6);
  w.step(60);
  EXPECT_EQ(counter->hits, 1);  // the swing ended and went back to idle: no second hit
  EXPECT_EQ(anim->currentState(), "Idle");

  // A looping state fires on every pass: idle's tick at 0.25 of each second.
  counter->ticks = 0;
  anim->CrossFade("Idle", 0.0f);
  w.step(180);
  EXPECT_EQ(counter->ticks, 3);
}

TEST_F(AnimatorTest, NothingMovesAndNoEventFiresWhileTheGameSpeedIsZero) {
  w.wake(*rig);
  anim->CrossFade("Swing", 0.0f);
  w.step(5);
  float x = armX();
  w.engine().setTimeScale(0.0f);
  w.step(120);
  EXPECT_EQ(counter->hits, 0);
  EXPECT_FLOAT_EQ(armX(), x);
  EXPECT_EQ(anim->currentState(), "Swing");
  w.engine().setTimeScale(1.0f);
  w.step(30);
  EXPECT_EQ(counter->hits, 1);
}

TEST_F(AnimatorTest, ClipsFollowTheGameSpeed) {
  w.wake(*rig);
  anim->SetFloat("speed", 1.0f);
  anim->Play("Walk");
  w.engine().setTimeScale(0.5f);
  w.step(60);
  EXPECT_NEAR(anim->normalizedTime(), 0.5f, 0.02f);
}

TEST_F(AnimatorTest, AnEventThatSwitchesTheAnimatorOffEndsThePass) {
  // Two events at the same moment: the first turns the animated object off, the second must not run.
  AnimationLibrary::of(w.engine())
      .addClip("TestRig", clip("Idle", 1.0f, true, {{0.1f, "Hide", {}}, {0.1f, "Tick", {}}}, 0.0f));
  w.wake(*rig);
  w.step(10);
  EXPECT_FALSE(rig->activeSelf());
  EXPECT_EQ(counter->ticks, 0);
}

TEST_F(AnimatorTest, UnknownStatesAndControllersAreReportedAndLeaveTheMachineRunning) {
  w.wake(*rig);
  anim->Play("Nowhere");
  EXPECT_EQ(anim->currentState(), "Idle");
  EXPECT_EQ(w.log().count("Animator on \"Rig\": Play: controller \"TestMachine\" has no state \"Nowhere\""), 1);

  auto& o = w.object("Bare");
  auto* bare = o.add<Animator>();
  bare->controller = "NoSuchController";
  w.wake(o);
  EXPECT_FALSE(bare->hasController());
  bare->Play("Dead");  // a machine without content still keeps its state name
  EXPECT_EQ(bare->currentState(), "Dead");
  EXPECT_TRUE(w.log().contains("Animator on \"Bare\": controller \"NoSuchController\" did not load"));
}

TEST_F(AnimatorTest, ClipPlayerPlaysByNameAndKeepsTheRunningClip) {
  auto& o = w.object("Walker");
  auto& leg = w.scene().create("Arm", &o, false);
  auto* p = o.add<ClipPlayer>();
  p->clips = "TestRig";
  p->clip = "Idle";
  w.wake(o);
  EXPECT_TRUE(p->isPlaying("Idle"));
  p->Play("Walk");
  w.step(30);
  p->Play("Walk");  // every frame, as a walker asks: keeps going
  w.step(15);
  EXPECT_NEAR(leg.transform().localPosition().x, 1.5f, 0.05f);
  p->Play("Missing");
  EXPECT_TRUE(p->isPlaying("Walk"));
  EXPECT_TRUE(w.log().contains("animations/clips/TestRig.json: no clip \"Missing\""));
}

}  // namespace
}  // namespace hc
