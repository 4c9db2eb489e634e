/*
 * Writes an RGB picture to a PNG file row by row. The calls go open, writeRow once per row from
 * the top, then finish. The data collects in a neighbouring file ending in .part, which finish
 * renames to the real path once it is complete, so a failure before that leaves an older picture
 * there as it was. A libpng failure ends the picture through abandon, which releases libpng's
 * state and deletes the partial file. writePng runs the whole sequence for pixels held in memory.
 */
#include "platform/render/PngWriter.h"

#include <png.h>

#include <csetjmp>
#include <cstring>
#include <system_error>

namespace hc {

namespace {
// libpng reports failures by long-jumping back to the caller; keep its message for ours.
struct ErrorSlot {
  char text[256] = {};
};

// Copies the message, cut to 255 characters if longer, before jumping, so that it can still be
// read afterwards. It must not return, because libpng cannot carry on after an error.
void onPngError(png_structp png, png_const_charp msg) {
  if (auto* slot = static_cast<ErrorSlot*>(png_get_error_ptr(png)))
    std::snprintf(slot->text, sizeof slot->text, "%s", msg);
  png_longjmp(png, 1);
}
void onPngWarning(png_structp, png_const_charp) {}

// The slot is reached through libpng's own error pointer, so the writer needs no separate member
// for it.
ErrorSlot& slotOf(void* png) { return *static_cast<ErrorSlot*>(png_get_error_ptr(static_cast<png_structp>(png))); }

// The libpng calls, each behind its own setjmp so no C++ object lives across a long jump.
bool startPng(png_structp png, png_infop info, std::FILE* f, int w, int h, int level) {
  // setjmp returns 0 when set and non-zero when an error jumps back here. Each wrapper sets it
  // anew, since a jump into a function that has already returned is undefined.
  if (setjmp(png_jmpbuf(png))) return false;
  png_init_io(png, f);
  png_set_compression_level(png, level);
  png_set_filter(png, 0, PNG_FILTER_SUB);
  png_set_IHDR(png, info, static_cast<png_uint_32>(w), static_cast<png_uint_32>(h), 8, PNG_COLOR_TYPE_RGB,
               PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_write_info(png, info);
  return true;
}
bool pngRow(png_structp png, const uint8_t* row) {
  if (setjmp(png_jmpbuf(png))) return false;
  png_write_row(png, row);
  return true;
}
bool pngEnd(png_structp png, png_infop info) {
  if (setjmp(png_jmpbuf(png))) return false;
  png_write_end(png, info);
  return true;
}
}  // namespace

PngWriter::~PngWriter() { abandon(); }

void PngWriter::abandon() {
  if (png_) {
    png_structp png = static_cast<png_structp>(png_);
    png_infop info = static_cast<png_infop>(info_);
    // The slot must be freed first, as its only pointer is inside the structure destroyed next.
    delete &slotOf(png_);
    png_destroy_write_struct(&png, &info);
    png_ = info_ = nullptr;
  }
  if (file_) {
    std::fclose(file_);
    file_ = nullptr;
    std::error_code ec;
    // The error code overload does not throw on a failed removal, which matters because the
    // destructor comes through here. After a successful finish the file pointer is null, so the
    // finished picture is left alone.
    std::filesystem::remove(temp_, ec);
  }
}

bool PngWriter::open(const std::filesystem::path& file, int width, int height, std::string& error, int level) {
  // Drops a picture still in progress, so one writer can be used again.
  abandon();
  if (width <= 0 || height <= 0) {
    error = "cannot write a picture of " + std::to_string(width) + " x " + std::to_string(height) + " pixels";
    return false;
  }
  // Keeps the three bytes per pixel of a row within an int: the widest picture allowed is
  // 715827882 pixels.
  if (width > 0x7fffffff / 3) {
    error = "picture too wide";
    return false;
  }
  path_ = file;
  temp_ = file;
  temp_ += ".part";
  file_ = std::fopen(temp_.c_str(), "wb");
  if (!file_) {
    error = "cannot write " + file.string() + ": " + std::strerror(errno);
    return false;
  }
  auto* slot = new ErrorSlot;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, slot, onPngError, onPngWarning);
  png_infop info = png ? png_create_info_struct(png) : nullptr;
  if (!png || !info) {
    if (png) png_destroy_write_struct(&png, nullptr);
    // Freed by hand because png_ is not set yet, so abandon would not find it.
    delete slot;
    error = "libpng could not start";
    std::fclose(file_);
    file_ = nullptr;
    return false;
  }
  png_ = png;
  info_ = info;
  width_ = width;
  height_ = height;
  rows_ = 0;
  if (!startPng(png, info, file_, width, height, level)) {
    // The message is read before abandon, which frees the slot holding it.
    error = "cannot write " + file.string() + ": " + slot->text;
    abandon();
    return false;
  }
  return true;
}

bool PngWriter::writeRow(std::span<const uint8_t> rgb, std::string& error) {
  if (!png_) {
    error = "no picture is open";
    return false;
  }
  // Bytes beyond the picture's width are ignored. A refused row leaves the picture open and the
  // count unchanged, so the caller may still go on.
  if (rgb.size() < static_cast<size_t>(width_) * 3 || rows_ >= height_) {
    error = rows_ >= height_ ? "more rows than the picture has" : "a row is shorter than the picture";
    return false;
  }
  if (!pngRow(static_cast<png_structp>(png_), rgb.data())) {
    error = "cannot write " + path_.string() + ": " + slotOf(png_).text;
    abandon();
    return false;
  }
  ++rows_;
  return true;
}

bool PngWriter::finish(std::string& error) {
  if (!png_) {
    error = "no picture is open";
    return false;
  }
  if (rows_ != height_) {
    error = "only " + std::to_string(rows_) + " of " + std::to_string(height_) + " rows were written";
    abandon();
    return false;
  }
  if (!pngEnd(static_cast<png_structp>(png_), static_cast<png_infop>(info_))) {
    error = "cannot write " + path_.string() + ": " + slotOf(png_).text;
    abandon();
    return false;
  }
  // Buffered data may first reach the disk here, so a full disk can show up only now; the rename
  // depends on this result.
  bool flushed = std::fflush(file_) == 0 && !std::ferror(file_);
  std::fclose(file_);
  file_ = nullptr;
  png_structp png = static_cast<png_structp>(png_);
  png_infop info = static_cast<png_infop>(info_);
  delete &slotOf(png_);
  png_destroy_write_struct(&png, &info);
  png_ = info_ = nullptr;
  std::error_code ec;
  if (flushed) std::filesystem::rename(temp_, path_, ec);
  if (!flushed || ec) {
    error = "cannot write " + path_.string() + (ec ? ": " + ec.message() : std::string(": disk write failed"));
    // The error text is built before this line because the removal overwrites ec.
    std::filesystem::remove(temp_, ec);
    return false;
  }
  return true;
}

bool writePng(const std::filesystem::path& file, int width, int height, std::span<const uint8_t> rgb,
              std::string& error) {
  // Checked before anything is opened, so too small a buffer creates no file.
  if (rgb.size() < static_cast<size_t>(width) * static_cast<size_t>(height) * 3) {
    error = "the picture's pixels are missing";
    return false;
  }
  // On an early return below, its destructor discards the partial file.
  PngWriter w;
  if (!w.open(file, width, height, error)) return false;
  for (int y = 0; y < height; ++y)
    if (!w.writeRow(rgb.subspan(static_cast<size_t>(y) * width * 3, static_cast<size_t>(width) * 3), error))
      return false;
  return w.finish(error);
}

}  // namespace hc
