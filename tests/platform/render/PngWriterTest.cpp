// Streamed PNG writing: the rows read back as written, and a picture that is not finished never appears.
#include <gtest/gtest.h>
#include <png.h>

#include <filesystem>
#include <vector>

#include "platform/render/PngWriter.h"

namespace hc {
namespace {

namespace fs = std::filesystem;

// The process id keeps test processes that run side by side out of each other's folder. Within one
// process both tests get the same path, so each removes the folder at its end.
fs::path tempDir() {
  fs::path d = fs::temp_directory_path() / ("hc_png_" + std::to_string(::getpid()));
  fs::create_directories(d);
  return d;
}

TEST(PngWriter, RowsReadBackAsWritten) {
  fs::path file = tempDir() / "rows.png";
  const int w = 37, h = 23;
  std::vector<uint8_t> rgb(w * h * 3);
  // A row is 37 * 3 = 111 bytes, so a byte and the one below it differ by 777 mod 256 = 9, plus 1
  // or 2 from i / 97. Neighbouring rows that were swapped or repeated would therefore not compare
  // equal.
  for (size_t i = 0; i < rgb.size(); ++i) rgb[i] = static_cast<uint8_t>(i * 7 + i / 97);
  std::string error;
  ASSERT_TRUE(writePng(file, w, h, rgb, error)) << error;
  EXPECT_FALSE(fs::exists(file.string() + ".part"));

  png_image img{};
  img.version = PNG_IMAGE_VERSION;
  ASSERT_TRUE(png_image_begin_read_from_file(&img, file.c_str()));
  EXPECT_EQ(img.width, static_cast<unsigned>(w));
  EXPECT_EQ(img.height, static_cast<unsigned>(h));
  // Set before PNG_IMAGE_SIZE, which depends on the format: RGB gives 37 * 23 * 3 = 2553 bytes,
  // the size of rgb.
  img.format = PNG_FORMAT_RGB;
  std::vector<uint8_t> back(PNG_IMAGE_SIZE(img));
  ASSERT_TRUE(png_image_finish_read(&img, nullptr, back.data(), 0, nullptr));
  EXPECT_EQ(back, rgb);
  fs::remove_all(file.parent_path());
}

TEST(PngWriter, FailuresLeaveNoFileAndSayWhy) {
  fs::path dir = tempDir();
  std::string error;
  // One writer serves all three opens, so a refused open must leave it fit for the next.
  PngWriter w;
  EXPECT_FALSE(w.open(dir / "missing-folder" / "a.png", 4, 4, error));
  EXPECT_NE(error.find("cannot write"), std::string::npos) << error;

  EXPECT_FALSE(w.open(dir / "empty.png", 0, 10, error));
  EXPECT_NE(error.find("0 x 10"), std::string::npos) << error;

  ASSERT_TRUE(w.open(dir / "short.png", 4, 4, error)) << error;
  std::vector<uint8_t> row(4 * 3, 200);
  ASSERT_TRUE(w.writeRow(row, error));
  EXPECT_FALSE(w.writeRow(std::span<const uint8_t>(row).first(5), error)) << "a short row";
  EXPECT_FALSE(w.finish(error)) << "three rows are missing";
  EXPECT_FALSE(fs::exists(dir / "short.png"));
  EXPECT_FALSE(fs::exists(dir / "short.png.part"));
  fs::remove_all(dir);
}

}  // namespace
}  // namespace hc
