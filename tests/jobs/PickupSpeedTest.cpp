// Both job cars judge a pick-up by the speed they came in at: faster than 5 units/s brings up the game-over
// screen, and the fare boards all the same.
#include <functional>
#include <string>

#include "tests/jobs/JobsFixture.h"

namespace hc::test {
namespace {

// One job car on its street, as the table below drives it.
struct JobCarRig {
  Object* car;
  Object* over;
  Component* job;
  std::function<Object*()> callFare;  // the fare waiting, called now
  std::function<Object*()> aboard;    // the fare the car picked up last
};

class PickupSpeedTest : public JobsTest, public ::testing::WithParamInterface<const char*> {
 protected:
  JobCarRig rig() {
    if (std::string(GetParam()) == "Taxi") {
      TaxiStreet t = taxiStreet();
      return {t.car, t.over, t.taxi,
              [this, t] {
                t.dest->setActive(false);
                t.tm->GeneratePassangers();
                w.step();
                return t.tm->passanger.get();
              },
              [t] { return t.taxi->passanger.get(); }};
    }
    AmbulanceStreet a = ambulanceStreet();
    return {a.car, a.over, a.amb,
            [this, a] {
              a.hospital->GeneratePatients();
              w.step();
              return a.hospital->patient.get();
            },
            [a] { return a.amb->patient.get(); }};
  }
};

TEST_P(PickupSpeedTest, FasterThanFiveBringsTheGameOverScreenButTheFareStillBoards) {
  JobCarRig r = rig();
  struct Case {
    float speed;      // before the step
    float atContact;  // when the contact is delivered
    bool gameOver;
  };
  // The speed the car came in at counts: a fare's body stops the car in the step that reports the hit.
  for (Case c : {Case{5.0f, 5.0f, false}, Case{5.05f, 5.05f, true}, Case{12.0f, 12.0f, true}, Case{8.0f, 1.0f, true},
                 Case{0.0f, 5.05f, true}}) {
    SCOPED_TRACE(c.speed);
    r.over->setActive(false);
    Object* p = r.callFare();
    ASSERT_NE(p, nullptr);
    drive(*r.car, {0, 0, c.speed});
    w.step();
    drive(*r.car, {0, 0, c.atContact});
    r.job->onCollisionEnter(touchFrom(*p));
    EXPECT_EQ(r.over->activeSelf(), c.gameOver);
    EXPECT_FALSE(p->activeSelf());
    EXPECT_EQ(p->transform().parent(), r.car);
    EXPECT_EQ(r.aboard(), p);
    park(*r.car, {0, 0, 0});
    w.step();
  }
}

INSTANTIATE_TEST_SUITE_P(BothCars, PickupSpeedTest, ::testing::Values("Taxi", "Ambulance"),
                         [](const auto& info) { return std::string(info.param); });

}  // namespace
}  // namespace hc::test
