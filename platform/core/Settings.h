#pragma once
// The stored settings: the game's whole persistent progress, a flat map of typed values under string keys.
// Gets and sets are in-memory; the map reaches the disk off the frame path. A dirty map is handed, as a
// snapshot, to a writer thread at a bounded rate (flushIfDue), and synchronously on scene loads and on quit
// (flush). Every write goes to a temporary file that then replaces the old one atomically, so a crash
// leaves either the old or the new progress.
//
// Nothing the store holds can make a file it cannot read back: a text that is not valid UTF-8 (in a key or
// a value) and a float that is not finite are refused at the set, with one log line per key, and the old
// value stays. A failed write is logged once, kept in memory and tried again at the next flush.
//
// The data folder belongs to one running game at a time (a lock file beside the settings file). A second
// game on the same folder, a folder that cannot be made or written, or a damaged file that cannot be set
// aside make this run play without saving: it says so once in the log and in `notice()` (for the screen).
// A file that does not parse is moved aside under a name of its own, never deleted; a file that parses but
// holds entries this store cannot take (a wrong type, a key in two sections, an unknown section, a number
// out of range) is copied aside byte for byte and the rest of it is loaded.
#include <condition_variable>
#include <cstdint>
#include <filesystem>
#include <map>
#include <mutex>
#include <optional>
#include <set>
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
  // Each returns false (and logs, once per key) when the key or the value cannot be stored.
  bool setInt(std::string_view key, int32_t v) { return set(key, v); }
  bool setFloat(std::string_view key, float v);
  bool setString(std::string_view key, std::string v);

  // Hands the map to the writer when it is dirty and at least `minInterval` seconds of real time have passed
  // since the last hand-over. Cheap when nothing changed.
  void flushIfDue(double nowRealSeconds, double minInterval = 1.0);
  // Writes the map now (trying again a few times when the write fails) and waits until it is on disk.
  // True when every change is on disk; false when it could not be written or this run does not save.
  bool flush();

  const std::filesystem::path& file() const { return file_; }
  uint64_t writesDone() const;
  // False when this run keeps its progress in memory only (see above).
  bool saving() const { return saving_; }
  // The data folder's problem as one line for the screen; empty while there is none.
  const std::string& notice() const { return writeNotice_.empty() ? startNotice_ : writeNotice_; }

  // Whether `text` is well-formed UTF-8 (what the settings file can hold).
  static bool validUtf8(std::string_view text);

 private:
  struct Less {
    using is_transparent = void;
    bool operator()(std::string_view a, std::string_view b) const { return a < b; }
  };
  using Map = std::map<std::string, Stored, Less>;

  template <class T>
  bool set(std::string_view key, T v);
  bool refuse(std::string_view key, const std::string& why);
  void openFolder();
  void load();
  void stopSaving(const std::string& why);
  void writerLoop();
  std::string writeFile(const Map& snapshot);
  void collectResult();
  std::filesystem::path asideName(const std::string& kind) const;

  std::filesystem::path file_;
  Log& log_;
  Map values_;
  bool dirty_ = false;
  double lastHandOver_ = -1e9;
  bool saving_ = false;
  int lockFd_ = -1;
  std::set<std::string, Less> refused_;  // keys whose last set was refused (logged once)
  std::string startNotice_, writeNotice_;
  bool failing_ = false;  // the last write failed (reported once until one succeeds)
  uint64_t seenAttempts_ = 0;

  mutable std::mutex mutex_;
  std::condition_variable wake_, done_;
  std::optional<Map> pending_;
  uint64_t handedOver_ = 0, attempted_ = 0, written_ = 0;
  bool lastOk_ = true;
  std::string lastError_;
  bool stop_ = false;
  std::thread writer_;
};

}  // namespace hc
