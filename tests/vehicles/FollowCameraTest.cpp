// The follow camera: its bounded values, its input bindings, fitting itself to a target, easing into place
// and keeping out of walls, and the one instance.
#include <gtest/gtest.h>

#include <glm/gtx/norm.hpp>

#include "platform/camerakit/CameraBumper.h"
#include "platform/camerakit/CameraProp.h"
#include "platform/physics/BoxCollider.h"
#include "platform/render/Camera.h"
#include "platform/render/MeshRenderer.h"
#include "tests/support/TestWorld.h"
#include "vehicles/LimitedInt.h"
#include "vehicles/SmoothCameraAdvanced.h"

namespace hc {
namespace {

constexpr float kFrame = 1.0f / 60.0f;

TEST(LimitedFloat, BoundsAndCurrentFollowTheirOwnRules) {
  // The constructors store what they are given, unclamped.
  LimitedFloat wide(5.0f);
  EXPECT_EQ(wide.Min(), -3.4028235e38f);
  EXPECT_EQ(wide.Max(), 3.4028235e38f);
  LimitedFloat odd(20.0f, 1.0f, 10.0f);
  EXPECT_EQ(odd.Current(), 20.0f);

  // Current clamps: below min gives min, otherwise above max gives max.
  struct Case {
    float set, expected;
  };
  for (Case c : {Case{0.0f, 1.0f}, Case{11.0f, 10.0f}, Case{4.5f, 4.5f}, Case{1.0f, 1.0f}, Case{10.0f, 10.0f}}) {
    LimitedFloat d(3.0f, 1.0f, 10.0f);
    d.Current(c.set);
    EXPECT_EQ(d.Current(), c.expected) << c.set;
  }

  // Max set below Min becomes Min; Min is stored as it is, even above Current, which keeps its value until
  // the next assignment.
  LimitedFloat d(3.0f, 1.0f, 10.0f);
  d.Max(0.5f);
  EXPECT_EQ(d.Max(), 1.0f);
  LimitedFloat e(3.0f, 1.0f, 10.0f);
  e.Min(6.0f);
  EXPECT_EQ(e.Min(), 6.0f);
  EXPECT_EQ(e.Max(), 10.0f);
  EXPECT_EQ(e.Current(), 3.0f);
  e.Current(e.Current());
  EXPECT_EQ(e.Current(), 6.0f);
  // A minimum set above the maximum: below min gives min, otherwise above max gives max, in that order.
  for (Case c : {Case{11.0f, 12.0f}, Case{5.0f, 12.0f}, Case{20.0f, 10.0f}, Case{12.0f, 10.0f}}) {
    LimitedFloat m(3.0f, 1.0f, 10.0f);
    m.Min(12.0f);
    m.Current(c.set);
    EXPECT_EQ(m.Current(), c.expected) << "min 12 above max 10, set " << c.set;
  }

  // a + v and a - v give clamped copies; a stays as it was.
  LimitedFloat a(3.0f, 1.0f, 10.0f);
  LimitedFloat up = a + 9.0f, down = a - 1.5f;
  EXPECT_EQ(up.Current(), 10.0f);
  EXPECT_EQ(down.Current(), 1.5f);
  EXPECT_EQ(down.Min(), 1.0f);
  EXPECT_EQ(down.Max(), 10.0f);
  EXPECT_EQ(a.Current(), 3.0f);
}

TEST(LimitedFloat, IntegerTwinHasTheIntegerRange) {
  LimitedInt i(7);
  EXPECT_EQ(i.Min(), -2147483647 - 1);
  EXPECT_EQ(i.Max(), 2147483647);
  LimitedInt b(5, 0, 8);
  EXPECT_EQ((b + 10).Current(), 8);
  EXPECT_EQ((b - 10).Current(), 0);
  b.Max(-3);
  EXPECT_EQ(b.Max(), 0);
}

// A follow camera in a small world. The camera object carries a Camera tagged "MainCamera", a bumper and
// the follow camera with the five default bindings.
class FollowCamera : public ::testing::Test {
 protected:
  FollowCamera() {
    Object& c = w.object("Main Camera");
    c.setTag("MainCamera");
    c.add<Camera>();
    bumper = c.add<CameraBumper>();
    cam = c.add<SmoothCameraAdvanced>();
    cam->controls = SmoothCameraAdvanced::defaultControls();
    cam->bumper = bumper->handleAs<CameraBumper>();
    w.wake(c);
    camObject = &c;
  }
  Object& target(const char* name, glm::vec3 at, float tall = 0.0f) {
    Object& t = w.object(name);
    t.transform().setPosition(at);
    if (tall > 0.0f) {
      auto* r = t.add<MeshRenderer>();
      r->size = {1.0f, tall, 1.0f};
      r->center = {0.0f, tall / 2, 0.0f};
      t.add<CameraProp>();
    }
    w.wake(t);
    return t;
  }
  Input& input() { return w.engine().input(); }

  test::TestWorld w;
  Object* camObject = nullptr;
  CameraBumper* bumper = nullptr;
  SmoothCameraAdvanced* cam = nullptr;
};

TEST_F(FollowCamera, ScrollWheelZoomsDistanceHeightAndLookHeightTogether) {
  cam->distance.current = 5.0f;
  cam->height.current = 3.0f;
  cam->panY.current = 1.0f;
  // Forward by a: distance -200 a dt, height -100 a dt, panY -50 a dt.
  const float a = 0.3f;
  input().addAxis("Mouse ScrollWheel", a);
  w.step();
  EXPECT_NEAR(cam->distance.current, 5.0f - 200 * a * kFrame, 1e-5);
  EXPECT_NEAR(cam->height.current, 3.0f - 100 * a * kFrame, 1e-5);
  EXPECT_NEAR(cam->panY.current, 1.0f - 50 * a * kFrame, 1e-5);
  // The axis lasts one frame.
  w.step();
  EXPECT_NEAR(cam->distance.current, 5.0f - 200 * a * kFrame, 1e-5);

  // A long turn clamps each to its bounds: distance [1, 10], height [1, 5], panY [0, 2].
  input().addAxis("Mouse ScrollWheel", 50.0f);
  w.step();
  EXPECT_EQ(cam->distance.current, 1.0f);
  EXPECT_EQ(cam->height.current, 1.0f);
  EXPECT_EQ(cam->panY.current, 0.0f);
  input().addAxis("Mouse ScrollWheel", -50.0f);
  w.step();
  EXPECT_EQ(cam->distance.current, 10.0f);
  EXPECT_EQ(cam->height.current, 5.0f);
  EXPECT_EQ(cam->panY.current, 2.0f);
}

TEST_F(FollowCamera, ArrowsPanOneUnitASecondUpToTheBounds) {
  input().holdKey(Key::Left, KeySource::Keyboard, true);
  w.step(30);
  EXPECT_NEAR(cam->panX.current, -0.5f, 1e-4);
  w.step(60);
  EXPECT_EQ(cam->panX.current, -1.0f);
  input().holdKey(Key::Left, KeySource::Keyboard, false);
  input().holdKey(Key::Right, KeySource::Keyboard, true);
  w.step(90);
  EXPECT_NEAR(cam->panX.current, 0.5f, 1e-4);
  w.step(60);
  EXPECT_EQ(cam->panX.current, 1.0f);
}

TEST_F(FollowCamera, BindingWithAxisAndKeyUsesTheKeyOnlyWhenTheAxisGivesNothing) {
  cam->controls = {CameraControl(TargetEnum::Distance, Key::Up, MouseCodeEnum::ScrollWheel, 1.0f)};
  input().holdKey(Key::Up, KeySource::Keyboard, true);
  input().addAxis("Mouse ScrollWheel", 0.1f);
  w.step();
  EXPECT_NEAR(cam->distance.current, 3.0f - 100 * 0.1f * kFrame, 1e-5);  // the axis, not the key
  w.step();
  EXPECT_NEAR(cam->distance.current, 3.0f - 100 * 0.1f * kFrame + kFrame, 1e-5);  // the key
  // Pivot and zero-valued bindings change nothing.
  cam->controls = {CameraControl(TargetEnum::Pivot, Key::Up, 1.0f), CameraControl(TargetEnum::Height, Key::Down, 1.0f)};
  w.step(10);
  EXPECT_NEAR(cam->distance.current, 3.0f - 100 * 0.1f * kFrame + kFrame, 1e-5);
  EXPECT_EQ(cam->height.current, 1.0f);
}

TEST_F(FollowCamera, FocusOnFitsTheViewToTheTargetsHeight) {
  struct Case {
    float tall, height, distance;
  };
  for (Case c : {Case{2.0f, 2.5f, 3.0f}, Case{6.0f, 5.0f, 7.0f}}) {
    cam->panX.current = 0.7f;
    cam->panY.current = 1.5f;
    Object& t = target("Prop", {10, 0, 10}, c.tall);
    SmoothCameraAdvanced::FocusOn(w.engine(), &t);
    EXPECT_EQ(SmoothCameraAdvanced::Target(w.engine()), &t);
    EXPECT_NEAR(cam->height.current, c.height, 1e-5) << c.tall;
    EXPECT_NEAR(cam->distance.current, c.distance, 1e-5) << c.tall;
    EXPECT_NEAR(cam->lookAtOffset.y, c.tall, 1e-5);
    EXPECT_EQ(cam->lookAtOffset.x, 0.0f);
    EXPECT_EQ(cam->panX.current, 0.0f);
    EXPECT_EQ(cam->panY.current, 0.0f);
    // The bumper ignores the new target and not the old one; the camera stays a root object.
    EXPECT_TRUE(bumper->ignores(t));
    EXPECT_EQ(camObject->transform().parent(), nullptr);
  }
  Object* first = w.scene().find("Prop");
  EXPECT_FALSE(bumper->ignores(*first));

  // A target without a prop is only aimed at.
  cam->distance.current = 4.0f;
  Object& plain = target("Plain", {0, 0, 0});
  SmoothCameraAdvanced::FocusOn(w.engine(), &plain);
  EXPECT_EQ(cam->distance.current, 4.0f);
  cam->lookAtOffset = {0.3f, 0.1f, 0};
  SmoothCameraAdvanced::ResetPosition(w.engine());
  EXPECT_EQ(cam->lookAtOffset, glm::vec3(0.3f, 0.1f, 0));
}

TEST_F(FollowCamera, EasesBehindTheTargetAndStandsStillOnceThere) {
  Object& t = target("Player", {0, 0, 0});
  t.transform().setEulerAngles({0, 90, 0});  // facing +x: behind is -x
  SmoothCameraAdvanced::Target(w.engine(), &t);
  cam->lookAtOffset = {0, 1.5f, 0};
  w.step();  // in place from the first frame; then moved away, it eases back
  camObject->transform().setPosition({0, 10, 0});
  w.step();
  EXPECT_GT(camObject->transform().position().y, 8.0f);
  w.step(240);
  glm::vec3 wanted = t.transform().transformPoint({0, 1, -3});
  EXPECT_LT(glm::distance(camObject->transform().position(), wanted), 1e-3f);
  // Looking at the look point.
  glm::vec3 look = glm::normalize(glm::vec3(0, 1.5f, 0) - camObject->transform().position());
  EXPECT_GT(glm::dot(camObject->transform().forward(), look), 0.9999f);

  // Exactly at the wanted point, neither position nor rotation changes, whatever the rotation is.
  camObject->transform().setPosition(wanted);
  camObject->transform().setRotation(glm::angleAxis(0.3f, glm::vec3(0, 0, 1)));
  const glm::quat askew = camObject->transform().rotation();
  w.step(5);
  EXPECT_EQ(camObject->transform().position(), wanted);
  EXPECT_TRUE(camObject->transform().rotation() == askew);
  // As soon as the wanted point moves, the camera eases again.
  t.transform().setPosition({0, 0, 0.5f});
  w.step();
  EXPECT_NE(camObject->transform().position(), wanted);
  EXPECT_LT(glm::dot(camObject->transform().rotation(), askew), 0.99999f);
}

TEST_F(FollowCamera, StartsInPlaceEvenWhilePausedAndAgainEachTimeItIsSwitchedOn) {
  w.engine().setTimeScale(0.0f);
  Object& t = target("Player", {20, 0, 40});
  SmoothCameraAdvanced::Target(w.engine(), &t);
  cam->lookAtOffset = {0, 1.5f, 0};
  w.step();
  EXPECT_LT(glm::distance(camObject->transform().position(), glm::vec3(20, 1, 37)), 1e-4f);
  glm::vec3 look = glm::normalize(glm::vec3(20, 1.5f, 40) - camObject->transform().position());
  EXPECT_GT(glm::dot(camObject->transform().forward(), look), 0.9999f);

  // Switched off and on again elsewhere (out of a car beside its door), it starts behind the target again.
  w.engine().setTimeScale(1.0f);
  camObject->setActive(false);
  camObject->transform().setPosition({23, 0.5f, 41});
  t.transform().setPosition({25, 0, 45});
  camObject->setActive(true);
  w.step();
  EXPECT_LT(glm::distance(camObject->transform().position(), glm::vec3(25, 1, 42)), 1e-4f);
}

TEST_F(FollowCamera, InstantAndLinearTypesAndNoTarget) {
  Object& t = target("Player", {5, 0, 5});
  cam->translationType = SmoothCameraAdvanced::MovementType::Instant;
  cam->rotationType = SmoothCameraAdvanced::MovementType::Instant;
  SmoothCameraAdvanced::Target(w.engine(), &t);
  w.step();
  EXPECT_LT(glm::distance(camObject->transform().position(), glm::vec3(5, 1, 2)), 1e-5f);
  // Linear: a fifth of the way per frame at damping 12 (dt x damping = 0.2).
  cam->translationType = SmoothCameraAdvanced::MovementType::LinearInterpolation;
  cam->damping = 12.0f;
  camObject->transform().setPosition({5, 1, 12});
  w.step();
  EXPECT_NEAR(camObject->transform().position().z, 12.0f - 0.2f * 10.0f, 1e-4);
  // Without a target the camera stays where it is.
  SmoothCameraAdvanced::Target(w.engine(), nullptr);
  glm::vec3 at = camObject->transform().position();
  w.step(10);
  EXPECT_EQ(camObject->transform().position(), at);
}

TEST_F(FollowCamera, KeepsOutOfTheWallBehindThePlayer) {
  Object& wall = w.object("Wall");
  wall.transform().setPosition({0, 2, -2});
  wall.add<BoxCollider>()->size = {10, 4, 0.5f};
  w.wake(wall);
  Object& t = target("Player", {0, 0, 0});
  SmoothCameraAdvanced::Target(w.engine(), &t);
  bumper->wallOffset = 0.3f;
  cam->distance.current = 6.0f;
  w.step(240);
  // The wall's near face is at z = -1.75: the camera stays on the player's side of it.
  EXPECT_GT(camObject->transform().position().z, -1.75f);

  // Put behind the wall, the camera is on the player's side from the first frame: it does not ease
  // through the wall.
  camObject->transform().setPosition({0, 3, -8});
  w.step();
  EXPECT_GT(camObject->transform().position().z, -1.75f);
}

TEST_F(FollowCamera, ADeadTargetLeavesTheCameraWhereItWas) {
  Object& t = target("Player", {0, 0, 0});
  SmoothCameraAdvanced::Target(w.engine(), &t);
  w.step(120);
  w.scene().destroy(t);  // at the end of this frame
  w.step();
  glm::vec3 at = camObject->transform().position();
  w.step(30);
  ASSERT_EQ(w.scene().find("Main Camera"), camObject);
  EXPECT_EQ(camObject->transform().position(), at);
}

TEST(FollowCameraInstance, FoundInTheSceneOrMadeOnTheMainCamera) {
  test::TestWorld w;
  EXPECT_EQ(SmoothCameraAdvanced::Instance(w.engine()), nullptr);
  Object& main = w.object("Eye");
  main.setTag("MainCamera");
  main.add<Camera>();
  w.wake(main);
  SmoothCameraAdvanced* made = SmoothCameraAdvanced::Instance(w.engine());
  ASSERT_NE(made, nullptr);
  EXPECT_EQ(&made->object(), &main);
  EXPECT_EQ(SmoothCameraAdvanced::Instance(w.engine()), made);

  // Once it is gone, the next query finds the one placed in the scene.
  Object& placed = w.object("Follow");
  auto* other = placed.add<SmoothCameraAdvanced>();
  w.wake(placed);
  w.scene().destroy(*made);
  w.step();
  EXPECT_EQ(SmoothCameraAdvanced::Instance(w.engine()), other);
  SmoothCameraAdvanced::Damping(w.engine(), 2.0f);
  EXPECT_EQ(other->damping, 2.0f);
}

}  // namespace
}  // namespace hc
