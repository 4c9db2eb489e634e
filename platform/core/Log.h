#pragma once
// The engine log. Every line goes to standard error (through spdlog), to the log file when the game has
// one, and to an in-memory buffer that the console echoes and tests read. Lines are numbered from the
// start of the run so a reader can ask for "everything since line N" even after old lines have been
// dropped from the buffer. Debug lines (those a component writes every frame or step) go to the buffer, and
// to the file only when asked for (setFileDebug): the console shows them only when its filter asks for them.
#include <spdlog/fmt/fmt.h>

#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace spdlog {
class logger;
}

namespace hc {

enum class LogLevel { Debug, Info, Warning, Error };

struct LogLine {
  uint64_t seq;
  LogLevel level;
  std::string text;
};

class Log {
 public:
  explicit Log(bool toStderr = true);
  ~Log();

  void write(LogLevel level, std::string_view text);
  void debug(std::string_view text) { write(LogLevel::Debug, text); }
  void info(std::string_view text) { write(LogLevel::Info, text); }
  void warn(std::string_view text) { write(LogLevel::Warning, text); }
  void error(std::string_view text) { write(LogLevel::Error, text); }

  template <class... A>
  void infof(fmt::format_string<A...> f, A&&... a) {
    info(fmt::format(f, std::forward<A>(a)...));
  }
  template <class... A>
  void errorf(fmt::format_string<A...> f, A&&... a) {
    error(fmt::format(f, std::forward<A>(a)...));
  }

  // Sequence number the next line will get.
  uint64_t next() const { return next_; }
  // Lines with sequence numbers from `from` on that are still buffered.
  std::vector<LogLine> since(uint64_t from) const;
  // Every buffered line's text, oldest first (tests).
  std::vector<std::string> texts() const;
  // Number of buffered lines whose text equals `text` exactly (tests).
  int count(std::string_view text) const;
  bool contains(std::string_view text) const { return count(text) > 0; }

  void setStderr(bool on) { toStderr_ = on; }
  // Every line from now on (debug lines only with setFileDebug) also goes to this file. It rotates at
  // `maxBytes`: the full file becomes NAME.1.EXT and the one before NAME.2.EXT, the oldest is dropped, so the
  // log never holds more than kFileBackups + 1 files of that size; the previous run's log is kept as the
  // first backup. False, with the reason, when it cannot be opened.
  static constexpr size_t kFileBytes = size_t{1} << 20;
  static constexpr size_t kFileBackups = 2;
  bool setFile(const std::string& path, std::string& error, size_t maxBytes = kFileBytes);
  void setFileDebug(bool on);

  // Which lines the console echoes: all but debug lines (On), none (Off), or any line containing a text.
  struct EchoFilter {
    enum class Mode { On, Off, Matching } mode = Mode::On;
    std::string pattern;
    bool shows(const LogLine& l) const {
      switch (mode) {
        case Mode::Off:
          return false;
        case Mode::Matching:
          return l.text.find(pattern) != std::string::npos;
        case Mode::On:
          break;
      }
      return l.level != LogLevel::Debug;
    }
  };
  const EchoFilter& echo() const { return echo_; }
  void setEcho(EchoFilter f) { echo_ = std::move(f); }

 private:
  static constexpr size_t kKeep = 20000;
  std::deque<LogLine> lines_;
  uint64_t next_ = 0;
  bool toStderr_;
  bool fileDebug_ = false;
  std::shared_ptr<spdlog::logger> sink_;
  std::shared_ptr<spdlog::logger> file_;
  EchoFilter echo_;
};

}  // namespace hc
