// The renderer on scenes built in code: what is hidden is not drawn, the sun casts shadows, shapes that
// share a look are drawn together, and cameras draw in order of depth into their own rectangles.
#include <glm/gtc/quaternion.hpp>

#include "platform/core/Object.h"
#include "platform/core/Scene.h"
#include "platform/effects/ParticleSystem.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/RenderSettings.h"
#include "platform/render/SpriteRenderer.h"
#include "tests/platform/window/WindowTestSupport.h"

namespace hc::test {
namespace {

class RendererTest : public WindowTest {
 protected:
  Object& shape(const std::string& name, Shape s, glm::vec3 pos, glm::vec3 size, glm::vec4 color,
                const std::string& texture = "", Object* parent = nullptr) {
    Object& o = world.object(name, parent);
    o.transform().setPosition(pos);
    auto* r = o.add<MeshRenderer>();
    r->shape = s;
    r->size = size;
    r->color = color;
    r->texture = texture;
    world.wake(o);
    return o;
  }
  Camera& camera(const std::string& name, glm::vec3 eye, glm::vec3 target, bool main = true) {
    Object& o = world.object(name);
    if (main) o.setTag("MainCamera");
    o.transform().setPosition(eye);
    o.transform().setRotation(glm::quatLookAtLH(glm::normalize(target - eye), glm::vec3(0, 1, 0)));
    auto* c = o.add<Camera>();
    world.wake(o);
    return *c;
  }
  void sun(glm::vec3 eulerDegrees) {
    Object& o = world.object("Sun");
    o.transform().setEulerAngles(eulerDegrees);
    o.add<Light>();
    world.wake(o);
  }
  Picture shoot(const std::string& name, bool keep = false) {
    frames(1);
    std::filesystem::path f =
        keep ? std::filesystem::current_path() / (testOnGles() ? "pictures-gles" : "pictures") / name : file(name);
    std::filesystem::create_directories(f.parent_path());
    std::string error;
    EXPECT_TRUE(window->screenshots().capture(f, 1, error)) << error;
    return readPng(f);
  }
  // The picture's pixel where a world point is seen by the main camera.
  const uint8_t* seen(const Picture& p, glm::vec3 world) {
    glm::vec3 s = Camera::main(this->world.scene())->worldToScreenPoint(world, {float(p.width), float(p.height)});
    return p.at(std::clamp(int(s.x), 0, p.width - 1), std::clamp(p.height - 1 - int(s.y), 0, p.height - 1));
  }
  static bool reddish(const uint8_t* c) { return c[0] > 120 && c[0] > c[1] + 60 && c[0] > c[2] + 60; }
};

// A street corner with every shape and texture; kept as pictures/street.png to look at.
TEST_F(RendererTest, StreetCornerDrawsEveryShapeBatchedByLook) {
  sun({50, -35, 0});
  camera("Eye", {-3, 9, -42}, {2, 3, 10});
  shape("Grass", Shape::Plane, {0, 0, 0}, {400, 0, 400}, {0.32f, 0.5f, 0.24f, 1}, "grass");
  shape("Road", Shape::Plane, {0, 0.02f, 0}, {12, 0, 300}, {0.25f, 0.26f, 0.28f, 1}, "road");
  shape("Cross road", Shape::Plane, {0, 0.03f, 30}, {300, 0, 12}, {0.25f, 0.26f, 0.28f, 1}, "road");
  shape("Pavement", Shape::Box, {-9, 0.1f, 0}, {5, 0.2f, 300}, {0.62f, 0.62f, 0.6f, 1}, "pavement");
  shape("Water", Shape::Plane, {60, -0.3f, 0}, {80, 0, 400}, {0.12f, 0.32f, 0.45f, 0.9f}, "water");
  int buildings = 0;
  for (int i = 0; i < 8; ++i)
    for (int side : {-1, 1}) {
      float h = 12.0f + 9.0f * ((i * 7 + side * 3 + 20) % 5);
      glm::vec4 c{0.55f + 0.05f * (i % 3), 0.5f + 0.04f * (i % 4), 0.46f, 1};
      shape("Building", Shape::Box, {side * 22.0f, h / 2, -20.0f + i * 16.0f}, {14, h, 12}, c, "windows");
      ++buildings;
    }
  for (int i = 0; i < 6; ++i)
    shape("Lamp", Shape::Cylinder, {-7, 2.5f, -10.0f + 8 * i}, {0.3f, 5, 0.3f}, {0.2f, 0.2f, 0.22f, 1});
  shape("Walker", Shape::Capsule, {-4, 0.9f, 2}, {0.8f, 1.8f, 0.8f}, {0.9f, 0.55f, 0.25f, 1});
  shape("Ball", Shape::Sphere, {-2, 1, -26}, {2, 2, 2}, {0.85f, 0.2f, 0.2f, 1});
  shape("Brick wall", Shape::Box, {-12, 1.5f, -14}, {0.6f, 3, 10}, {0.62f, 0.3f, 0.22f, 1}, "brick");
  Object& marker = world.object("Marker");
  marker.transform().setPosition({-4, 3, 2});
  auto* sprite = marker.add<SpriteRenderer>();
  sprite->sprite = "marker";
  sprite->color = {1.0f, 0.85f, 0.1f, 1};
  world.wake(marker);

  Picture p = shoot("street.png", true);
  const RenderStats& s = window->renderer().stats();
  EXPECT_GT(distinctColours(p), 2000u);
  // The buildings share one batch (same shape, same texture), so a shadow pass and a camera pass cost far
  // fewer draws than there are shapes.
  EXPECT_GE(s.instances, buildings);
  EXPECT_LT(s.drawCalls, s.instances / 2);
  EXPECT_TRUE(reddish(seen(p, {-2, 1, -26}))) << "the ball";
}

TEST_F(RendererTest, HiddenDisabledAndInactiveRenderersAreNotDrawn) {
  camera("Eye", {0, 2, -10}, {0, 2, 0});
  Object& parent = world.object("Parent");
  world.wake(parent);
  Object& box = shape("Box", Shape::Box, {0, 2, 0}, {4, 4, 4}, {0.9f, 0.1f, 0.1f, 1}, "", &parent);
  Object& dot = world.object("Dot");
  dot.transform().setPosition({0, 2, -5});
  auto* sprite = dot.add<SpriteRenderer>();
  sprite->color = {0.9f, 0.1f, 0.1f, 1};
  sprite->visible = false;
  world.wake(dot);
  auto* mesh = box.get<MeshRenderer>();
  ASSERT_TRUE(reddish(seen(shoot("shown.png"), {0, 2, 0})));

  struct Case {
    const char* what;
    std::function<void(bool)> hide;
  };
  const Case cases[] = {
      {"hidden renderer", [&](bool on) { mesh->visible = !on; }},
      {"disabled renderer", [&](bool on) { mesh->setEnabled(!on); }},
      {"inactive parent", [&](bool on) { parent.setActive(!on); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    c.hide(true);
    EXPECT_FALSE(reddish(seen(shoot("hidden.png"), {0, 2, 0})));
    c.hide(false);
    EXPECT_TRUE(reddish(seen(shoot("back.png"), {0, 2, 0})));
  }
  // A sprite is drawn when shown, facing the camera, in front of the box it hides.
  mesh->color = {0.1f, 0.1f, 0.9f, 1};
  EXPECT_FALSE(reddish(seen(shoot("no-sprite.png"), {0, 2, -5})));
  sprite->visible = true;
  EXPECT_TRUE(reddish(seen(shoot("sprite.png"), {0, 2, -5})));
}

TEST_F(RendererTest, ParticlesAreDrawnWhereTheyAreUntilTheirEmitterIsDisabled) {
  camera("Eye", {0, 2, -10}, {0, 2, 0});
  Object& o = world.object("Sparks");
  o.transform().setPosition({0, 2, 0});
  auto* ps = o.add<ParticleSystem>();
  ps->burst = 40;
  ps->speed = 0.0f;
  ps->lifetime = 100.0f;
  ps->startSize = ps->endSize = 1.5f;
  ps->startColor = ps->endColor = {0.9f, 0.02f, 0.02f, 1.0f};
  world.wake(o);
  ASSERT_FALSE(ps->particles().empty());
  EXPECT_TRUE(reddish(seen(shoot("sparks.png"), {0, 2, 0})));
  EXPECT_FALSE(reddish(seen(shoot("sparks.png"), {3, 2, 0})));  // a particle is 1.5 across
  ps->setEnabled(false);
  EXPECT_FALSE(reddish(seen(shoot("no-sparks.png"), {0, 2, 0})));
}

TEST_F(RendererTest, TheSunCastsABoxShadowOnTheGround) {
  sun({90, 0, 0});  // straight down
  camera("Eye", {0, 20, -20}, {0, 0, 0});
  shape("Ground", Shape::Plane, {0, 0, 0}, {100, 0, 100}, {0.7f, 0.7f, 0.7f, 1});
  shape("Roof", Shape::Box, {0, 6, 0}, {6, 0.5f, 6}, {0.7f, 0.7f, 0.7f, 1});
  Picture p = shoot("shadow.png");
  // Under the floating roof (seen past its edge from the camera's side) against open ground nearby.
  const uint8_t* under = seen(p, {0, 0, -2.5f});
  const uint8_t* open = seen(p, {8, 0, -2.5f});
  EXPECT_LT(under[0] + under[1] + under[2] + 60, open[0] + open[1] + open[2]);
}

TEST_F(RendererTest, CamerasDrawByDepthIntoTheirRectangles) {
  Camera& mainCam = camera("Eye", {0, 5, -10}, {0, 0, 0});
  Camera& corner = camera("Map", {0, 50, 0}, {0, 0, 0.01f}, false);
  corner.rect = {0.75f, 0.75f, 0.25f, 0.25f};
  corner.depth = 1;
  corner.drawSky = false;
  corner.backgroundColor = {1, 0, 1, 1};
  auto magenta = [](const uint8_t* c) { return c[0] > 200 && c[1] < 40 && c[2] > 200; };

  Picture p = shoot("corner-on-top.png");
  EXPECT_TRUE(magenta(p.at(kWidth - 10, 10)));  // top right: the corner camera's rectangle
  EXPECT_FALSE(magenta(p.at(10, kHeight - 10)));
  EXPECT_FALSE(magenta(p.at(kWidth - 10, kHeight / 2)));
  EXPECT_EQ(window->renderer().stats().cameras, 2);

  corner.depth = -1;  // drawn first, then covered by the main view
  EXPECT_FALSE(magenta(shoot("corner-below.png").at(kWidth - 10, 10)));
  mainCam.setEnabled(false);  // the corner alone: only its rectangle is drawn into
  EXPECT_TRUE(magenta(shoot("corner-alone.png").at(kWidth - 10, 10)));
}

TEST_F(RendererTest, ARendererThatNamesItsCamerasIsDrawnByThemAloneAndCastsNoShadow) {
  sun({90, 0, 0});  // straight down
  camera("Eye", {0, 6, -12}, {0, 0, 0});
  Camera& map = camera("Map", {0, 60, 0}, {0, 0, 0.01f}, false);
  map.rect = {0.75f, 0.75f, 0.25f, 0.25f};
  map.depth = 1;
  map.orthographic = true;
  map.orthographicSize = 10;
  map.drawSky = false;
  shape("Ground", Shape::Plane, {0, 0, 0}, {100, 0, 100}, {0.7f, 0.7f, 0.7f, 1});
  // A red disc floating over the origin, drawn only by the map camera.
  Object& mark = shape("Mark", Shape::Cylinder, {0, 3, 0}, {6, 0.2f, 6}, {0.9f, 0.1f, 0.1f, 1});
  mark.get<MeshRenderer>()->cameras = {map.handleAs<Camera>()};

  Picture p = shoot("camera-list.png");
  EXPECT_TRUE(reddish(p.at(kWidth - kWidth / 8, kHeight / 8)));  // the map's centre, from above
  EXPECT_FALSE(reddish(seen(p, {0, 3, 0})));                     // the main view sees through it
  // Nor is the ground under it in shadow.
  const uint8_t* under = seen(p, {0, 0, 0});
  const uint8_t* open = seen(p, {6, 0, 0});
  EXPECT_LT(std::abs((under[0] + under[1] + under[2]) - (open[0] + open[1] + open[2])), 30);

  // A camera that is gone no longer draws it.
  world.scene().destroy(map);
  EXPECT_FALSE(reddish(shoot("camera-list-gone.png").at(kWidth - kWidth / 8, kHeight / 8)));
}

// What the view cannot show is left out: beyond the fog's end, or smaller than half a pixel; what it
// can show is drawn, round shapes small on screen with fewer triangles.
TEST_F(RendererTest, TheViewLeavesOutWhatItCannotShowAndDrawsWhatItCan) {
  camera("Eye", {0, 2, -10}, {0, 2, 0});
  shape("Near", Shape::Box, {0, 2, 20}, {4, 4, 4}, {0.9f, 0.1f, 0.1f, 1});
  shape("Beyond the fog", Shape::Box, {0, 2, 700}, {40, 40, 40}, {0.9f, 0.1f, 0.1f, 1});
  shape("A pebble far off", Shape::Sphere, {0, 0.01f, 300}, {0.02f, 0.02f, 0.02f}, {1, 1, 1, 1});
  Picture p = shoot("culled.png");
  EXPECT_TRUE(reddish(seen(p, {0, 2, 20})));
  EXPECT_EQ(window->renderer().stats().culled, 2);

  // A ball drawn large, then far away: the same ball in fewer triangles.
  Object& ball = shape("Ball", Shape::Sphere, {3, 2, 0}, {3, 3, 3}, {0.2f, 0.4f, 0.9f, 1});
  shoot("ball-near.png");
  const int64_t near = window->renderer().stats().triangles;
  ball.transform().setPosition({3, 2, 250});
  shoot("ball-far.png");
  EXPECT_LT(window->renderer().stats().triangles, near - 400);
}

// A small view (a minimap) keeps its picture while what it shows stands still, and is drawn again once
// something in it moves; a whole picture kept by its digest is not drawn again until it changes.
TEST_F(RendererTest, SmallViewsAndStillPicturesAreDrawnAgainOnlyWhenTheyChange) {
  camera("Eye", {0, 5, -10}, {0, 0, 0});
  Camera& map = camera("Map", {0, 50, 0}, {0, 0, 0.01f}, false);
  map.rect = {0.75f, 0.75f, 0.25f, 0.25f};
  map.depth = 1;
  map.orthographic = true;
  map.orthographicSize = 10;
  map.drawSky = false;
  shape("Ground", Shape::Plane, {0, 0, 0}, {100, 0, 100}, {0.7f, 0.7f, 0.7f, 1});
  Object& mark = shape("Mark", Shape::Box, {30, 1, 0}, {5, 1, 5}, {0.9f, 0.1f, 0.1f, 1});
  mark.get<MeshRenderer>()->cameras = {map.handleAs<Camera>()};
  const glm::ivec2 mapCentre{kWidth - kWidth / 8, kHeight / 8};

  frames(2);
  EXPECT_EQ(window->renderer().stats().insetsKept, 1) << "nothing moved: the map's picture stands";
  mark.transform().setPosition({0, 1, 0});
  frames(4);  // a redraw waits its turn: at most twenty a second
  EXPECT_TRUE(reddish(shoot("map-moved.png").at(mapCentre.x, mapCentre.y)));

  RenderTarget whole = RenderTarget::whole(kWidth, kHeight);
  uint64_t kept = 0;
  EXPECT_TRUE(window->renderer().render(world.scene(), whole, 0.0f, &kept));
  EXPECT_FALSE(window->renderer().render(world.scene(), whole, 0.0f, &kept));
  EXPECT_TRUE(window->renderer().stats().kept);
  mark.transform().setPosition({1, 1, 0});
  EXPECT_TRUE(window->renderer().render(world.scene(), whole, 0.0f, &kept));
}

// The console's `stats` line: what the last frame drew, counted.
TEST_F(RendererTest, TheFrameStatisticsCountWhatWasDrawn) {
  sun({50, -35, 0});
  camera("Eye", {0, 5, -10}, {0, 0, 0});
  shape("Ground", Shape::Plane, {0, 0, 0}, {100, 0, 100}, {0.7f, 0.7f, 0.7f, 1});
  shape("Crate", Shape::Box, {0, 1, 0}, {2, 2, 2}, {0.6f, 0.4f, 0.2f, 1});
  frames(2);
  const FrameStats* s = FrameStats::of(world.engine());
  ASSERT_NE(s, nullptr);
  EXPECT_GE(s->drawn.casters, 2);
  EXPECT_GE(s->drawn.triangles, 2 * 12 + 2);
  EXPECT_GT(s->drawn.pixels, 0);
  EXPECT_GT(s->drawn.shadowPixels, 0);
  const std::string line = s->line();
  EXPECT_EQ(line.rfind("draws=", 0), 0u) << line;
  for (const char* word : {" tris=", " casters=", " pixels=", " shadow_pixels=", " cpu_ms=game:"})
    EXPECT_NE(line.find(word), std::string::npos) << line;
}

}  // namespace
}  // namespace hc::test
