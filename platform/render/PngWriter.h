#pragma once
// Writes an RGB PNG row by row, so pictures far larger than memory (a 10 times supersized screenshot is
// 19200 x 10800) can be streamed out band by band.
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <span>
#include <string>

namespace hc {

class PngWriter {
 public:
  PngWriter() = default;
  ~PngWriter();
  PngWriter(const PngWriter&) = delete;
  PngWriter& operator=(const PngWriter&) = delete;

  // Opens the file (written under a temporary name and moved into place by finish()). `level` is the zlib
  // level: low levels keep huge captures quick.
  bool open(const std::filesystem::path& file, int width, int height, std::string& error, int level = 3);
  // Rows top to bottom, width x 3 bytes each.
  bool writeRow(std::span<const uint8_t> rgb, std::string& error);
  // Ends the file; false if not every row was written or the disk refused.
  bool finish(std::string& error);
  int rowsWritten() const { return rows_; }

 private:
  void abandon();
  std::FILE* file_ = nullptr;
  void* png_ = nullptr;
  void* info_ = nullptr;
  std::filesystem::path path_, temp_;
  int width_ = 0, height_ = 0, rows_ = 0;
  std::string failure_;
};

// A whole RGB picture (rows top to bottom) at once.
bool writePng(const std::filesystem::path& file, int width, int height, std::span<const uint8_t> rgb,
              std::string& error);

}  // namespace hc
