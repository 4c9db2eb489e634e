// The prop's renderer bounds, headless.
#include <gtest/gtest.h>

#include "platform/camerakit/CameraProp.h"
#include "tests/support/TestWorld.h"

namespace hc {
namespace {

TEST(CameraProp, ExposesItsRenderersWorldBounds) {
  test::TestWorld w;
  // A box renderer 2 tall, on an object scaled 1.5 in y and standing at y = 10: 3 tall in the world.
  Object& car = w.object("Car");
  car.transform().setPosition({4, 10, 0});
  car.transform().setLocalScale({1, 1.5f, 1});
  auto* body = car.add<MeshRenderer>();
  body->size = {2, 2, 4};
  body->center = {0, 1, 0};
  auto* prop = car.add<CameraProp>();
  w.wake(car);
  ASSERT_TRUE(prop->worldBounds());
  EXPECT_NEAR(prop->height(), 3.0f, 1e-4f);
  EXPECT_NEAR(prop->worldBounds()->min.y, 10.0f, 1e-4f);
  EXPECT_NEAR(prop->worldBounds()->center().x, 4.0f, 1e-4f);

  // Turned on its side, the world bounds follow: the 4-long box now stands 4 tall.
  car.transform().setLocalScale({1, 1, 1});
  car.transform().setEulerAngles({90, 0, 0});
  EXPECT_NEAR(prop->height(), 4.0f, 1e-3f);

  // The designers' choice of renderer wins over the object's own.
  car.transform().setEulerAngles({0, 0, 0});
  Object& roof = w.object("Roof", &car);
  auto* sign = roof.add<MeshRenderer>();
  sign->size = {1, 0.5f, 1};
  w.wake(roof);
  prop->renderer = sign->handleAs<MeshRenderer>();
  EXPECT_NEAR(prop->height(), 0.5f, 1e-3f);
}

TEST(CameraProp, FindsARendererBelowItOrReportsNone) {
  test::TestWorld w;
  Object& player = w.object("Player");
  auto* prop = player.add<CameraProp>();
  w.wake(player);
  EXPECT_FALSE(prop->worldBounds());
  EXPECT_EQ(prop->height(), 0.0f);

  Object& model = w.object("Model", &player);
  model.add<MeshRenderer>()->size = {0.8f, 1.8f, 0.8f};
  w.wake(model);
  EXPECT_NEAR(prop->height(), 1.8f, 1e-4f);

  // Once the model leaves the player, it no longer stands for it.
  model.transform().setParent(nullptr);
  EXPECT_FALSE(prop->worldBounds());
}

}  // namespace
}  // namespace hc
