// The game's own rigs and clips, as the content folder has them: the character's attacks call the
// gameplay operations at the moment of the strike, its motions move the right limbs, the car's door
// opens and shuts, and the menus' fades play while the game is paused.
#include <gtest/gtest.h>

#include <functional>
#include <glm/gtc/quaternion.hpp>

#include "platform/animation/Animator.h"
#include "platform/animation/ClipPlayer.h"
#include "platform/animation/LocomotionAnimator.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CharacterController.h"
#include "platform/ui/Widgets.h"
#include "tests/support/TestWorld.h"

namespace hc {
namespace {

// Records the animation events that reach the character, with the right hand's place at each.
class StrikeRecorder : public Component {
 public:
  struct Call {
    std::string op;
    float handForward;  // the right hand's distance in front of the character, in its own axes
  };
  std::vector<Call> calls;
  // The hand is looked up and measured while the operation runs, so the entry holds the pose at
  // that very event. The offset is taken in world axes and then turned back by the character's
  // rotation: for a figure turned 90 degrees about y, a hand one unit along world +x gives a local
  // z of 1.
  void record(const char* op) {
    Object* hand = object().transform().find("Body/RightArm/RightHand");
    glm::vec3 local = glm::inverse(transform().rotation()) * (hand->transform().position() - transform().position());
    calls.push_back({op, local.z});
  }
  // Drops the distances, so a test can compare the order and number of the calls with a plain list
  // of names.
  std::vector<std::string> ops() const {
    std::vector<std::string> out;
    for (const auto& c : calls) out.push_back(c.op);
    return out;
  }
  void PunchOn() { record("PunchOn"); }
  void PunchOff() { record("PunchOff"); }
  void SwordOn() { record("SwordOn"); }
  void SwordOff() { record("SwordOff"); }
  void AxeOn() { record("AxeOn"); }
  void AxeOff() { record("AxeOff"); }
  void Shoot() { record("Shoot"); }
  // An operation is reached through the name given here, so these strings have to match the names
  // the clips' events carry.
  static void describe(TypeBuilder<StrikeRecorder>& t) {
    t.op("PunchOn", &StrikeRecorder::PunchOn);
    t.op("PunchOff", &StrikeRecorder::PunchOff);
    t.op("SwordOn", &StrikeRecorder::SwordOn);
    t.op("SwordOff", &StrikeRecorder::SwordOff);
    t.op("AxeOn", &StrikeRecorder::AxeOn);
    t.op("AxeOff", &StrikeRecorder::AxeOff);
    t.op("Shoot", &StrikeRecorder::Shoot);
  }
};

// A gun with no bullets: the shot resets the animation, as the game's gun does.
class EmptyGun : public Component {
 public:
  int shots = 0;
  // Rebind runs inside the event call itself, while the clip that fired it is still playing. The
  // Animator is fetched without a check, so the component has to sit on an object that has one.
  void Shoot() {
    ++shots;
    object().get<Animator>()->Rebind();
  }
  static void describe(TypeBuilder<EmptyGun>& t) { t.op("Shoot", &EmptyGun::Shoot); }
};

class CharacterContent : public ::testing::Test {
 protected:
  // Both types are registered, and the registry finished, before a test adds either component. The
  // figure stands off the origin and turned 90 degrees, so a measurement that mixed up world and
  // local axes would show. The one step at the end lets the rig settle into its first pose before
  // a test reads it.
  void SetUp() override {
    ComponentRegistry::instance().add<StrikeRecorder>("TestStrikeRecorder");
    ComponentRegistry::instance().add<EmptyGun>("TestEmptyGun");
    ComponentRegistry::instance().finish();
    figure = w.content().instantiate(w.scene(), "CharacterRig", glm::vec3(5, 0, 5),
                                     glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 1, 0)));
    ASSERT_NE(figure, nullptr) << w.log().texts().back();
    recorder = figure->add<StrikeRecorder>();
    anim = figure->get<Animator>();
    ASSERT_NE(anim, nullptr);
    w.step();
  }

  // Paths start at the rig's root object. The result is dereferenced at once, so use this just for
  // parts the rig is known to have.
  Object& part(const char* path) { return *figure->transform().find(path); }
  float worldY(const char* path) { return part(path).transform().position().y; }
  // How far a part is in front of the character's hips, in the character's own axes.
  float forwardOf(const char* path) {
    glm::vec3 d = part(path).transform().position() - figure->transform().position();
    return (glm::inverse(figure->transform().rotation()) * d).z;
  }

  // Searches the whole log of this test's world, so one call at the end covers everything that was
  // loaded or played before it.
  bool noRigWarnings() {
    for (const auto& t : w.log().texts())
      if (t.find("which the rig does not have") != std::string::npos || t.find("did not load") != std::string::npos ||
          t.find("animations/") != std::string::npos)
        return false;
    return true;
  }

  // The world owns what the three pointers below refer to. Each test gets a fresh fixture, so no
  // state, trigger or log line carries over from another test.
  test::TestWorld w;
  Object* figure = nullptr;
  StrikeRecorder* recorder = nullptr;
  Animator* anim = nullptr;
};

TEST_F(CharacterContent, EveryStateTheGameplayNamesExistsAndEveryTrackFindsItsLimb) {
  EXPECT_TRUE(anim->hasController());
  EXPECT_EQ(anim->currentState(), "Idle");
  for (const char* s :
       {"Idle", "Walk", "Run", "Punch", "Axe", "Sword", "Hited", "Dead", "Sit", "Stand", "Shoot", "MP5"}) {
    // The state is read back with no step in between: Play has to switch at once, not at the next
    // update.
    anim->Play(s);
    EXPECT_EQ(anim->currentState(), s);
  }
  EXPECT_TRUE(noRigWarnings());
  EXPECT_NE(figure->transform().find("Body/RightArm/RightHand/WeaponSocket"), nullptr);
}

TEST_F(CharacterContent, AttacksCallTheirOperationsDuringTheStrikeAndReturnToIdle) {
  struct Case {
    const char* start;  // a state cross-faded into, or a trigger
    bool trigger;
    std::vector<std::string> ops;
  };
  // All cases run on one figure in turn, so each has to end in Idle for the next to start from
  // there. "Punch" appears twice because a state and a trigger may share a name, and the two ways
  // in are separate paths through the controller.
  const Case cases[] = {
      {"Punch", false, {"PunchOn", "PunchOff"}},
      {"Axe", false, {"AxeOn", "AxeOff"}},
      {"Sword", false, {"SwordOn", "SwordOff"}},
      {"Punch", true, {"PunchOn", "PunchOff"}},  // an enemy's unarmed attack
      {"Shoot", true, {"Shoot"}},
      {"MP5", true, {"Shoot", "Shoot", "Shoot"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.start) + (c.trigger ? " (trigger)" : ""));
    // The recorder is shared by the cases; without this the list would still hold the calls of the
    // earlier ones.
    recorder->calls.clear();
    if (c.trigger)
      anim->SetTrigger(c.start);
    else
      anim->CrossFade(c.start, 0.05f);
    // At 60 steps a second this is 1.5 s, which has to cover the blend in, the whole clip and the
    // way back to Idle.
    w.step(90);
    EXPECT_EQ(recorder->ops(), c.ops);
    EXPECT_EQ(anim->currentState(), "Idle");
  }
}

TEST_F(CharacterContent, AGunThatResetsTheAnimationFromItsShotEndsTheBurstThere) {
  // The gun joins the fixture's recorder on the same object, and both offer a Shoot operation; the
  // test counts the gun's. Left alone, the MP5 burst calls Shoot three times, so a count of 1
  // shows that Rebind dropped the other two.
  auto* gun = figure->add<EmptyGun>();
  anim->SetTrigger("MP5");
  w.step(60);
  EXPECT_EQ(gun->shots, 1) << "the burst's later shots belong to the pass that was reset";
  EXPECT_EQ(anim->currentState(), "Idle");
  EXPECT_NEAR(forwardOf("Body/RightArm/RightHand"), 0.0f, 0.05f) << "the gun arm is back at rest";
}

TEST_F(CharacterContent, APunchSwitchesTheFistOnOnlyWhileTheArmIsOut) {
  // Measured in the idle pose before the punch, so the limits below are reaches beyond rest and do
  // not depend on the rig's proportions.
  float rest = forwardOf("Body/RightArm/RightHand");
  anim->CrossFade("Punch", 0.05f);
  w.step(60);
  // An ASSERT, because the lines below index the first two calls and would read past the end of a
  // shorter list. The limit for the second call is lower, which leaves room for the arm to be on
  // its way back by then.
  ASSERT_EQ(recorder->ops(), (std::vector<std::string>{"PunchOn", "PunchOff"}));
  EXPECT_GT(recorder->calls[0].handForward, rest + 0.35f) << "the fist is live once the arm is reaching out";
  EXPECT_GT(recorder->calls[1].handForward, rest + 0.25f);
  EXPECT_NEAR(forwardOf("Body/RightArm/RightHand"), rest, 0.05f) << "and the arm is back by the end";
}

TEST_F(CharacterContent, WalkingSwingsEachLegAgainstItsArmAndTheOtherLeg) {
  anim->Play("Walk");
  // The range starts inside out, so the first sample replaces both ends as long as the foot is
  // within one unit of the hips.
  float legMin = 1, legMax = -1;
  int opposed = 0, frames = 72;  // one 1.2 s cycle
  for (int i = 0; i < frames; ++i) {
    w.step();
    float leftFoot = forwardOf("LeftLeg/LeftFoot"), rightFoot = forwardOf("RightLeg/RightFoot");
    float leftHand = forwardOf("Body/LeftArm/LeftHand");
    legMin = std::min(legMin, leftFoot);
    legMax = std::max(legMax, leftFoot);
    // Frames with the left foot within 0.1 of the hips are left out, since the signs there flip as
    // the legs pass. A left foot at 0.3 with the right foot at -0.3 and the left hand at -0.2
    // counts. Because of the frames left out, the test asks for more than half of the 72 and not
    // for all.
    if (std::abs(leftFoot) > 0.1f && (leftFoot > 0) != (rightFoot > 0) && (leftFoot > 0) != (leftHand > 0)) ++opposed;
  }
  EXPECT_GT(legMax - legMin, 0.6f) << "a stride, forward and back";
  EXPECT_GT(opposed, frames / 2);
}

TEST_F(CharacterContent, DeadLiesDownAndStaysDownWhateverIsAskedOfIt) {
  anim->Play("Dead");
  w.step(120);
  EXPECT_LT(worldY("Body/Head"), 0.5f);
  // These same requests make a figure in Idle attack or walk, as the other tests show, so they
  // prove that Dead has no way out through them. The empty recorder below also rules out an attack
  // that began and ended unseen between the checks.
  anim->SetTrigger("Punch");
  anim->SetTrigger("Shoot");
  anim->SetFloat("speed", 2.0f);
  w.step(60);
  EXPECT_EQ(anim->currentState(), "Dead");
  EXPECT_TRUE(recorder->calls.empty());
}

TEST_F(CharacterContent, SitLowersTheHipsAndStandGetsBackUpToIdle) {
  // Taken in Idle, as the height that both the sitting and the risen pose are compared with.
  float standing = worldY("Body");
  anim->Play("Sit");
  w.step(60);
  EXPECT_LT(worldY("Body"), standing - 0.3f);
  EXPECT_EQ(anim->currentState(), "Sit") << "sitting holds";
  // Stand is asked for by name, but nothing asks for Idle: the state has to move on by itself
  // within the 60 steps, one second.
  anim->Play("Stand");
  w.step(60);
  EXPECT_EQ(anim->currentState(), "Idle");
  EXPECT_NEAR(worldY("Body"), standing, 0.05f);
}

TEST_F(CharacterContent, AWalkerSetToSpeedStartsWalkingAndAClipPlayerFindsTheLowerCaseClips) {
  anim->SetFloat("speed", 2.0f);
  w.step(2);
  EXPECT_EQ(anim->currentState(), "Walk");

  Object* passenger = w.content().instantiate(w.scene(), "CharacterRig", glm::vec3(0), glm::quat(1, 0, 0, 0));
  // With the Animator off, the ClipPlayer is the only one of the two left to pose the limbs, so
  // the swing measured below is its work.
  passenger->get<Animator>()->setEnabled(false);
  auto* player = passenger->add<ClipPlayer>();
  player->clips = "Character";
  player->Play("walk");
  w.step(20);
  EXPECT_TRUE(player->isPlaying("walk"));
  // The angle of a rotation has no sign, so this gives the size of the swing and not its
  // direction.
  float swing = glm::degrees(glm::angle(passenger->transform().find("LeftLeg")->transform().localRotation()));
  EXPECT_GT(swing, 15.0f) << "a third of the way through the cycle the leg is well forward";
  player->Play("idle");
  EXPECT_TRUE(player->isPlaying("idle"));
  EXPECT_TRUE(noRigWarnings());
}

TEST_F(CharacterContent, TheLegsFollowHowFastTheFigureMovesButLeaveAttacksAlone) {
  auto* legs = figure->add<LocomotionAnimator>();
  w.step();
  struct Leg {
    float speed;  // units/s pushed along the figure's forward
    int frames;
    const char* state;
  };
  const Leg legsCases[] = {{1.5f, 30, "Walk"}, {6.0f, 30, "Run"}, {2.0f, 30, "Walk"}, {0.0f, 30, "Idle"}};
  for (const Leg& c : legsCases) {
    for (int i = 0; i < c.frames; ++i) {
      // The figure is moved directly and no speed parameter is set, so the state can change only
      // through the distance covered. At 60 steps a second, 1.5 units/s is 0.025 units a step and
      // 6 units/s is 0.1.
      figure->transform().translate(glm::vec3(0, 0, c.speed / 60.0f), true);
      w.step();
    }
    EXPECT_EQ(anim->currentState(), c.state) << "at " << c.speed << " units/s";
  }
  // The last case stood still for half a second, so the measured speed must have come down from
  // the walk before it.
  EXPECT_NEAR(legs->groundSpeed(), 0.0f, 0.05f);

  anim->CrossFade("Punch", 0.05f);
  for (int i = 0; i < 14; ++i) {  // past the moment the fist goes live, before it goes off
    // 0.05 units a step is 3 units/s, faster than the walking case above, so the legs have a real
    // reason to take over during the swing.
    figure->transform().translate(glm::vec3(0, 0, 0.05f), true);
    w.step();
  }
  EXPECT_EQ(anim->currentState(), "Punch") << "a swing is not cut short by walking";
  EXPECT_EQ(recorder->ops(), (std::vector<std::string>{"PunchOn"}));

  // Read as movement, a jump of hundreds of units in one step would be tens of thousands of units
  // a second. The 40 steps after it also let the punch run out.
  figure->transform().setLocalPosition(glm::vec3(500, 0, 500));  // placed somewhere else: not a sprint
  w.step(40);
  EXPECT_EQ(anim->currentState(), "Idle");
}

TEST(RootMotion, AWalkCarriesTheFigureForwardThroughItsMoverAndAWallStopsIt) {
  test::TestWorld w;
  // The position is the box's centre. The ground, 1 thick and centred at y = -0.5, has its top at
  // 0; the wall, 0.5 deep and centred at z = 4, has its near face at 3.75.
  auto box = [&](const char* name, glm::vec3 at, glm::vec3 size) {
    Object& o = w.object(name);
    o.transform().setLocalPosition(at);
    o.add<BoxCollider>()->size = size;
    w.wake(o);
  };
  box("Ground", {0, -0.5f, 0}, {200, 1, 200});
  box("Wall", {0, 1, 4}, {10, 2, 0.5f});
  auto walker = [&](glm::vec3 at, bool mover) {
    Object* o = w.content().instantiate(w.scene(), "CharacterRig", at, glm::quat(1, 0, 0, 0));
    if (mover) {
      auto* c = o->add<CharacterController>();
      // With the centre at half the height, the shape reaches from y = 0 to 1.8, so the figure's
      // origin is at its feet and rests at ground level.
      c->radius = 0.35f;
      c->height = 1.8f;
      c->center = {0, 0.9f, 0};
    }
    auto* a = o->get<Animator>();
    a->applyRootMotion = true;
    a->Play("Walk");
    return o;
  };
  // The wall spans x from -5 to 5, so of the three figures at x = 0, 20 and -20 only the first
  // walks into it.
  Object* blocked = walker({0, 0, 0}, true);
  Object* open = walker({20, 0, 0}, true);
  Object* floating = walker({-20, 5, 0}, false);  // no mover: carried along its own axes, no gravity
  // 300 steps are 5 s; at the walk's 1.3 units/s that is 6.5 units, well past the wall's face at
  // 3.75 for a figure that nothing stops.
  w.step(300);
  EXPECT_NEAR(open->transform().position().z, 1.3f * 5, 0.3f);
  EXPECT_NEAR(open->transform().position().y, 0.0f, 0.1f) << "it walks on the ground";
  // The centre has to stop a body's radius short of the face: 3.75 - 0.35 is about 3.4, just under
  // the limit of 3.45. The lower bound after it shows that the figure did walk up to the wall.
  EXPECT_LT(blocked->transform().position().z, 4.0f - 0.25f - 0.3f) << "the wall stops it";
  EXPECT_GT(blocked->transform().position().z, 2.5f);
  EXPECT_NEAR(floating->transform().position().z, 1.3f * 5, 0.1f);
  EXPECT_FLOAT_EQ(floating->transform().position().y, 5.0f);
}

TEST(AnimatedTemplates, EveryTemplateThatAnimatesHasTheLimbsItsClipsMove) {
  test::TestWorld w;
  int animated = 0;
  for (const std::string& name : w.content().templateNames()) {
    Object* copy = w.content().instantiate(w.scene(), name, glm::vec3(0), glm::quat(1, 0, 0, 0));
    if (!copy) continue;  // what fails to load is the content loader's test
    std::vector<Animator*> anims;
    // A part switched off in the template (a traffic car's parked twin) loads its controller only when it
    // is first switched on.
    std::function<void(Object&)> collect = [&](Object& o) {
      // Returning here skips the object and everything below it.
      if (!o.activeInHierarchy()) return;
      if (auto* a = o.get<Animator>()) anims.push_back(a);
      for (size_t i = 0; i < o.transform().childCount(); ++i) collect(*o.transform().child(i));
    };
    collect(*copy);
    for (Animator* a : anims)
      if (!a->controller.empty()) {
        ++animated;
        EXPECT_TRUE(a->hasController()) << name;
      }
    // The copy goes before the next template is made. The animator pointers belong to it, and
    // their list ends with this pass of the loop.
    w.scene().destroy(*copy);
  }
  w.step();
  // If no template had an animator with a controller, the checks in the loop would pass without
  // testing anything.
  EXPECT_GT(animated, 0);
  for (const auto& t : w.log().texts()) {
    EXPECT_EQ(t.find("which the rig does not have"), std::string::npos) << t;
    EXPECT_EQ(t.find("animations/"), std::string::npos) << t;
    EXPECT_EQ(t.find("has no state"), std::string::npos) << t;
  }
}

TEST(CarContent, OpenSwingsTheDoorsOutAndShutsThemAgain) {
  test::TestWorld w;
  Object* car = w.content().instantiate(w.scene(), "CarRig", glm::vec3(0), glm::quat(1, 0, 0, 0));
  ASSERT_NE(car, nullptr);
  Object& door = *car->transform().find("LeftDoor");
  auto* anim = car->get<Animator>();
  ASSERT_TRUE(anim->hasController());
  EXPECT_NE(car->transform().find("GetOutPosition"), nullptr);
  anim->Play("Open");
  w.step(30);
  // The angle is without sign, so the check holds whichever way the hinge turns. It is read half a
  // second in, while the door is open; the next 60 steps let the state run on to Closed unasked.
  float open = glm::degrees(glm::angle(door.transform().localRotation()));
  EXPECT_GT(open, 45.0f);
  w.step(60);
  EXPECT_EQ(anim->currentState(), "Closed");
  EXPECT_LT(glm::degrees(glm::angle(door.transform().localRotation())), 1.0f);
}

TEST(MenuContent, ThePauseFadePlaysOnRealTimeWhileTheGameIsPaused) {
  test::TestWorld w;
  Object& canvas = w.object("PauseCanvas");
  Object& panel = w.object("PausePanel", &canvas);
  auto* image = panel.add<Image>();
  // The panel starts at the alpha the fade ends on. A value below 0.2 after one step therefore
  // shows that the clip has taken the colour over and begun from its clear end.
  image->color = {0, 0, 0, 0.8f};
  Object& heading = w.object("Heading", &panel);
  heading.add<Text>();
  auto* anim = canvas.add<Animator>();
  anim->controller = "PauseMenu";
  // With the time scale at 0 the scaled time of a step is 0, so without this flag the fade would
  // stay at its first moment.
  anim->unscaledTime = true;
  w.wake(canvas);
  w.engine().setTimeScale(0.0f);
  anim->Play("pauseMenuFadeIn");
  w.step(1);
  EXPECT_LT(image->color.a, 0.2f);
  w.step(30);
  EXPECT_NEAR(image->color.a, 0.8f, 0.01f);
  EXPECT_NEAR(heading.get<Text>()->color.a, 1.0f, 0.01f);
  EXPECT_EQ(anim->currentState(), "Idle") << "faded in, it is ready to fade in again";
  anim->Play("pauseMenuFadeIn");
  w.step(1);
  EXPECT_LT(image->color.a, 0.2f);
}

TEST(MenuContent, EachJobMessageShowsAloneAndHidesAgain) {
  test::TestWorld w;
  Object* strip = w.content().instantiate(w.scene(), "JobMessages", glm::vec3(0), glm::quat(1, 0, 0, 0));
  ASSERT_NE(strip, nullptr);
  auto* anim = strip->get<Animator>();
  // Looks the message up afresh on each call and needs it to be a direct child of the strip with a
  // Text.
  auto alphaOf = [&](const char* m) { return strip->transform().find(m)->get<Text>()->color.a; };
  for (const char* m : {"SeatedAmb", "Earned", "NewPatient"}) {
    SCOPED_TRACE(m);
    anim->Play(m);
    w.step(30);
    EXPECT_GT(alphaOf(m), 0.9f);
    // The names are compared as strings, since comparing two char pointers would compare addresses
    // and not text. The others must be at exactly 0, not merely faint.
    for (const char* other : {"SeatedAmb", "Earned", "NewPatient"})
      if (std::string(other) != m) EXPECT_EQ(alphaOf(other), 0.0f);
    w.step(120);
    EXPECT_EQ(anim->currentState(), "Hidden");
    EXPECT_EQ(alphaOf(m), 0.0f);
  }
}

}  // namespace
}  // namespace hc
