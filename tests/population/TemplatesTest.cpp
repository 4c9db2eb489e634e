// The city's templates load and hold what scripts and scenes rely on.
#include "platform/audio/AudioSource.h"
#include "platform/navigation/LaneAgent.h"
#include "platform/navigation/NavMeshAgent.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/RigidBody.h"
#include "population/AICarFrontCollider.h"
#include "population/AIChecking.h"
#include "population/AIWheels.h"
#include "population/AnimalWanderScript.h"
#include "population/Bag.h"
#include "population/Boatsman.h"
#include "population/CarAI.h"
#include "population/Hostage.h"
#include "population/Hostage2.h"
#include "population/PedActivator.h"
#include "population/RunningMan.h"
#include "population/SetDes.h"
#include "population/TempAI.h"
#include "population/Thief.h"
#include "tests/population/PopulationFixture.h"

namespace hc::test {
namespace {

// Loads the city's templates by name and checks that each one holds the components, tags, child
// objects and links that the scripts look for. A test spawns a template at the origin, reaches its
// parts by path from the root, and reads their fields. The recording content passes these names on
// to the real content, so it is the real templates that are tested. No behaviour is played out
// here; the one step only clears away a finished template.
class TemplatesTest : public CityTest {
 protected:
  Object& spawn(const std::string& name) {
    // A template that fails to load gives null. The failure is recorded and an empty object
    // returned, so the caller still has a valid reference and its own checks then fail by name.
    Object* o = w.engine().spawn(name, {0, 0, 0});
    if (!o) ADD_FAILURE() << name << " did not load";
    return o ? *o : w.scene().create("missing");
  }
  // The path is relative to the root, and the result is null when nothing is there, so callers
  // test it before use.
  static Object* at(Object& root, const std::string& path) { return root.transform().find(path); }
};

TEST_F(TemplatesTest, WalkersCarryTheirLifeTheirWalkAndTheirTag) {
  struct Case {
    const char* templ;
    const char* walker;  // "" : the root
    const char* tag;
    bool fights, gun, activator;
  };
  // Columns after the tag are fights, gun and activator. Only the Pedestrian has an activator,
  // only the two gang members fight, and only the armed one has a gun.
  for (Case c : {Case{"Pedestrian", "Walker", "Ped", false, false, true},
                 Case{"GangMember", "Thug", "Enemy", true, false, false},
                 Case{"ArmedGangMember", "Thug", "Enemy", true, true, false},
                 Case{"Thief", "Thief", "Ped", false, false, false}}) {
    SCOPED_TRACE(c.templ);
    Object& root = spawn(c.templ);
    Object* walker = at(root, c.walker);
    ASSERT_NE(walker, nullptr);
    EXPECT_EQ(walker->tag(), c.tag);
    ASSERT_NE(walker->get<Ped>(), nullptr);
    EXPECT_FLOAT_EQ(walker->get<Ped>()->life, 100.0f);
    EXPECT_NE(walker->get<CharacterController>(), nullptr);
    EXPECT_NE(walker->get<Animator>(), nullptr);
    auto* walk = walker->get<AIChecking>();
    ASSERT_NE(walk, nullptr);
    // Stops the test here if the count is wrong, since the next lines index both waypoints.
    ASSERT_EQ(walk->Targets.size(), 2u);
    EXPECT_TRUE(walk->Targets[0] && walk->Targets[1]);
    EXPECT_NE(walk->Targets[0]->transform().parent(), walker) << "waypoints must not walk with him";
    bool trigger = false;
    // One trigger among all his colliders is enough; the solid ones do not matter.
    for (auto* col : walker->getAll<Collider>()) trigger |= col->isTrigger;
    EXPECT_TRUE(trigger) << "a trigger volume for fists and cars";
    auto* fight = walker->get<SetDes>();
    // Compares presence with the table in both directions, so a Pedestrian who gained a SetDes
    // would fail as surely as a gang member who lost his.
    EXPECT_EQ(fight != nullptr, c.fights);
    if (fight) {
      EXPECT_EQ(fight->haveGun, c.gun);
      ASSERT_TRUE(fight->punch);
      // Ped recognises a fist by this tag, so another tag would make every swing harmless. An
      // object left active would also hit whoever touched it, with no swing at all.
      EXPECT_EQ(fight->punch->tag(), "Punch");
      EXPECT_FALSE(fight->punch->activeSelf()) << "hidden until a swing";
    }
    Object* act = at(root, "Activator");
    EXPECT_EQ(act != nullptr, c.activator);
    // The link must lead to the walker of this same spawned copy.
    if (act) EXPECT_EQ(act->get<PedActivator>()->ped.get(), walker);
    // Destroying takes effect in a step, so the next template starts without this one standing at
    // the same spot.
    w.scene().destroy(root);
    w.step();
  }
}

TEST_F(TemplatesTest, ThiefCarriesHisBagWithItsColliderOff) {
  Object& root = spawn("Thief");
  Object* thief = at(root, "Thief");
  ASSERT_NE(thief, nullptr);
  auto* t = thief->get<Thief>();
  ASSERT_TRUE(t && t->bag);
  // The bag hangs on the thief while he lives; his death is what clears this parent and switches
  // the collider on.
  EXPECT_EQ(t->bag->transform().parent(), thief);
  EXPECT_NE(t->bag->get<Bag>(), nullptr);
  EXPECT_FALSE(t->bag->get<BoxCollider>()->enabled());
}

TEST_F(TemplatesTest, TrafficCarIsACarWithWheelsLaneAgentHornAndFrontTrigger) {
  Object& car = spawn("TrafficCar");
  // The tag sits on the root, together with the RigidBody. A Ped hit by a child collider finds the
  // car through that body's object, so the tag must not move to a child.
  EXPECT_EQ(car.tag(), "Car");
  EXPECT_NE(car.get<CarAI>(), nullptr);
  EXPECT_NE(car.get<LaneAgent>(), nullptr);
  EXPECT_EQ(car.get<NavMeshAgent>(), nullptr) << "out of the crowd";
  ASSERT_NE(car.get<RigidBody>(), nullptr);
  // A kinematic body is moved by code and is not pushed about by forces or collisions.
  EXPECT_TRUE(car.get<RigidBody>()->isKinematic);
  ASSERT_NE(car.get<AudioSource>(), nullptr);
  EXPECT_EQ(car.get<AudioSource>()->clip, "horn");
  ASSERT_NE(car.get<AIWheels>(), nullptr);
  EXPECT_EQ(car.get<AIWheels>()->wheels.size(), 4u);
  // The right count is not enough: each of the four handles must also lead to an existing object.
  for (auto& wheel : car.get<AIWheels>()->wheels) EXPECT_TRUE(wheel);
  Object* front = at(car, "FrontCollider");
  ASSERT_NE(front, nullptr);
  EXPECT_NE(front->get<AICarFrontCollider>(), nullptr);
  EXPECT_TRUE(front->get<BoxCollider>()->isTrigger);
  EXPECT_NE(at(car, "GetOutPosition"), nullptr);
}

TEST_F(TemplatesTest, MissionCharactersAndTheRest) {
  EXPECT_NE(spawn("Animal").get<AnimalWanderScript>(), nullptr);
  EXPECT_NE(spawn("TempAI").get<TempAI>(), nullptr);
  EXPECT_NE(spawn("RunningMan").get<RunningMan>(), nullptr);
  // These three are not destroyed in between, because the checks below find them again in the
  // scene by the same names.
  for (const char* n : {"Hostage", "TimedHostage", "Boatsman"}) {
    Object& o = spawn(n);
    EXPECT_NE(o.get<Ped>(), nullptr) << n;
  }
  EXPECT_NE(w.scene().find("Hostage")->get<Hostage>(), nullptr);
  EXPECT_NE(w.scene().find("TimedHostage")->get<Hostage2>(), nullptr);
  // The Enemy tag is what makes his death count as a mission target; with the Ped tag it would
  // fail the mission instead.
  EXPECT_EQ(w.scene().find("Boatsman")->tag(), "Enemy");
  EXPECT_NE(w.scene().find("Boatsman")->get<Boatsman>(), nullptr);
}

}  // namespace
}  // namespace hc::test
