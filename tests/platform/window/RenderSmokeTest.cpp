// The game drawn for real: the title menu and the city, in a hidden window on the test's display, saved as
// PNG files (kept in the test's folder, pictures/ and pictures-gles/) and checked to hold a picture and the HUD's
// texts.
#include <algorithm>
#include <cmath>

#include "platform/core/Object.h"
#include "platform/core/Scene.h"
#include "platform/core/Screenshot.h"
#include "platform/render/Screen.h"
#include "platform/ui/UiLayout.h"
#include "platform/ui/Widgets.h"
#include "platform/window/SceneBuffer.h"
#include "platform/window/UiLayer.h"
#include "tests/platform/window/WindowTestSupport.h"

namespace hc::test {
namespace {

class RenderSmokeTest : public WindowTest {
 protected:
  std::filesystem::path keep(const std::string& name) {
    // The desktop and the ES run go side by side: each keeps its own pictures.
    auto d = std::filesystem::current_path() / (testOnGles() ? "pictures-gles" : "pictures");
    std::filesystem::create_directories(d);
    return d / name;
  }
  Picture shoot(const std::filesystem::path& f) {
    std::string error;
    EXPECT_TRUE(window->screenshots().capture(f, 1, error)) << error;
    return readPng(f);
  }
};

TEST_F(RenderSmokeTest, TitleAndCityArePictures) {
  for (const char* scene : {"Title", "Main"}) {
    SCOPED_TRACE(scene);
    ASSERT_TRUE(load(scene));
    EXPECT_GT(window->renderer().stats().drawCalls, 0);
    Picture p = shoot(keep(std::string(scene) + ".png"));
    ASSERT_EQ(p.width, kWidth);
    ASSERT_EQ(p.height, kHeight);
    // Not one flat colour: a sky's gradient, a lit world, a menu.
    EXPECT_GT(distinctColours(p), 200u);
    double sum = 0, sq = 0;
    for (uint8_t v : p.rgb) sum += v, sq += double(v) * v;
    double n = static_cast<double>(p.rgb.size()), mean = sum / n;
    EXPECT_GT(std::sqrt(sq / n - mean * mean), 8.0);
  }
}

// The 3D view drawn at half the pixels with anti-aliasing (what a software renderer gets) and stretched
// onto the full-size picture looks like the view drawn at full size.
TEST_F(RenderSmokeTest, AScaledAntiAliasedViewLooksLikeTheFullOne) {
  ASSERT_TRUE(load("Main"));
  auto picture = [&](bool scaled) {
    GLuint fbo = 0, color = 0;
    glGenFramebuffers(1, &fbo);
    glGenRenderbuffers(1, &color);
    glBindRenderbuffer(GL_RENDERBUFFER, color);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, kWidth, kHeight);
    glBindFramebuffer(GL_FRAMEBUFFER, fbo);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, color);
    GLuint depth = 0;
    glGenRenderbuffers(1, &depth);
    glBindRenderbuffer(GL_RENDERBUFFER, depth);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, kWidth, kHeight);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, depth);
    SceneBuffer buffer;
    if (scaled) {
      EXPECT_TRUE(buffer.begin(kWidth / 2, kHeight / 2, 4));
      window->renderer().render(world.scene(), RenderTarget::whole(kWidth / 2, kHeight / 2), 0.0f);
      buffer.finish(kWidth, kHeight, fbo);
    } else {
      window->renderer().render(world.scene(), RenderTarget::whole(kWidth, kHeight), 0.0f);
    }
    std::vector<uint8_t> rgba(static_cast<size_t>(kWidth) * kHeight * 4);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, fbo);
    glReadPixels(0, 0, kWidth, kHeight, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
    buffer.release();
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glDeleteRenderbuffers(1, &color);
    glDeleteRenderbuffers(1, &depth);
    glDeleteFramebuffers(1, &fbo);
    Picture p{kWidth, kHeight, {}};
    for (size_t i = 0; i < rgba.size(); i += 4) p.rgb.insert(p.rgb.end(), {rgba[i], rgba[i + 1], rgba[i + 2]});
    return p;
  };
  const Picture full = picture(false), scaled = picture(true);
  EXPECT_GT(distinctColours(scaled), 200u) << "the scaled view is a picture, not a flat colour";
  double diff = 0;
  for (size_t i = 0; i < full.rgb.size(); ++i) diff += std::abs(int(full.rgb[i]) - int(scaled.rgb[i]));
  EXPECT_LT(diff / static_cast<double>(full.rgb.size()), 12.0) << "the same view, only softer";
}

// A supersized screenshot holds the window still for a while: the game's capture says so on screen before
// and after, and the notice stays out of the picture.
TEST_F(RenderSmokeTest, ASupersizedScreenshotSaysSavingAndSaved) {
  ASSERT_TRUE(load("Main"));
  UiLayer* ui = window->userInterface();
  ASSERT_TRUE(ui);
  std::string error;
  Screenshots* shots = world.engine().service<Screenshots>();
  ASSERT_TRUE(shots);
  ASSERT_TRUE(shots->capture(file("Screen7.png"), 2, error)) << error;
  EXPECT_EQ(ui->notice(), "Saved Screen7.png");
  EXPECT_EQ(readPng(file("Screen7.png")).width, 2 * kWidth);
  EXPECT_FALSE(shots->capture(file("Screen8.png"), 99, error));
  EXPECT_EQ(ui->notice().rfind("Not saved: supersize must be", 0), 0u) << ui->notice();
  EXPECT_FALSE(ui->loadingShown()) << "the loading screen went once the city was live";
}

TEST_F(RenderSmokeTest, CityDrawsItsMeshesAndTheSky) {
  ASSERT_TRUE(load("Main"));
  const RenderStats& s = window->renderer().stats();
  EXPECT_GE(s.cameras, 1);
  EXPECT_GE(s.instances, 1);  // the shapes of the scene, drawn instanced
}

// A resized window is a resized screen: the projections, the layout and the pictures follow it.
TEST_F(RenderSmokeTest, ResizedWindowResizesTheScreenAndItsPictures) {
  ASSERT_TRUE(load("Main"));
  window->resize(640, 360);
  frames(2);
  EXPECT_EQ(Screen::of(world.engine()).width, window->drawableWidth());
  EXPECT_EQ(Screen::of(world.engine()).height, window->drawableHeight());
  Picture p = shoot(file("small.png"));
  EXPECT_EQ(p.width, window->drawableWidth());
  EXPECT_EQ(p.height, window->drawableHeight());
  EXPECT_EQ(p.width, 640);  // no scaling of the desktop on the test's display
  EXPECT_EQ(p.height, 360);
}

// Every text of the shown canvases is drawn where the layout puts it: the picture there differs from the
// same picture with the texts emptied.
TEST_F(RenderSmokeTest, HudTextsAreDrawnWhereTheLayoutPutsThem) {
  if (!window->hasUserInterface()) GTEST_SKIP() << "this build has no user interface layer to draw the HUD";
  for (const char* scene : {"Title", "Main"}) {
    SCOPED_TRACE(scene);
    ASSERT_TRUE(load(scene));
    Picture with = shoot(keep(std::string(scene) + "-hud.png"));
    UiLayout layout;
    layout.build(world.scene(), {float(kWidth), float(kHeight)});
    std::vector<std::pair<Text*, ScreenRect>> texts;
    for (const UiElement& e : layout.elements())
      if (e.kind == UiElement::Kind::Text)
        if (auto* t = static_cast<Text*>(e.component.get()); t && !t->text.empty()) texts.push_back({t, e.rect});
    ASSERT_FALSE(texts.empty()) << "no text is shown";
    std::vector<std::string> saved;
    for (auto& [t, r] : texts) saved.push_back(std::exchange(t->text, std::string()));
    Picture without = shoot(file(std::string(scene) + "-no-text.png"));
    for (size_t i = 0; i < texts.size(); ++i) texts[i].first->text = saved[i];

    for (size_t i = 0; i < texts.size(); ++i) {
      const ScreenRect& r = texts[i].second;
      int x0 = std::clamp(int(r.x), 0, kWidth), x1 = std::clamp(int(r.x + r.w), 0, kWidth);
      int y0 = std::clamp(int(r.y), 0, kHeight), y1 = std::clamp(int(r.y + r.h), 0, kHeight);
      int changed = 0;
      for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) {
          const uint8_t *a = with.at(x, y), *b = without.at(x, y);
          if (std::abs(a[0] - b[0]) + std::abs(a[1] - b[1]) + std::abs(a[2] - b[2]) > 60) ++changed;
        }
      EXPECT_GE(changed, 10) << "\"" << saved[i] << "\" is not drawn in its rectangle (" << r.x << ", " << r.y << ", "
                             << r.w << " x " << r.h << ")";
    }
  }
}

}  // namespace
}  // namespace hc::test
