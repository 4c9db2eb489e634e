// Getting in and out of cars in the city: the button with no car in reach, the lock after getting in, the
// jobs' cars that end the run in the city, the canvases, key E beside a traffic car, the hint's place.
#include <gtest/gtest.h>

#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>
#include <string>

#include "platform/core/Input.h"
#include "platform/navigation/NavMeshAgent.h"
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

// Key E beside a traffic car asks it for "Action", which it does not have: the car stays, yet the canvases
// go to driving and the flag is set. The button beside the same car takes it over.
TEST_F(EnterExitTest, KeyEBesideATrafficCarSwitchesCanvasesButTakesNothingOver) {
  Object* traffic =
      w.engine().spawn("TrafficCar", {-3, 0, 40}, glm::angleAxis(glm::radians(180.0f), glm::vec3(0, 1, 0)));
  ASSERT_NE(traffic, nullptr);
  traffic->get<NavMeshAgent>()->speed = 0.0f;  // standing at a light
  w.step(2);
  player().transform().setPosition({-1.3f, 0, 40});
  w.step(3);
  ASSERT_TRUE(player().get<MoxEnterExitCamera>()->showGui);
  w.engine().input().pressKey(Key::E);
  w.step();
  w.engine().input().releaseKey(Key::E);
  w.step();
  EXPECT_TRUE(inCar());
  EXPECT_TRUE(shown("GameController/MoxCanvas"));
  EXPECT_TRUE(traffic->activeInHierarchy()) << "no take-over by key";
  EXPECT_TRUE(player().activeInHierarchy()) << "nor a way in";
  find("GameController").get<GameController>()->EnterExitVehicle(false);
  // The take-over: the twin 0.8 higher on the same spot, turned like the traffic car, and still until
  // entered; the traffic car's driver at the twin's get-out point.
  const glm::vec3 at = traffic->transform().position();
  const glm::quat turn = traffic->transform().rotation();
  Object* twin = traffic->get<AIPlayerCar>()->PlayerCar.get();
  ASSERT_NE(twin, nullptr);
  player().get<MoxEnterExitCamera>()->UIGetIn();
  w.step();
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
  w.step(60);
  EXPECT_NEAR(glm::distance(twin->transform().position(), at + glm::vec3(0, AIPlayerCar::kLift, 0)), 0.0f, 1e-3f)
      << "parked until entered";
  EXPECT_FALSE(inCar());
}

// The hint sits at W + W / -1.7, H + H / -1.4, 800 x 100, and only while a car is in reach.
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
