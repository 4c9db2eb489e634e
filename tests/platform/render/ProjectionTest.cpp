// Camera projections checked against cases worked out by hand on a 1920 x 1080 screen (aspect 16:9, so a
// 90 degree vertical view spans 16/9 units of x per unit of distance on each side).
#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include "platform/render/Camera.h"
#include "platform/render/Screen.h"
#include "tests/support/TestWorld.h"

namespace hc {
namespace {

constexpr glm::vec2 kScreen{1920.0f, 1080.0f};
constexpr float kHalfWidth = 16.0f / 9.0f;  // tan(45 deg) x aspect

void expectNear(glm::vec3 got, glm::vec3 want, const char* what) {
  EXPECT_NEAR(got.x, want.x, 1e-3f) << what;
  EXPECT_NEAR(got.y, want.y, 1e-3f) << what;
  EXPECT_NEAR(got.z, want.z, 1e-3f) << what;
}

struct Case {
  const char* what;
  glm::vec3 camPos, camEuler;
  glm::vec4 rect;
  bool ortho;
  glm::vec3 world;
  glm::vec3 screen;    // expected screen point
  glm::vec3 viewport;  // expected viewport point
};

TEST(CameraProjection, HandComputedCases) {
  const Case cases[] = {
      {"straight ahead lands in the middle",
       {0, 0, 0},
       {0, 0, 0},
       {0, 0, 1, 1},
       false,
       {0, 0, 10},
       {960, 540, 10},
       {0.5f, 0.5f, 10}},
      {"+x is on the right, +y at the top",
       {0, 0, 0},
       {0, 0, 0},
       {0, 0, 1, 1},
       false,
       {10, 10, 10},
       {960 + 960 * (10 / (10 * kHalfWidth)), 1080, 10},
       {0.5f + 0.5f / kHalfWidth, 1.0f, 10}},
      {"-x on the left, below the middle",
       {0, 0, 0},
       {0, 0, 0},
       {0, 0, 1, 1},
       false,
       {-5, -2.5f, 10},
       {960 - 960 * (5 / (10 * kHalfWidth)), 540 - 540 * 0.25f, 10},
       {0.5f - 0.25f / kHalfWidth, 0.375f, 10}},
      {"behind the camera has negative depth",
       {0, 0, 0},
       {0, 0, 0},
       {0, 0, 1, 1},
       false,
       {0, 0, -5},
       {960, 540, -5},
       {0.5f, 0.5f, -5}},
      {"turned right 90: -z is on its right",
       {0, 0, 0},
       {0, 90, 0},
       {0, 0, 1, 1},
       false,
       {10, 0, -10},
       {960 + 960 / kHalfWidth, 540, 10},
       {0.5f + 0.5f / kHalfWidth, 0.5f, 10}},
      {"moved camera looking down at the ground",
       {3, 10, 4},
       {90, 0, 0},
       {0, 0, 1, 1},
       false,
       {3, 0, 4},
       {960, 540, 10},
       {0.5f, 0.5f, 10}},
      {"looking down: +z is up the picture",
       {0, 10, 0},
       {90, 0, 0},
       {0, 0, 1, 1},
       false,
       {0, 0, 5},
       {960, 810, 10},
       {0.5f, 0.75f, 10}},
      {"corner camera: its middle is the corner's middle",
       {0, 0, 0},
       {0, 0, 0},
       {0.75f, 0.75f, 0.25f, 0.25f},
       false,
       {0, 0, 10},
       {1680, 945, 10},
       {0.5f, 0.5f, 10}},
      {"orthographic top view: size 5 is half the height",
       {0, 50, 0},
       {90, 0, 0},
       {0, 0, 1, 1},
       true,
       {5 * kHalfWidth / 2, 0, 5},
       {1440, 1080, 50},
       {0.75f, 1.0f, 50}},
  };
  test::TestWorld w;
  for (const Case& c : cases) {
    Object& o = w.object("Cam");
    o.transform().setPosition(c.camPos);
    o.transform().setEulerAngles(c.camEuler);
    Camera* cam = o.add<Camera>();
    cam->fieldOfView = 90.0f;
    cam->rect = c.rect;
    cam->orthographic = c.ortho;
    w.wake(o);
    expectNear(cam->worldToScreenPoint(c.world, kScreen), c.screen, c.what);
    expectNear(cam->worldToViewportPoint(c.world, kScreen), c.viewport, c.what);
    // Headless, the notional screen is 1920 x 1080.
    expectNear(cam->worldToScreenPoint(c.world), c.screen, c.what);
    w.scene().destroy(o);
    w.step();
  }
}

TEST(CameraProjection, ScreenPointToRayGoesBackThroughThePoint) {
  test::TestWorld w;
  Object& o = w.object("Cam");
  o.transform().setPosition({1, 2, 3});
  o.transform().setEulerAngles({20, 30, 0});
  Camera* cam = o.add<Camera>();
  w.wake(o);
  glm::vec3 world{4, -1, 20};
  glm::vec3 sp = cam->worldToScreenPoint(world, kScreen);
  Ray r = cam->screenPointToRay({sp.x, sp.y}, kScreen);
  glm::vec3 toPoint = glm::normalize(world - r.origin);
  EXPECT_GT(glm::dot(toPoint, r.direction), 0.99999f);
}

// A capture tile's projection: the tile [960, 1440] x [540, 810] of a 1920 x 1080 view, a quarter of its
// width and height. A point the whole view puts at normalised (0.25, 0.25) is the tile's middle, (0.5, 0.5)
// its top-right corner, and the view's bottom-left corner (-1, -1) is two tiles beyond the tile's own
// (-5, -5); the same holds before the division by w, and depth is untouched.
TEST(CameraProjection, TileProjectionMapsTheTileOntoTheWholeView) {
  const glm::mat4 projection = glm::mat4(1.0f);  // the whole view's clip space is its normalised space here
  const glm::vec4 whole{0, 0, 1920, 1080}, tile{960, 540, 480, 270};
  const glm::mat4 sub = subRectProjection(projection, whole, tile);
  struct Pt {
    glm::vec4 clip, want;
  };
  for (const Pt& p : {Pt{{0.25f, 0.25f, 0.3f, 1}, {0, 0, 0.3f, 1}}, Pt{{0.5f, 0.5f, -0.2f, 1}, {1, 1, -0.2f, 1}},
                      Pt{{-1, -1, 0, 1}, {-5, -5, 0, 1}}, Pt{{1, 1, 0.5f, 2}, {2, 2, 0.5f, 2}}}) {
    glm::vec4 got = sub * p.clip;
    for (int i = 0; i < 4; ++i) EXPECT_NEAR(got[i], p.want[i], 1e-5f) << "component " << i;
  }
  // The whole rectangle as its own tile changes nothing.
  const glm::mat4 same = subRectProjection(projection, whole, whole);
  for (int c = 0; c < 4; ++c)
    for (int r = 0; r < 4; ++r) EXPECT_NEAR(same[c][r], projection[c][r], 1e-6f);
}

TEST(CameraProjection, ScreenFollowsTheWindowSize) {
  test::TestWorld w;
  Screen::of(w.engine()).width = 1280;
  Screen::of(w.engine()).height = 720;
  Object& o = w.object("Cam");
  Camera* cam = o.add<Camera>();
  w.wake(o);
  expectNear(cam->worldToScreenPoint({0, 0, 10}), {640, 360, 10}, "middle of a 1280 x 720 window");
}

TEST(MainCamera, IsTheFirstEnabledCameraOnAnActiveObjectTaggedMainCamera) {
  test::TestWorld w;
  EXPECT_EQ(Camera::main(w.scene()), nullptr);

  Object& untagged = w.object("Other");
  untagged.add<Camera>();
  w.wake(untagged);
  Object& off = w.object("Off");
  off.setTag("MainCamera");
  off.add<Camera>()->setEnabled(false);
  w.wake(off);
  Object& asleep = w.object("Inactive");
  asleep.setTag("MainCamera");
  asleep.add<Camera>();
  asleep.setActive(false);
  w.wake(asleep);
  EXPECT_EQ(Camera::main(w.scene()), nullptr) << "untagged, disabled and inactive cameras are not main";

  Object& on = w.object("Main Camera");
  on.setTag("MainCamera");
  Camera* cam = on.add<Camera>();
  w.wake(on);
  EXPECT_EQ(Camera::main(w.scene()), cam);
  off.get<Camera>()->setEnabled(true);
  EXPECT_EQ(Camera::main(w.scene()), off.get<Camera>()) << "the first in scene order wins";
}

}  // namespace
}  // namespace hc
