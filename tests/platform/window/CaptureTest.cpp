// Screenshots drawn in tiles: a supersized capture is the screen's picture at a larger size, with no seams
// where its tiles meet, and it is streamed out band by band instead of being held whole.
#include <malloc.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <fstream>

#include "platform/core/Object.h"
#include "platform/core/Scene.h"
#include "platform/ui/Widgets.h"
#include "tests/platform/window/WindowTestSupport.h"

namespace hc::test {
namespace {

int channelDiff(const uint8_t* a, const uint8_t* b) {
  return std::abs(a[0] - b[0]) + std::abs(a[1] - b[1]) + std::abs(a[2] - b[2]);
}

class CaptureTest : public WindowTest {
 protected:
  // The city without its canvases: what is compared here is the world the tiles draw.
  void loadCityWithoutCanvases() {
    ASSERT_TRUE(load("Main"));
    for (const auto& o : world.scene().objects())
      if (o)
        for (Canvas* c : o->getAll<Canvas>()) c->setShown(false);
    frames(1);
  }
  Picture shoot(const std::string& name, int supersize) {
    std::string error;
    EXPECT_TRUE(window->screenshots().capture(file(name), supersize, error)) << error;
    return readPng(file(name));
  }
};

TEST_F(CaptureTest, SupersizedTilesMeetWithoutSeamsAndScaleDownToTheScreen) {
  loadCityWithoutCanvases();
  Picture one = shoot("one.png", 1);
  window->screenshots().setTileSize(2 * kWidth, 2 * kHeight);
  Picture whole = shoot("whole.png", 2);
  ASSERT_EQ(window->screenshots().lastTileCount(), 1);
  // Odd tile sizes put seams across every kind of surface and through the sky.
  window->screenshots().setTileSize(173, 97);
  Picture tiled = shoot("tiled.png", 2);
  EXPECT_EQ(window->screenshots().lastTileCount(), 12 * 12);
  ASSERT_EQ(tiled.width, 2 * kWidth);
  ASSERT_EQ(tiled.height, 2 * kHeight);
  ASSERT_EQ(whole.width, tiled.width);
  ASSERT_EQ(whole.height, tiled.height);

  // The tiled picture is the one drawn whole, give or take a rounding at a triangle's edge.
  size_t differing = 0;
  for (int y = 0; y < tiled.height; ++y)
    for (int x = 0; x < tiled.width; ++x)
      if (channelDiff(tiled.at(x, y), whole.at(x, y)) > 24) ++differing;
  EXPECT_LT(differing, size_t(tiled.width) * tiled.height / 500) << differing << " pixels differ";

  // Averaged down 2 x 2, it is the screen's own picture: the same view, only finer.
  double total = 0;
  size_t far = 0;
  for (int y = 0; y < kHeight; ++y)
    for (int x = 0; x < kWidth; ++x) {
      uint8_t avg[3];
      for (int c = 0; c < 3; ++c)
        avg[c] = static_cast<uint8_t>((tiled.at(2 * x, 2 * y)[c] + tiled.at(2 * x + 1, 2 * y)[c] +
                                       tiled.at(2 * x, 2 * y + 1)[c] + tiled.at(2 * x + 1, 2 * y + 1)[c] + 2) /
                                      4);
      int d = channelDiff(avg, one.at(x, y));
      total += d;
      if (d > 90) ++far;
    }
  EXPECT_LT(total / (3.0 * kWidth * kHeight), 4.0);
  EXPECT_LT(far, size_t(kWidth) * kHeight / 100);
}

TEST_F(CaptureTest, RefusedCapturesSayWhyAndLeaveNoFile) {
  ASSERT_TRUE(load("Main"));
  struct Case {
    std::filesystem::path file;
    int supersize;
    const char* says;
  };
  std::filesystem::path missing = file("no-such-folder") / "shot.png";
  for (const Case& c : {Case{file("zero.png"), 0, "supersize"}, Case{file("huge.png"), 17, "supersize"},
                        Case{missing, 1, "no-such-folder"}}) {
    SCOPED_TRACE(c.file.string());
    std::string error;
    EXPECT_FALSE(window->screenshots().capture(c.file, c.supersize, error));
    EXPECT_NE(error.find(c.says), std::string::npos) << error;
    EXPECT_FALSE(std::filesystem::exists(c.file));
    EXPECT_FALSE(std::filesystem::exists(c.file.string() + ".part"));
  }
}

long statusKb(const char* field) {
  std::ifstream in("/proc/self/status");
  std::string line;
  while (std::getline(in, line))
    if (line.rfind(field, 0) == 0) return std::stol(line.substr(std::string(field).size()));
  return -1;
}

class BigCaptureTest : public CaptureTest {
 protected:
  glm::ivec2 windowSize() const override { return {1920, 1080}; }
};

// A supersize 4 capture of a 1920 x 1080 screen is 7680 x 4320, about 100 MB as RGB; drawn in bands, the
// process's peak memory grows by a fraction of that (about 30 MB here: a band of rows, one tile read back,
// the tile's framebuffer and the driver's own working memory), where holding the picture would need all of it.
TEST_F(BigCaptureTest, PeakMemoryGrowsFarLessThanThePicture) {
  loadCityWithoutCanvases();
  Picture warm = shoot("warm.png", 1);  // shaders, buffers and the PNG writer, all in use once
  ASSERT_EQ(warm.width, 1920);
  warm = {};
  // Nothing of the warm-up's framebuffers is counted as already there: freed, the driver's deferred
  // deletions done (a drawn frame), and the freed heap handed back.
  window->screenshots().release();
  frames(2);
  malloc_trim(0);
  std::ofstream("/proc/self/clear_refs") << "5";  // the peak starts again from what is in use now
  long before = statusKb("VmRSS:"), peakBefore = statusKb("VmHWM:");
  if (before < 0 || peakBefore > before + 4096) GTEST_SKIP() << "this kernel cannot restart the peak memory count";

  std::string error;
  ASSERT_TRUE(window->screenshots().capture(file("big.png"), 4, error)) << error;
  long grown = statusKb("VmHWM:") - before;
  const long pictureKb = 7680L * 4320 * 3 / 1024;
  std::printf("supersize 4 capture: peak memory grew %ld kB for a picture of %ld kB\n", grown, pictureKb);
  EXPECT_LT(grown, pictureKb / 2) << "peak grew " << grown << " kB for a picture of " << pictureKb << " kB";

  png_image img{};
  img.version = PNG_IMAGE_VERSION;
  ASSERT_TRUE(png_image_begin_read_from_file(&img, file("big.png").c_str()));
  EXPECT_EQ(img.width, 7680u);
  EXPECT_EQ(img.height, 4320u);
  png_image_free(&img);
}

}  // namespace
}  // namespace hc::test
