#pragma once
// The platform's screenshot capture, installed by a front end that renders (engine.service<Screenshots>()).
// Headless runs have none.
#include <filesystem>
#include <string>

namespace hc {

class Screenshots {
 public:
  virtual ~Screenshots() = default;
  // Saves the current view as a PNG at `supersize` times the screen's resolution in each direction.
  // False, with what went wrong in `error`, when no file was written.
  virtual bool capture(const std::filesystem::path& file, int supersize, std::string& error) = 0;
};

}  // namespace hc
