// Getting in and out of cars in the city: the button with no car in reach, the lock after getting in, the
// jobs' cars that end the run in the city, the canvases, key E beside a moving traffic car, the hint's place.
#include <gtest/gtest.h>

#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>
#include <string>

#include "platform/core/Input.h"
#include "platform/navigation/LaneAgent.h"
#include "platform/ui/Widgets.h"
#include "platform/vehicle/CarCameraRig.h"
#include "platform/vehicle/CarController.h"
#include "tests/support/TestWorld.h"
#include "vehicles/AIPlayerCar.h"
#include "vehicles/EnterExitCanvas.h"
#include "vehicles/GameController.h"
#include "vehicles/MoxEnterExitCamera.h"
#include "vehicles/MoxEnterExitCar.h"
#include "vehicles/contract/VehicleStatics.h"

namespace hc {
namespace {

class EnterExitTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(w.load("Main"));
    w.engine().setTimeScale(1.0f);  // past the start overlay
    w.step();
    player_ = find("Player").handle();
  }
  // The player, also while he sits in a car (inactive, under it).
  Object& player() { return *player_.get(); }
  Object& find(const std::string& path) {
    Object* o = w.scene().find(path);
    if (!o)
      for (Object* r : w.scene().roots())
        if (r->name() == path) o = r;
    EXPECT_NE(o, nullptr) << path;
    return *o;
  }
  bool inCar() { return w.engine().statics<GameControllerStatics>().isInCar; }
  bool shown(const std::string& path) { return find(path).get<Canvas>()->shown(); }
  void pressButton() { find("EnterExit").get<EnterExitCanvas>()->EEVehicle(); }
  // Puts the player at a car's get-out point, where the car is in reach, and lets the contacts come.
  void standBy(const std::string& car) { standBy(find(car)); }
  void standBy(Object& car) {
    Object& out = *car.get<MoxEnterExitCar>()->getOutPosition.get();
    player().transform().setPosition(out.transform().position());
    w.step(3);
  }
  test::TestWorld w;
  ObjectHandle player_;
};

TEST_F(EnterExitTest, TheButtonWithNoCarInReachDoesNothing) {
  auto* reach = player().get<MoxEnterExitCamera>();
  EXPECT_FALSE(reach->showGui);
  EXPECT_FALSE(shown("EnterExit"));
  pressButton();
  w.step(3);
  EXPECT_FALSE(inCar());
  EXPECT_TRUE(player().activeInHierarchy());
  EXPECT_FALSE(shown("GameController/MoxCanvas"));
}

// For a second after getting in, neither a way out nor a second way in does anything.
TEST_F(EnterExitTest, OneSecondLockAfterGettingIn) {
  standBy("Saloon1");
  ASSERT_TRUE(player().get<MoxEnterExitCamera>()->showGui);
  pressButton();
  auto* car = find("Saloon1").get<MoxEnterExitCar>();
  ASSERT_TRUE(car->isOpened());
  EXPECT_TRUE(car->isLocked());
  EXPECT_TRUE(inCar());
  EXPECT_TRUE(shown("EnterExit")) << "the same button gets out again";
  w.step(50);
  car->Action();
  pressButton();
  EXPECT_TRUE(inCar());
  EXPECT_TRUE(car->isOpened());
  EXPECT_FALSE(player().activeInHierarchy());
  w.step(15);
  EXPECT_FALSE(car->isLocked());
  pressButton();
  EXPECT_FALSE(inCar());
  EXPECT_FALSE(car->isOpened());
  EXPECT_TRUE(player().activeInHierarchy());
  EXPECT_FALSE(find("Saloon1").get<CarController>()->canControl);
}

// Leaving a car named "Taxi" or "Ambulance" ends the job by loading the city again; any other car stays.
TEST_F(EnterExitTest, LeavingATaxiOrAnAmbulanceReloadsTheCity) {
  struct Case {
    const char* name;
    bool reloads;
  } cases[] = {{"Taxi", true}, {"Ambulance", true}, {"Saloon1", false}, {"taxi", false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SetUp();
    Object& car = find("Saloon1");
    car.setName(c.name);  // the city's own taxi and ambulance stand elsewhere
    standBy(car);
    pressButton();
    w.step(70);
    const uint64_t before = w.engine().scenesLoaded();
    pressButton();
    w.step();
    EXPECT_EQ(w.engine().scenesLoaded() > before, c.reloads);
    EXPECT_EQ(w.scene().name(), "Main");
  }
}

// Without a combat canvas only the driving and on-foot canvases switch; with one, it goes with the
// on-foot controls.
TEST_F(EnterExitTest, CanvasesSwitchWithOrWithoutACombatCanvas) {
  auto* gc = find("GameController").get<GameController>();
  gc->EnterExitVehicle(true);
  EXPECT_TRUE(inCar());
  EXPECT_TRUE(w.engine().input().driving()) << "the touch controls drive";
  EXPECT_TRUE(shown("GameController/MoxCanvas"));
  EXPECT_FALSE(shown("GameController/playerCCanvas"));
  EXPECT_FALSE(shown("HUD"));
  gc->EnterExitVehicle(false);
  EXPECT_FALSE(w.engine().input().driving());
  EXPECT_TRUE(shown("HUD"));
  gc->combatCanvas = {};
  gc->EnterExitVehicle(true);
  EXPECT_TRUE(inCar());
  EXPECT_TRUE(shown("GameController/MoxCanvas"));
  EXPECT_FALSE(shown("GameController/playerCCanvas"));
  EXPECT_TRUE(shown("HUD")) << "no combat canvas: the HUD is left alone";
  gc->EnterExitVehicle(false);
  EXPECT_FALSE(inCar());
  EXPECT_FALSE(shown("GameController/MoxCanvas"));
  EXPECT_TRUE(shown("GameController/playerCCanvas"));
}

// The HUD's cash goes with the on-foot controls, so the dashboard shows the cash while driving: a fare paid
// at the wheel shows at once, and the text is written again only when the cash changes.
TEST_F(EnterExitTest, TheDashboardShowsTheCashWhileDriving) {
  find("GameController").get<GameController>()->EnterExitVehicle(true);
  Text* cash = find("GameController/MoxCanvas/CashText").get<Text>();
  ASSERT_NE(cash, nullptr);
  w.engine().settings().setFloat("TotalCash", 320.0f);
  w.step();
  EXPECT_EQ(cash->text, "Cash: 320");
  cash->text = "unchanged";
  w.step();
  EXPECT_EQ(cash->text, "unchanged");
  w.engine().settings().setFloat("TotalCash", 340.0f);
  w.step();
  EXPECT_EQ(cash->text, "Cash: 340");
  EXPECT_EQ(find("HUD/CashText").get<Text>()->text, "Cash: 340") << "the same line as on foot";
}

// Key E beside a moving traffic car, pressed again and again: the car stops for the player at its door, the
// first press takes it over (as the button does), the next gets in, presses during the lock change nothing
// and one after it gets out. After every press `isInCar` says whether the player is in a car, and the
// driving canvas goes with it.
TEST_F(EnterExitTest, KeyEBesideAMovingTrafficCarTakesItOverOrChangesNothing) {
  Object* traffic =
      w.engine().spawn("TrafficCar", {-3, 0, 40}, glm::angleAxis(glm::radians(180.0f), glm::vec3(0, 1, 0)));
  ASSERT_NE(traffic, nullptr);
  auto* agent = traffic->get<LaneAgent>();
  auto* ai = traffic->get<AIPlayerCar>();
  w.step(90);
  ASSERT_GT(glm::length(agent->velocity()), 2.0f) << "it drives";
  // Beside its left flank, 1.7 from its centre line, as the autopilot brings a player there.
  auto beside = [&] {
    const Transform& t = traffic->transform();
    return t.position() - t.right() * 1.7f;
  };
  player().transform().setPosition(beside());
  w.step(3);
  ASSERT_TRUE(player().get<MoxEnterExitCamera>()->showGui);
  EXPECT_TRUE(ai->heldForPlayer());
  w.step(30);
  const glm::vec3 stood = traffic->transform().position();
  w.step(30);
  EXPECT_LT(glm::distance(traffic->transform().position(), stood), 0.05f) << "it waits for the player at its door";
  const glm::vec3 at = traffic->transform().position();
  const glm::quat turn = traffic->transform().rotation();
  Object* twin = ai->PlayerCar.get();
  ASSERT_NE(twin, nullptr);

  struct Press {
    bool inCar;
    const char* what;
  } presses[] = {{false, "the take-over: the player stays on foot beside the twin"},
                 {true, "in the twin"},
                 {true, "the lock holds"},
                 {true, "the lock holds"},
                 {false, "out again, after the lock"},
                 {true, "and in once more"}};
  for (const Press& p : presses) {
    w.engine().input().pressKey(Key::E);
    w.step();
    w.engine().input().releaseKey(Key::E);
    w.step(20);
    EXPECT_EQ(inCar(), p.inCar) << p.what;
    EXPECT_EQ(player().activeInHierarchy(), !p.inCar) << p.what;
    EXPECT_EQ(shown("GameController/MoxCanvas"), p.inCar) << p.what;
    EXPECT_EQ(w.engine().input().driving(), p.inCar) << p.what;
    if (&p == &presses[0]) {
      // The twin 0.8 higher on the same spot, turned like the traffic car; its driver at its get-out point.
      EXPECT_TRUE(w.scene().findAllNamed("TrafficCar").empty());
      ASSERT_TRUE(twin->activeInHierarchy());
      EXPECT_EQ(twin->transform().parent(), nullptr);
      EXPECT_NEAR(glm::distance(twin->transform().position(), at + glm::vec3(0, AIPlayerCar::kLift, 0)), 0.0f, 1e-3f);
      EXPECT_NEAR(std::abs(glm::dot(twin->transform().rotation(), turn)), 1.0f, 1e-4f);
      auto drivers = w.scene().findAllNamed("TempAI");
      ASSERT_EQ(drivers.size(), 1u);
      Object* out = twin->get<MoxEnterExitCar>()->getOutPosition.get();
      ASSERT_NE(out, nullptr);
      EXPECT_NEAR(glm::distance(drivers[0]->transform().position(), out->transform().position()), 0.0f, 1e-3f);
    }
  }
  EXPECT_EQ(find("MoxMainCamera").get<CarCameraRig>()->playerCar.get(), twin);
}

// A traffic car the player walks away from drives on; one whose door he leaves by getting into another car
// does too.
TEST_F(EnterExitTest, ATrafficCarDrivesOnOnceThePlayerHasGone) {
  Object* traffic =
      w.engine().spawn("TrafficCar", {-3, 0, 40}, glm::angleAxis(glm::radians(180.0f), glm::vec3(0, 1, 0)));
  ASSERT_NE(traffic, nullptr);
  w.step(2);
  player().transform().setPosition(traffic->transform().position() - traffic->transform().right() * 1.7f);
  w.step(3);
  auto* ai = traffic->get<AIPlayerCar>();
  ASSERT_TRUE(ai->heldForPlayer());
  player().transform().setPosition({8, 0, 0});
  w.step(3);
  EXPECT_FALSE(ai->heldForPlayer());
  w.step(60);
  EXPECT_GT(glm::length(traffic->get<LaneAgent>()->velocity()), 1.0f);

  player().transform().setPosition(traffic->transform().position() - traffic->transform().right() * 1.7f);
  w.step(3);
  ASSERT_TRUE(ai->heldForPlayer());
  player().setActive(false);  // as when he gets into a car
  w.step();
  EXPECT_FALSE(ai->heldForPlayer());
}

TEST_F(EnterExitTest, TheHintLabelsRectangle) {
  float r[4];
  MoxEnterExitCamera::hintRect(1920, 1080, r);
  EXPECT_NEAR(r[0], 790.588f, 0.01f);
  EXPECT_NEAR(r[1], 308.571f, 0.01f);
  EXPECT_EQ(r[2], 800.0f);
  EXPECT_EQ(r[3], 100.0f);
  auto hinted = [&] {
    for (const auto& l : w.engine().recordedOverlay().labels)
      if (l.text == MoxEnterExitCamera::kHint) return true;
    return false;
  };
  EXPECT_FALSE(hinted());
  standBy("Saloon1");
  EXPECT_TRUE(hinted());
}

}  // namespace
}  // namespace hc
