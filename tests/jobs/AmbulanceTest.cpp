// The ambulance job: patients walking up to a slow ambulance, pickups, the hospital's fares, the pointers,
// and the jobs' game-over screen.
#include "jobs/AmbGameOverCanvas.h"
#include "jobs/PatientArrowPointer.h"
#include "jobs/PatientTraker.h"
#include "platform/core/Settings.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/SpriteRenderer.h"
#include "tests/jobs/JobsFixture.h"

namespace hc::test {
namespace {

// Follows a patient through the ambulance job and checks each stage by stepping the world.
// StartMission on the car makes the hospital call a patient, who walks to the slow car and rides
// along as its inactive child; entering the hospital's zone pays the fare, sets the patient down
// and calls the next one about two seconds later. The tests read this from hospital->patient,
// amb->patient, the stored cash and the animator states. street() has to run before the other
// helpers, which use the pointers it fills.
class AmbulanceTest : public JobsTest {
 protected:
  void street() {
    AmbulanceStreet a = ambulanceStreet();
    hospital = a.hospital;
    hospitalObj = a.hospitalObj;
    amb = a.amb;
    ambObj = a.car;
    over = a.over;
  }
  // The hospital's current patient, null when there is none. After boarding it still gives that
  // same, now inactive, patient until the hospital calls another.
  Object* waiting() { return hospital->patient.get(); }

  Object& fetch() {
    ambObj->sendMessage("StartMission");  // what getting in does
    Object* p = waiting();
    EXPECT_NE(p, nullptr);
    // Boarding deactivates the patient, which ends the loop. The cap of 600 steps is ten seconds
    // for a walk of about six units to the resting car.
    for (int i = 0; i < 600 && p->activeSelf(); ++i) w.step();
    EXPECT_FALSE(p->activeSelf()) << "the patient never reached the ambulance";
    return *p;
  }
  void toHospital() {
    // The car is put straight into the middle of the zone; the steps after it let the physics
    // report the entry. A second entry needs the car moved out first.
    park(*ambObj, {0, 0, 40});
    w.step(3);
  }

  Hospital* hospital = nullptr;
  Object* hospitalObj = nullptr;
  Ambulance* amb = nullptr;
  Object* ambObj = nullptr;
  Object* over = nullptr;
};

TEST_F(AmbulanceTest, AFareFromCallToTheHospitalPaysTwentyAndCallsTheNextPatient) {
  street();
  // The fixture sets neither this link nor the spawn points, so the ambulance and the hospital
  // must have found them on their own.
  EXPECT_EQ(amb->hos.get(), hospital);
  EXPECT_EQ(hospital->pPos.size(), 2u);
  Object& p = fetch();
  EXPECT_EQ(p.transform().parent(), ambObj);
  EXPECT_EQ(amb->patient.get(), &p);
  EXPECT_FALSE(over->activeSelf());
  EXPECT_EQ(state(*w.scene().find("JobMessages")), "SeatedAmb");
  // Gives the set-down something to undo: without this turn the upright check below could pass by
  // chance.
  p.transform().setRotation(glm::angleAxis(glm::radians(70.0f), glm::vec3(0, 1, 0)));  // turned as it walked up

  toHospital();
  EXPECT_FLOAT_EQ(cash(), 20.0f);
  EXPECT_TRUE(w.log().contains("Earned"));
  EXPECT_EQ(state(*w.scene().find("JobMessages")), "Earned");
  ASSERT_TRUE(p.activeSelf());
  EXPECT_EQ(p.transform().parent(), nullptr);
  // The car's exit point lies 2.5 to its left, so with the car at (0, 0, 40) the patient belongs
  // at (-2.5, 0, 40).
  EXPECT_NEAR(glm::distance(p.transform().position(), glm::vec3(-2.5f, 0, 40)), 0.0f, 0.3f);
  EXPECT_FALSE(p.get<NavMeshAgent>()->enabled());
  EXPECT_TRUE(p.transform().rotation() == glm::quat(1, 0, 0, 0)) << "set down upright, facing +z";
  EXPECT_TRUE(hospitalObj->activeSelf()) << "the hospital stays";
  w.step();
  EXPECT_EQ(state(p), "Idle") << "set down, the patient stands";

  // 125 steps are just over two seconds, enough for the delayed call. The new patient replaces the
  // old one, which leaves a single "Patient" in the scene.
  w.step(125);
  ASSERT_NE(waiting(), nullptr);
  EXPECT_NE(waiting(), &p);
  EXPECT_EQ(w.scene().findAllNamed("Patient").size(), 1u);
}

TEST_F(AmbulanceTest, PatientStopsAndForgetsAnAmbulanceAtTwo) {
  street();
  hospital->GeneratePatients();
  w.step();
  Object& p = *waiting();
  auto* patient = p.get<Patient>();
  // The limit is exclusive: at 1.99 the patient still comes, at exactly 2.0 it gives up. The
  // contacts are delivered by hand, so the distance to the car plays no part.
  drive(*ambObj, {0, 0, 1.99f});
  patient->onTriggerStay(touchFrom(*ambObj));
  EXPECT_TRUE(patient->ambDet);
  EXPECT_EQ(patient->amb.get(), ambObj);
  w.step();
  EXPECT_EQ(state(p), "Walk");

  drive(*ambObj, {0, 0, 2.0f});
  patient->onTriggerStay(touchFrom(*ambObj));
  EXPECT_FALSE(patient->ambDet);
  EXPECT_FALSE(patient->amb) << "the ambulance is forgotten";
  w.step();
  EXPECT_EQ(state(p), "Idle");
  // The agent is stopped by making the patient's own position its destination.
  EXPECT_LT(glm::distance(p.get<NavMeshAgent>()->destination(), p.transform().position()), 0.01f);
}

TEST_F(AmbulanceTest, TheHospitalWithNobodyAboardPaysNothingAndEachEntryReplacesThePatient) {
  street();
  hospital->GeneratePatients();
  w.step();
  ObjectHandle first = hospital->patient;
  toHospital();  // t = 0
  park(*ambObj, {0, 0, 0});
  // With the 3 steps inside toHospital this makes 60, one second between the entries. Each entry
  // starts its own two-second delay: 125 steps after the start the first call has come, and 60
  // steps later the second.
  w.step(57);
  toHospital();  // t = 1
  EXPECT_FLOAT_EQ(cash(), 0.0f);
  w.step(62);  // t = 2: the first call
  EXPECT_FALSE(first);
  ObjectHandle second = hospital->patient;
  ASSERT_TRUE(second);
  w.step(60);  // t = 3: the second call
  EXPECT_FALSE(second);
  EXPECT_TRUE(hospital->patient);
  EXPECT_EQ(w.scene().findAllNamed("Patient").size(), 1u);
  EXPECT_FLOAT_EQ(cash(), 0.0f);
}

TEST_F(AmbulanceTest, GettingBackInReplacesEvenAPatientAboard) {
  street();
  Object& p = fetch();
  ObjectHandle aboard = p.handle();
  // The hospital destroys its current patient even while it rides in the car. The ambulance is
  // then empty, so the drive that follows earns nothing.
  ambObj->sendMessage("StartMission");
  w.step();
  EXPECT_FALSE(aboard);
  ObjectHandle next = hospital->patient;
  ASSERT_TRUE(next);
  toHospital();
  EXPECT_FLOAT_EQ(cash(), 0.0f);
  w.step(125);
  EXPECT_FALSE(next) << "the drive-in called the next patient";
  EXPECT_TRUE(hospital->patient);
}

TEST_F(AmbulanceTest, ArrowTallPointerAndMarkerShowThePatientThenTheHospital) {
  street();
  Object& arrow = w.object("Arrow", ambObj);
  arrow.transform().setLocalPosition({0, 2.5f, 0});
  Object& tall = w.object("Tall");
  tall.add<MeshRenderer>();
  arrow.add<MeshRenderer>();
  arrow.add<PatientArrowPointer>()->ppointerTall = tall.handle();
  Object& marker = w.object("Marker");
  marker.add<SpriteRenderer>();
  marker.add<PatientTraker>();
  w.wake(tall);
  w.wake(arrow);
  w.wake(marker);
  w.step();
  EXPECT_FALSE(arrow.get<MeshRenderer>()->visible);
  EXPECT_FALSE(tall.get<MeshRenderer>()->visible);
  EXPECT_FALSE(marker.get<SpriteRenderer>()->visible);

  auto pointsAt = [&](glm::vec3 target) {
    glm::vec3 want = glm::normalize(target - arrow.transform().position());
    // A dot product above 0.999 allows an error of about 2.5 degrees.
    return glm::dot(arrow.transform().forward(), want) > 0.999f;
  };
  ambObj->sendMessage("StartMission");
  w.step();
  Object& p = *waiting();
  EXPECT_TRUE(pointsAt(p.transform().position()));
  EXPECT_LT(glm::distance(tall.transform().position(), p.transform().position()), 1e-3f);
  EXPECT_LT(glm::distance(marker.transform().position(), p.transform().position()), 1e-3f);

  while (p.activeSelf()) w.step();
  // One more frame, so that the pointers have updated since the patient boarded, whichever of them
  // ran first.
  w.step();
  glm::vec3 h = hospitalObj->transform().position();
  EXPECT_TRUE(arrow.get<MeshRenderer>()->visible);
  EXPECT_TRUE(pointsAt(h));
  EXPECT_LT(glm::distance(tall.transform().position(), h), 1e-3f);
  EXPECT_TRUE(marker.get<SpriteRenderer>()->visible) << "the marker stays on the car";
  // The patient is inactive but still a child of the car, so its position moves with the car and
  // the marker can go on following it.
  EXPECT_LT(glm::distance(marker.transform().position(), p.transform().position()), 1e-3f);

  toHospital();
  EXPECT_TRUE(pointsAt(p.transform().position())) << "set down: the pointers show them until the next call";
  EXPECT_LT(glm::distance(tall.transform().position(), p.transform().position()), 1e-3f);
}

TEST_F(AmbulanceTest, GameOverScreenStopsTheGameAndRestartsOrLeaves) {
  ground();
  Object& screen = w.object("GameOver");
  screen.add<AmbGameOverCanvas>();
  screen.setActive(false);
  // Waking the inactive screen must not stop the game; time stops once the screen is activated.
  w.wake(screen);
  w.step();
  EXPECT_FLOAT_EQ(w.engine().timeScale(), 1.0f);
  screen.setActive(true);
  w.step();
  EXPECT_FLOAT_EQ(w.engine().timeScale(), 0.0f);

  screen.get<AmbGameOverCanvas>()->Restart();
  // The scene change takes effect in the step, not inside Restart. The content loader builds an
  // empty scene under the requested name, so the old screen is gone and the second half needs a
  // new one.
  w.step();
  EXPECT_EQ(content.built.back(), "Test");
  EXPECT_EQ(w.scene().name(), "Test");
  EXPECT_FLOAT_EQ(w.engine().timeScale(), 1.0f);

  Object& again = w.object("GameOver");
  again.add<AmbGameOverCanvas>();
  w.wake(again);
  w.step();
  EXPECT_FLOAT_EQ(w.engine().timeScale(), 0.0f);
  again.get<AmbGameOverCanvas>()->ExitGame();
  w.step();
  EXPECT_EQ(w.scene().name(), "Main");
  // Unlike Restart, which sets time running again, leaving for Main keeps the scale at zero.
  EXPECT_FLOAT_EQ(w.engine().timeScale(), 0.0f) << "the city starts stopped";
}

}  // namespace
}  // namespace hc::test
