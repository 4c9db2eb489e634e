#pragma once
// What the window tests share: a game engine with a hidden window on the test's display, and pictures read
// back from the PNG files the captures write.
#include <epoxy/gl.h>
#include <gtest/gtest.h>
#include <png.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "platform/window/GameWindow.h"
#include "tests/support/TestWorld.h"

namespace hc::test {

struct Picture {
  int width = 0, height = 0;
  std::vector<uint8_t> rgb;  // rows top to bottom
  const uint8_t* at(int x, int y) const { return &rgb[(static_cast<size_t>(y) * width + x) * 3]; }
};

inline Picture readPng(const std::filesystem::path& file) {
  Picture p;
  png_image img{};
  img.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&img, file.c_str())) return p;
  img.format = PNG_FORMAT_RGB;
  p.rgb.resize(PNG_IMAGE_SIZE(img));
  if (!png_image_finish_read(&img, nullptr, p.rgb.data(), 0, nullptr)) {
    png_image_free(&img);
    return {};
  }
  p.width = static_cast<int>(img.width);
  p.height = static_cast<int>(img.height);
  return p;
}

inline size_t distinctColours(const Picture& p) {
  std::set<uint32_t> seen;
  for (size_t i = 0; i + 2 < p.rgb.size(); i += 3) seen.insert(p.rgb[i] << 16 | p.rgb[i + 1] << 8 | p.rgb[i + 2]);
  return seen.size();
}

// The drawing tests run once on desktop OpenGL and once on OpenGL ES 3.0 (HC_TEST_GLES=1).
inline bool testOnGles() {
  const char* v = std::getenv("HC_TEST_GLES");
  return v && std::string(v) == "1";
}

inline std::filesystem::path scratchDir(const std::string& name) {
  auto d = std::filesystem::temp_directory_path() / ("hc-window-" + name + "-" + std::to_string(::getpid()));
  std::filesystem::create_directories(d);
  return d;
}

// A game with its window, hidden, at a fixed size; frames are drawn but nobody sees them.
class WindowTest : public ::testing::Test {
 protected:
  static constexpr int kWidth = 960, kHeight = 540;
  virtual glm::ivec2 windowSize() const { return {kWidth, kHeight}; }

  void SetUp() override {
    window = std::make_unique<GameWindow>(world.engine());
    WindowOptions o;
    o.width = windowSize().x;
    o.height = windowSize().y;
    o.vsync = false;
    o.hidden = true;
    o.gles = testOnGles();
    std::string error;
    ASSERT_TRUE(window->open(o, error)) << "no window on this display: " << error;
    ASSERT_EQ(epoxy_is_desktop_gl(), !o.gles) << "the context asked for is the one drawn on";
  }
  void TearDown() override {
    window.reset();
    std::error_code ec;
    if (!dir.empty()) std::filesystem::remove_all(dir, ec);
  }
  bool load(const std::string& scene) {
    if (!world.load(scene)) return false;
    frames(3);
    return true;
  }
  void frames(int n) {
    for (int i = 0; i < n; ++i) window->frame(1.0f / 60.0f);
  }
  std::filesystem::path file(const std::string& name) {
    if (dir.empty()) dir = scratchDir(::testing::UnitTest::GetInstance()->current_test_info()->name());
    return dir / name;
  }

  TestWorld world;
  std::unique_ptr<GameWindow> window;
  std::filesystem::path dir;
};

}  // namespace hc::test
