// The stored graphics choices and what they give on a graphics card and on a software renderer.
#include <gtest/gtest.h>

#include "platform/core/Settings.h"
#include "platform/window/GraphicsSettings.h"
#include "tests/support/TestWorld.h"

namespace hc {
namespace {

TEST(GraphicsSettings, AutomaticKeepsThePixelBudgetAndStoredChoicesWin) {
  struct Case {
    int aa, shadows;
    float scale;
    bool software;
    int w, h;
    GraphicsSettings want;
  } cases[] = {
      {0, 0, 0.0f, false, 1280, 720, {true, 2048, 1.0f}},     // a new player on a graphics card
      {0, 0, 0.0f, false, 2340, 1080, {false, 1024, 0.88f}},  // a phone: under 2 million pixels
      {0, 0, 0.0f, true, 1280, 720, {false, 1024, 0.5f}},     // a new player on llvmpipe
      {0, 0, 0.0f, true, 2340, 1080, {false, 1024, 0.3f}},    // llvmpipe on a phone's shape
      {1, 1, 1.0f, true, 1280, 720, {true, 2048, 1.0f}},      // chosen: everything on, whatever the renderer
      {2, 3, 0.75f, false, 1280, 720, {false, 0, 0.75f}},     // chosen: off, no shadows, three quarters
      {0, 2, 0.2f, false, 1280, 720, {true, 1024, 0.5f}},     // a scale below the lowest is held at half
      {7, -1, 3.0f, false, 1280, 720, {true, 2048, 1.0f}},    // values no build wrote: automatic, at most 1
  };
  for (const Case& c : cases) {
    test::TestWorld w;
    Settings& s = w.engine().settings();
    s.setInt(GraphicsSettings::kAntiAliasingKey, c.aa);
    s.setInt(GraphicsSettings::kShadowsKey, c.shadows);
    s.setFloat(GraphicsSettings::kRenderScaleKey, c.scale);
    const GraphicsSettings g = GraphicsSettings::read(s, c.software, c.w, c.h);
    EXPECT_EQ(g.antiAliasing, c.want.antiAliasing) << c.aa << " " << c.software;
    EXPECT_EQ(g.shadowMapSize, c.want.shadowMapSize) << c.shadows << " " << c.software;
    EXPECT_FLOAT_EQ(g.renderScale, c.want.renderScale) << c.scale << " " << c.software;
    const double pixels = double(c.w) * c.h * g.renderScale * g.renderScale;
    if (c.scale == 0.0f)
      EXPECT_LE(pixels, c.software ? GraphicsSettings::kSoftwarePixelBudget : GraphicsSettings::kPixelBudget);
  }
}

TEST(GraphicsSettings, SoftwareRenderersAreKnownByName) {
  EXPECT_TRUE(GraphicsSettings::isSoftwareRenderer("llvmpipe (LLVM 15.0.6, 256 bits)"));
  EXPECT_TRUE(GraphicsSettings::isSoftwareRenderer("softpipe"));
  EXPECT_FALSE(GraphicsSettings::isSoftwareRenderer("AMD Radeon RX 6600 (radeonsi, navi23, LLVM 15.0.6)"));
  EXPECT_FALSE(GraphicsSettings::isSoftwareRenderer("Mesa Intel(R) UHD Graphics 620 (KBL GT2)"));
}

}  // namespace
}  // namespace hc
