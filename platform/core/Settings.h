#pragma once
// The stored settings: the game's whole persistent progress, a flat map of typed values under string keys.
// Gets and sets are in-memory; the map reaches the disk off the frame path. A dirty map is handed, as a
// snapshot, to a writer thread at a bounded rate (flushIfDue), and synchronously on scene loads and on quit
// (flush). Every write goes to a temporary file that then replaces the old one atomically, so a crash
// leaves either the old or the new progress. A file that does not parse is moved aside, never deleted.
#include <condition_variable>
#include <cstdint>
#include <filesystem>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <variant>

namespace hc {

class Log;

class Settings {
 public:
  using Stored = std::variant<int32_t, float, std::string>;

  // `file` empty keeps the store in memory only (tests, benchmarks).
  Settings(std::filesystem::path file, Log& log);
  ~Settings();
  Settings(const Settings&) = delete;
  Settings& operator=(const Settings&) = delete;

  int32_t getInt(std::string_view key) const;
  float getFloat(std::string_view key) const;
  std::string getString(std::string_view key) const;
  void setInt(std::string_view key, int32_t v) { set(key, v); }
  void setFloat(std::string_view key, float v) { set(key, v); }
  void setString(std::string_view key, std::string v) { set(key, std::move(v)); }

  // Hands the map to the writer when it is dirty and at least `minInterval` seconds of real time have passed
  // since the last hand-over. Cheap when nothing changed.
  void flushIfDue(double nowRealSeconds, double minInterval = 1.0);
  // Writes the map now and waits until it is on disk.
  void flush();

  const std::filesystem::path& file() const { return file_; }
  uint64_t writesDone() const;

 private:
  struct Less {
    using is_transparent = void;
    bool operator()(std::string_view a, std::string_view b) const { return a < b; }
  };
  using Map = std::map<std::string, Stored, Less>;

  template <class T>
  void set(std::string_view key, T v);
  void load();
  void writerLoop();
  bool writeFile(const Map& snapshot);

  std::filesystem::path file_;
  Log& log_;
  Map values_;
  bool dirty_ = false;
  double lastHandOver_ = -1e9;

  mutable std::mutex mutex_;
  std::condition_variable wake_, done_;
  std::optional<Map> pending_;
  uint64_t handedOver_ = 0, written_ = 0;
  bool stop_ = false;
  std::thread writer_;
};

}  // namespace hc
