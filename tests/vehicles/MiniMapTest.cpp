// The minimap camera, the marks on it, life bars that hide off screen, and spinning props.
#include <gtest/gtest.h>

#include <glm/gtx/norm.hpp>

#include "platform/render/Camera.h"
#include "platform/render/MeshRenderer.h"
#include "tests/support/TestWorld.h"
#include "vehicles/CheckingRendering.h"
#include "vehicles/MiniMap.h"
#include "vehicles/ObjectRotation.h"
#include "vehicles/UIWaypoint.h"

namespace hc {
namespace {

// The city's arrangement: the player on foot, the car camera rig switched off, a top-down minimap camera
// high above and the main camera.
class Map : public ::testing::Test {
 protected:
  Map() {
    player = &w.object("Player");
    player->setTag("Player");
    player->transform().setPosition({3, 0, 4});
    w.wake(*player);
    rig = &w.object("MoxMainCamera");
    rig->transform().setPosition({50, 2, 60});
    rig->setActive(false);
    w.wake(*rig);
    map = &w.object("MiniMapCamera");
    map->transform().setPosition({0, 150, 0});
    map->transform().setEulerAngles({90, 0, 0});
    mapCam = map->add<Camera>();
    mapCam->orthographic = true;
    mapCam->orthographicSize = 50;
    mapCam->rect = {0.0f, 0.0f, 0.5f, 0.5f};
    miniMap = map->add<MiniMap>();
    w.wake(*map);
    Object& eye = w.object("Main Camera");
    eye.setTag("MainCamera");
    mainCam = eye.add<Camera>();
    w.wake(eye);
  }
  glm::vec3 mapAt() { return map->transform().position(); }

  test::TestWorld w;
  Object *player, *rig, *map;
  Camera *mapCam, *mainCam;
  MiniMap* miniMap;
};

TEST_F(Map, FollowsThePlayerOnFootAndTheCarRigWhileDriving) {
  glm::quat turned = map->transform().rotation();
  w.step();
  EXPECT_EQ(mapAt(), glm::vec3(3, 150, 4));
  EXPECT_EQ(miniMap->player.get(), player);
  EXPECT_EQ(miniMap->playerCar.get(), nullptr);

  // Getting in: the player is switched off, the rig on. From the next update the map follows the rig.
  player->setActive(false);
  rig->setActive(true);
  w.step();
  EXPECT_EQ(mapAt(), glm::vec3(50, 150, 60));
  EXPECT_EQ(miniMap->player.get(), nullptr);
  EXPECT_EQ(miniMap->playerCar.get(), rig);
  rig->transform().setPosition({-20, 5, 70});
  w.step();
  EXPECT_EQ(mapAt(), glm::vec3(-20, 150, 70));

  // Getting out switches back; the height and the rotation never change.
  rig->setActive(false);
  player->setActive(true);
  w.step();
  EXPECT_EQ(mapAt(), glm::vec3(3, 150, 4));
  EXPECT_TRUE(map->transform().rotation() == turned);

  // With both (the moment of getting in or out), the player comes first.
  rig->setActive(true);
  player->setActive(true);
  w.step();
  EXPECT_EQ(mapAt(), glm::vec3(3, 150, 4));
  EXPECT_EQ(miniMap->player.get(), player);
  EXPECT_EQ(miniMap->playerCar.get(), rig);
  rig->setActive(false);

  // With neither, the map stays where it is.
  player->setActive(false);
  w.step();
  EXPECT_EQ(mapAt(), glm::vec3(3, 150, 4));
  EXPECT_EQ(miniMap->player.get(), nullptr);
}

TEST_F(Map, AWaypointIsDrawnOnlyByTheMinimapAndKeptOnItsEdge) {
  player->setActive(false);  // the map stays over the origin
  Object& marker = w.object("JobMarker");
  marker.transform().setPosition({10, 0, 20});
  marker.add<UIWaypoint>();
  w.wake(marker);
  w.step();
  Object* icon = w.scene().find("MapIcon");
  ASSERT_NE(icon, nullptr);
  // Over the target, just under the map camera's near plane.
  EXPECT_LT(glm::distance(icon->transform().position(), glm::vec3(10, 150 - 2.8f, 20)), 1e-3f);
  auto* r = icon->get<MeshRenderer>();
  ASSERT_NE(r, nullptr);
  EXPECT_TRUE(r->seenBy(mapCam));
  EXPECT_FALSE(r->seenBy(mainCam));
  EXPECT_FALSE(r->seenBy(nullptr));

  // Far beyond the map's edge the icon waits at the edge, on the way to it (the map's half-height is 50,
  // its half-width 50 x 16/9; the icon keeps 0.65 of its size inside).
  marker.transform().setPosition({500, 0, -300});
  w.step();
  glm::vec3 at = icon->transform().position();
  EXPECT_NEAR(at.x, 50 * 16.0f / 9 - 7 * 0.65f, 1e-3);
  EXPECT_NEAR(at.z, -50 + 7 * 0.65f, 1e-3);

  // Beyond the top edge, a mark that would wait behind the north mark steps aside to the nearer side of it.
  for (float x : {15.0f, -3.0f, 90.0f}) {
    marker.transform().setPosition({x, 0, 400});
    w.step();
    at = icon->transform().position();
    EXPECT_NEAR(at.z, 50 - 7 * 0.65f, 1e-3) << x;
    const float clear = miniMap->northClear * 50 * 16.0f / 9 + 7 * 0.65f;
    const float expected = std::abs(x) < clear ? std::copysign(clear, x) : std::min(x, 50 * 16.0f / 9 - 7 * 0.65f);
    EXPECT_NEAR(at.x, expected, 1e-3) << x;
  }
  marker.transform().setPosition({0, 0, 30});
  w.step();
  EXPECT_NEAR(icon->transform().position().x, 0.0f, 1e-3) << "on the map a mark stays where its place is";

  // Switched off, the mark goes; removed, its icon goes too.
  marker.setActive(false);
  w.step();
  EXPECT_FALSE(icon->activeSelf());
  marker.setActive(true);
  w.step();
  EXPECT_TRUE(icon->activeSelf());
  w.scene().destroy(marker);
  w.step(2);
  EXPECT_EQ(w.scene().find("MapIcon"), nullptr);
}

TEST(CheckingRendering, EdgesOfTheViewAndBehindTheCameraCountAsOffScreen) {
  struct Case {
    glm::vec3 viewport;
    bool on;
  };
  const Case cases[] = {
      {{0.5f, 0.5f, 10}, true}, {{0.001f, 0.999f, 0.01f}, true}, {{0, 0.5f, 10}, false},
      {{1, 0.5f, 10}, false},   {{0.5f, 0, 10}, false},          {{0.5f, 1, 10}, false},
      {{0.5f, 0.5f, 0}, false}, {{0.5f, 0.5f, -4}, false},       {{-0.2f, 0.5f, 10}, false},
  };
  for (const Case& c : cases)
    EXPECT_EQ(CheckingRendering::onScreen(c.viewport), c.on)
        << c.viewport.x << " " << c.viewport.y << " " << c.viewport.z;
}

TEST(CheckingRendering, TheLifeBarShowsOnlyWhileItsOwnerIsInView) {
  test::TestWorld w;
  Object& eye = w.object("Main Camera");
  eye.setTag("MainCamera");
  eye.add<Camera>();
  w.wake(eye);
  Object& bar = w.object("LifeBar");
  w.wake(bar);
  Object& thug = w.object("Thug");
  thug.transform().setPosition({0, 0, 10});
  thug.add<CheckingRendering>()->lifebar1 = bar.handle();
  Object& lone = w.object("NoBar");
  lone.add<CheckingRendering>();
  w.wake(thug);
  w.wake(lone);
  w.step();
  EXPECT_TRUE(bar.activeSelf());
  thug.transform().setPosition({0, 0, -10});  // behind the camera: its projection would land mid-screen
  w.step();
  EXPECT_FALSE(bar.activeSelf());
  thug.transform().setPosition({40, 0, 10});  // far to the right
  w.step();
  EXPECT_FALSE(bar.activeSelf());
  thug.transform().setPosition({1, 1, 10});
  w.step();
  EXPECT_TRUE(bar.activeSelf());
}

TEST(ObjectRotation, AQuarterTurnASecondAboutItsOwnAxisAtAnyFrameRate) {
  for (int fps : {60, 20, 144}) {
    test::TestWorld w;
    Object& cash = w.object("Cash");
    cash.transform().setEulerAngles({0, 0, 90});  // lying on its side: its own up is sideways
    const glm::vec3 up = cash.transform().up();
    cash.add<ObjectRotation>()->y = 90;
    w.wake(cash);
    const glm::vec3 forward = cash.transform().forward();
    for (int i = 0; i < fps; ++i) w.engine().frame(1.0f / static_cast<float>(fps));
    // About its own up axis, which does not move; its forward has turned a quarter of the way round.
    EXPECT_LT(glm::distance(cash.transform().up(), up), 1e-4f) << fps;
    EXPECT_NEAR(glm::dot(cash.transform().forward(), forward), 0.0f, 1e-4f) << fps;
    EXPECT_LT(glm::distance(cash.transform().forward(), glm::cross(forward, up) * -1.0f), 1e-3f) << fps;
  }
}

}  // namespace
}  // namespace hc
