#pragma once
// The in-game developer console, opened and closed with the backquote key: a text line with a history
// (up and down arrows), and above it the commands typed, their answers and the game's log lines. Commands
// run through the executor the window loop hands over (the game console's command set).
#include <cstdint>
#include <deque>
#include <functional>
#include <string>

struct ImFont;

namespace hc {

class Log;

class ConsoleOverlay {
 public:
  static constexpr size_t kKeepLines = 1000;
  static constexpr size_t kKeepHistory = 100;

  explicit ConsoleOverlay(Log& log);

  void setExecutor(std::function<std::string(const std::string&)> run) { run_ = std::move(run); }
  bool isOpen() const { return open_; }
  void setOpen(bool on);
  void toggle() { setOpen(!open_); }

  // Runs one typed line: echoes it, then the executor's answer lines (which carry the log lines written
  // while it ran).
  void submit(const std::string& line);
  // Log lines the game wrote between commands, as "log TEXT".
  void pullLog();

  // The history as the arrows walk it: older, then newer; past the newest comes an empty line.
  const std::string& historyOlder();
  const std::string& historyNewer();

  const std::deque<std::string>& lines() const { return lines_; }

  // Draws the console window over the top of the screen (an ImGui frame must be open).
  void draw(float screenW, float screenH, ImFont* font);

 private:
  void add(std::string line);
  Log& log_;
  std::function<std::string(const std::string&)> run_;
  bool open_ = false;
  bool focus_ = false;
  bool scrollToEnd_ = false;
  uint64_t logSeen_;
  std::deque<std::string> lines_;
  std::deque<std::string> history_;
  size_t historyPos_ = 0;  // == history_.size(): the fresh line
  std::string empty_;
  char edit_[1024] = {};
};

}  // namespace hc
