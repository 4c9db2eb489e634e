/*
 * Keeps typed values in a map that the calling thread alone reads and changes, and passes copies
 * of it to one writer thread that does the regular saves. The constructor takes the folder lock,
 * loads the file, and only then starts the writer. A set marks the map dirty; a flush puts a
 * snapshot in `pending_` and raises `handedOver_`, and the writer answers by raising `attempted_`
 * to the same number with the outcome. The mutex guards just that exchange, so `values_`, `dirty_`
 * and the notices must stay on the calling thread. `collectResult` brings a failed outcome back by
 * marking the map dirty again.
 */
#include "platform/core/Settings.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <limits>
#include <nlohmann/json.hpp>

#include "platform/core/Log.h"

namespace hc {

using nlohmann::json;
namespace fs = std::filesystem;

namespace {

// A key as a log line can show it: bytes that are not printable ASCII as \xNN.
std::string shown(std::string_view key) {
  std::string out;
  // The bytes are read as unsigned so that 0xFF prints as \xFF; a negative char would be widened
  // to an int and print more digits than two.
  for (unsigned char c : key) {
    if (c >= 0x20 && c < 0x7f) {
      out += static_cast<char>(c);
    } else {
      char buf[8];
      std::snprintf(buf, sizeof buf, "\\x%02X", c);
      out += buf;
    }
  }
  return out;
}

std::string errnoText(int e) { return std::strerror(e); }

// On failure `err` holds the errno and `out` may hold the part read so far, so callers use the
// text only after true.
bool readWhole(const fs::path& file, std::string& out, int& err) {
  int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    err = errno;
    return false;
  }
  out.clear();
  char buf[65536];
  for (;;) {
    ssize_t n = ::read(fd, buf, sizeof buf);
    // A signal may interrupt the read before any byte arrives; that is no failure, so it is tried
    // again.
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      err = errno;
      ::close(fd);
      return false;
    }
    if (n == 0) break;
    out.append(buf, static_cast<size_t>(n));
  }
  ::close(fd);
  return true;
}

// A write may take fewer bytes than asked: if 4096 of 10000 go out, the view shrinks to the
// remaining 5904 and the loop goes on.
bool writeAll(int fd, std::string_view text) {
  while (!text.empty()) {
    ssize_t n = ::write(fd, text.data(), text.size());
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    text.remove_prefix(static_cast<size_t>(n));
  }
  return true;
}

// A rename or a new file is an entry in the folder, so syncing the file alone does not make its
// name survive a power cut. This is best effort: failures are not reported. An empty path means
// the current folder.
void syncFolder(const fs::path& dir) {
  int fd = ::open(dir.empty() ? "." : dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}

// Renames `from` to `to` unless `to` exists. False with errno set otherwise.
bool renameNoReplace(const fs::path& from, const fs::path& to) {
  if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return true;
  // Only these two errors mean that the flag is unsupported. Others, EEXIST above all, go back to
  // the caller, which picks another name on it.
  if (errno != EINVAL && errno != ENOSYS) return false;
  // A file system without the flag: a hard link cannot replace either.
  if (::link(from.c_str(), to.c_str()) != 0) return false;
  return ::unlink(from.c_str()) == 0;
}

// Creates a file that must not exist yet (O_EXCL), so an earlier copy is never overwritten; a
// taken name gives false with errno EEXIST. A copy that fails halfway is removed.
bool copyNew(const fs::path& to, std::string_view bytes) {
  int fd = ::open(to.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
  if (fd < 0) return false;
  bool ok = writeAll(fd, bytes) && ::fsync(fd) == 0;
  // Kept because close and unlink may change errno, which the caller reads to choose between
  // another name and giving up.
  int e = errno;
  ::close(fd);
  if (!ok) {
    ::unlink(to.c_str());
    errno = e;
  }
  return ok;
}

}  // namespace

// Walks one character at a time: the lead byte gives the number `n` of bytes that follow and the
// range allowed for the first of them. For E2 82 AC, n is 2, both followers lie in 80..BF, and p
// moves on by 3. Empty text is valid.
bool Settings::validUtf8(std::string_view s) {
  const auto* p = reinterpret_cast<const unsigned char*>(s.data());
  const auto* end = p + s.size();
  while (p < end) {
    unsigned char c = *p;
    if (c < 0x80) {
      ++p;
      continue;
    }
    int n;
    unsigned char lo = 0x80, hi = 0xBF;
    // C0 and C1 are left out because they could only start overlong forms of ASCII characters.
    if (c >= 0xC2 && c <= 0xDF) {
      n = 1;
    } else if (c >= 0xE0 && c <= 0xEF) {
      n = 2;
      if (c == 0xE0) lo = 0xA0;  // overlong
      if (c == 0xED) hi = 0x9F;  // surrogates
    } else if (c >= 0xF0 && c <= 0xF4) {
      n = 3;
      if (c == 0xF0) lo = 0x90;  // overlong
      if (c == 0xF4) hi = 0x8F;  // past U+10FFFF
    } else {
      return false;
    }
    // The character needs n + 1 bytes. E2 82 at the end of the text leaves 2 with n = 2, so it is
    // refused before p[2] is read.
    if (end - p <= n) return false;
    if (p[1] < lo || p[1] > hi) return false;
    for (int i = 2; i <= n; ++i)
      if (p[i] < 0x80 || p[i] > 0xBF) return false;
    p += n + 1;
  }
  return true;
}

// `saving_` starts true so that `openFolder` and `load` can turn it off. Loading runs even then,
// so a run that cannot save still starts from the stored values. The writer starts last, and
// without saving there is none.
Settings::Settings(fs::path file, Log& log) : file_(std::move(file)), log_(log) {
  if (file_.empty()) return;
  saving_ = true;
  openFolder();
  load();
  if (saving_) writer_ = std::thread([this] { writerLoop(); });
}

Settings::~Settings() {
  if (writer_.joinable()) {
    // The last changes are written while the writer still runs; the stop flag comes after, and the
    // join makes sure no write is under way.
    flush();
    {
      std::lock_guard lock(mutex_);
      stop_ = true;
    }
    wake_.notify_all();
    writer_.join();
  }
  // Closing the descriptor releases the folder lock, so it waits until the writer has ended.
  if (lockFd_ >= 0) ::close(lockFd_);
}

// Nothing turns `saving_` back on, so this holds for the rest of the run. It is called only while
// the constructor runs, before there is a writer thread.
void Settings::stopSaving(const std::string& why) {
  saving_ = false;
  startNotice_ = why;
  log_.error(why);
}

void Settings::openFolder() {
  fs::path dir = file_.parent_path();
  std::error_code ec;
  if (!dir.empty()) fs::create_directories(dir, ec);
  // `create_directories` may fail or find a plain file in the way; this one test covers both, with
  // `ec` telling them apart in the message.
  if (!dir.empty() && !fs::is_directory(dir, ec)) {
    stopSaving("The data folder " + dir.string() + " cannot be used (" +
               (ec ? ec.message() : std::string("it is not a folder")) + "); progress is not saved in this run");
    return;
  }
  fs::path lockFile = file_;
  // The lock sits on a file of its own because each save replaces the settings file by a rename,
  // and a lock on the old file would not cover the new one.
  lockFile += ".lock";
  lockFd_ = ::open(lockFile.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
  if (lockFd_ < 0) {
    stopSaving("The data folder " + dir.string() + " cannot be written (" + errnoText(errno) +
               "); progress is not saved in this run");
    return;
  }
  // LOCK_NB makes a second game fail at once with EWOULDBLOCK instead of hanging at start until
  // the first one quits.
  if (::flock(lockFd_, LOCK_EX | LOCK_NB) != 0) {
    int e = errno;
    ::close(lockFd_);
    lockFd_ = -1;
    stopSaving(e == EWOULDBLOCK ? "Another Harbor City is running on the data folder " + dir.string() +
                                      "; this one plays without saving its progress"
                                : "The data folder " + dir.string() + " cannot be locked (" + errnoText(e) +
                                      "); progress is not saved in this run");
    return;
  }
  // What a write cut short left behind; this run owns the folder now.
  fs::path tmp = file_;
  tmp += ".tmp";
  ::unlink(tmp.c_str());
}

// Adds the kind and the UTC time to the settings file's own name, so the result stays in the same
// folder. The time has a resolution of one second, so two calls can give the same name; callers
// add -2, -3 and so on when it is taken.
fs::path Settings::asideName(const std::string& kind) const {
  std::time_t now = std::time(nullptr);
  std::tm tm{};
  ::gmtime_r(&now, &tm);
  char stamp[32];
  std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &tm);
  fs::path base = file_;
  base += "." + kind + "-" + stamp;
  return base;
}

void Settings::load() {
  std::error_code ec;
  // No file is the normal first run: the map stays empty and nothing is reported.
  if (!fs::exists(file_, ec)) return;
  std::string text;
  int err = 0;
  if (!readWhole(file_, text, err)) {
    // Never overwrite what could not be read.
    if (saving_)
      stopSaving("Stored settings file " + file_.string() + " cannot be read (" + errnoText(err) +
                 "); progress is not saved in this run");
    else
      log_.error("Stored settings file " + file_.string() + " cannot be read (" + errnoText(err) + ")");
    return;
  }

  json doc;
  std::string why;
  try {
    doc = json::parse(text);
    if (!doc.is_object()) why = "the top level is not an object";
  } catch (const json::exception& e) {
    why = e.what();
  }
  if (!why.empty()) {
    // Without the folder lock the file may belong to another running game, so it is neither moved
    // nor changed.
    if (!saving_) {
      log_.error("Stored settings file " + file_.string() + " could not be read (" + why +
                 "); this run starts from defaults and leaves the file as it is");
      return;
    }
    fs::path aside;
    bool moved = false;
    int e = 0;
    for (int n = 1; n <= 100 && !moved; ++n) {
      aside = asideName("corrupt");
      if (n > 1) aside += "-" + std::to_string(n);
      moved = renameNoReplace(file_, aside);
      e = errno;
      // Only a taken name is worth another number; any other error would meet each further name as
      // well.
      if (!moved && e != EEXIST) break;
    }
    if (moved) {
      syncFolder(file_.parent_path());
      log_.error("Stored settings file " + file_.string() + " could not be read (" + why + "); moved aside to " +
                 aside.string() + ", starting from defaults");
      startNotice_ = "Saved progress could not be read; the damaged file was kept as " + aside.filename().string();
    } else {
      stopSaving("Stored settings file " + file_.string() + " could not be read (" + why +
                 ") and could not be moved aside (" + errnoText(e) +
                 "); starting from defaults, not saving in this run");
    }
    return;
  }

  // Entry by entry: what this store cannot hold is reported, and the file is kept as it was.
  std::vector<std::string> problems;
  Map loaded;
  std::map<std::string, std::string> sectionOf;
  for (const char* section : {"int", "float", "string"}) {
    auto s = doc.find(section);
    if (s == doc.end()) continue;
    if (!s->is_object()) {
      problems.push_back(std::string("section \"") + section + "\" is not an object");
      continue;
    }
    for (const auto& [k, v] : s->items()) {
      // Sections are read in the order int, float, string, so the earlier one wins. Only entries
      // that were stored count: an int entry out of range does not block a float entry under the
      // same key.
      if (auto seen = sectionOf.find(k); seen != sectionOf.end()) {
        problems.push_back("\"" + k + "\" is in both \"" + seen->second + "\" and \"" + section + "\" (the \"" +
                           seen->second + "\" value is kept)");
        continue;
      }
      std::string_view sec = section;
      if (sec == "int" && v.is_number_integer()) {
        // Unsigned numbers are compared unsigned, because 18446744073709551615 read as int64_t
        // would turn into -1 and seem to fit.
        bool fits = v.is_number_unsigned() ? v.get<uint64_t>() <= static_cast<uint64_t>(INT32_MAX)
                                           : v.get<int64_t>() >= INT32_MIN && v.get<int64_t>() <= INT32_MAX;
        if (!fits) {
          problems.push_back("\"" + k + "\" is out of the int range");
          continue;
        }
        loaded[k] = static_cast<int32_t>(v.get<int64_t>());
      } else if (sec == "float" && v.is_number()) {
        double d = v.get<double>();
        constexpr double kMax = std::numeric_limits<float>::max();
        // Checked as a double before narrowing: 1e39 exceeds the largest float, about 3.4e38, and
        // is stored as that largest float, with its sign kept.
        if (!(std::abs(d) <= kMax)) {
          problems.push_back("\"" + k + "\" is out of the float range (kept as the largest float)");
          d = d < 0 ? -kMax : kMax;
        }
        loaded[k] = static_cast<float>(d);
      } else if (sec == "string" && v.is_string()) {
        loaded[k] = v.get<std::string>();
      } else {
        problems.push_back("\"" + k + "\" in section \"" + section + "\" has the wrong type");
        continue;
      }
      sectionOf[k] = section;
    }
  }
  for (const auto& [section, entries] : doc.items()) {
    if (section == "int" || section == "float" || section == "string") continue;
    if (entries.is_object() && entries.empty()) continue;  // nothing in it to lose
    problems.push_back("unknown section \"" + section + "\"");
  }
  // The good entries are taken before the file is set aside, so they are in use even if that fails
  // and saving stops.
  values_ = std::move(loaded);
  if (problems.empty()) return;

  std::string list;
  for (size_t i = 0; i < problems.size() && i < 3; ++i) list += (i ? "; " : "") + problems[i];
  // Five problems give the first three and "and 2 more", which keeps the log line short.
  if (problems.size() > 3) list += "; and " + std::to_string(problems.size() - 3) + " more";
  if (!saving_) {
    log_.error("Stored settings file " + file_.string() + ": " + list + "; the rest is loaded");
    return;
  }
  fs::path copy;
  bool copied = false;
  int e = 0;
  for (int n = 1; n <= 100 && !copied; ++n) {
    copy = asideName("unread");
    if (n > 1) copy += "-" + std::to_string(n);
    // A copy, not a move: the original stays in place until the next save replaces it, and the
    // copy then holds the entries that save drops.
    copied = copyNew(copy, text);
    e = errno;
    if (!copied && e != EEXIST) break;
  }
  if (copied) {
    syncFolder(file_.parent_path());
    log_.error("Stored settings file " + file_.string() + ": " + list + "; the file was copied to " + copy.string() +
               " as it was, the rest is loaded");
    startNotice_ = "Part of the saved progress could not be read; the file was kept as " + copy.filename().string();
  } else {
    stopSaving("Stored settings file " + file_.string() + ": " + list + "; it could not be copied aside (" +
               errnoText(e) + "), so it is left as it is and progress is not saved in this run");
  }
}

// A missing key and a value of another type both read as 0. Nothing is converted: a float stored
// under the key is not rounded to an int.
int32_t Settings::getInt(std::string_view key) const {
  auto it = values_.find(key);
  if (it == values_.end()) return 0;
  if (auto* v = std::get_if<int32_t>(&it->second)) return *v;
  return 0;
}

float Settings::getFloat(std::string_view key) const {
  auto it = values_.find(key);
  if (it == values_.end()) return 0.0f;
  if (auto* v = std::get_if<float>(&it->second)) return *v;
  return 0.0f;
}

std::string Settings::getString(std::string_view key) const {
  auto it = values_.find(key);
  if (it == values_.end()) return {};
  if (auto* v = std::get_if<std::string>(&it->second)) return *v;
  return {};
}

// Returns false so that setters can return its result directly. The key stays in `refused_` until
// a set on it succeeds, so a component that repeats a bad set each frame logs one line.
bool Settings::refuse(std::string_view key, const std::string& why) {
  if (refused_.find(key) == refused_.end()) {
    refused_.emplace(key);
    log_.error("Stored setting \"" + shown(key) + "\" was not changed: " + why);
  }
  return false;
}

template <class T>
bool Settings::set(std::string_view key, T v) {
  if (!validUtf8(key)) return refuse(key, "the key is not valid UTF-8 text");
  // A success ends the refusal, so a later bad set on this key is logged again.
  if (!refused_.empty())
    if (auto r = refused_.find(key); r != refused_.end()) refused_.erase(r);
  // Assigning to the variant may change the type: `setFloat` on a key that held an int leaves a
  // float, and `getInt` then gives 0.
  auto it = values_.find(key);
  if (it == values_.end())
    values_.emplace(std::string(key), std::move(v));
  else
    it->second = std::move(v);
  dirty_ = true;
  return true;
}

bool Settings::setFloat(std::string_view key, float v) {
  if (!std::isfinite(v)) return refuse(key, "the value is not a finite number");
  return set(key, v);
}

bool Settings::setString(std::string_view key, std::string v) {
  if (!validUtf8(v)) return refuse(key, "the text is not valid UTF-8");
  return set(key, std::move(v));
}

// Takes over the writer's latest outcome, once per attempt. The values are copied under the mutex
// and the logging is done after it is released, so the writer is not held up.
void Settings::collectResult() {
  bool ok;
  std::string error;
  {
    std::lock_guard lock(mutex_);
    if (attempted_ == seenAttempts_) return;
    seenAttempts_ = attempted_;
    ok = lastOk_;
    error = lastError_;
  }
  if (!ok) {
    dirty_ = true;  // the next flush tries again
    // Only the change from working to failing is logged, and the change back below, so a full disk
    // gives one line and not one per retry.
    if (!failing_) {
      failing_ = true;
      log_.error("Stored settings could not be written to " + file_.string() + " (" + error +
                 "); progress is kept in memory and saving is tried again");
      writeNotice_ = "Progress cannot be saved at the moment (" + error + ")";
    }
  } else if (failing_) {
    failing_ = false;
    writeNotice_.clear();
    log_.info("Stored settings written to " + file_.string() + " again");
  }
}

void Settings::flushIfDue(double now, double minInterval) {
  if (!saving_) return;
  collectResult();
  // With an interval of 1.0 and a last hand-over at 10.0, a call at 10.6 does nothing and one at
  // 11.0 hands over. The start value of -1e9 lets the first change through at once.
  if (!dirty_ || now - lastHandOver_ < minInterval) return;
  lastHandOver_ = now;
  // Cleared before the outcome is known, so that sets made during the write mark the map dirty
  // anew; a failure sets it again through `collectResult`.
  dirty_ = false;
  {
    std::lock_guard lock(mutex_);
    // A snapshot the writer has not taken yet is replaced. Each one is the whole map, so nothing
    // is lost by skipping the older.
    pending_ = values_;
    ++handedOver_;
  }
  wake_.notify_one();
}

bool Settings::flush() {
  if (file_.empty()) return true;
  if (!saving_) return false;
  // Up to three attempts, with pauses of 100 and 200 ms between them. After the third failure
  // `dirty_` stays set, so a later flush tries again.
  for (int attempt = 0;; ++attempt) {
    collectResult();
    {
      std::unique_lock lock(mutex_);
      if (dirty_) {
        dirty_ = false;
        pending_ = values_;
        ++handedOver_;
        wake_.notify_one();
      }
      // Even when the map is not dirty, an earlier hand-over may still be on its way to the disk,
      // and this waits for that too.
      uint64_t target = handedOver_;
      done_.wait(lock, [&] { return attempted_ >= target; });
    }
    collectResult();
    if (!dirty_) return true;
    if (attempt == 2) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(100 * (attempt + 1)));
  }
}

uint64_t Settings::writesDone() const {
  std::lock_guard lock(mutex_);
  return written_;
}

void Settings::writerLoop() {
  std::unique_lock lock(mutex_);
  for (;;) {
    wake_.wait(lock, [&] { return stop_ || pending_.has_value(); });
    // Looked at before `stop_`, so a snapshot handed over just before the stop is still written.
    if (pending_) {
      Map snapshot = std::move(*pending_);
      // Moving the map out leaves the optional holding a value, so without the reset the wait
      // would return at once and write an emptied map.
      pending_.reset();
      // Read under the same lock as the snapshot, so the number matches it. If hand-overs 4 and 5
      // came before the writer woke, one write of 5 answers both.
      uint64_t upTo = handedOver_;
      // The disk work runs unlocked, so the game's thread can hand over a newer snapshot without
      // waiting for it.
      lock.unlock();
      std::string error = writeFile(snapshot);
      lock.lock();
      attempted_ = upTo;
      lastOk_ = error.empty();
      lastError_ = std::move(error);
      if (lastOk_) ++written_;
      done_.notify_all();
      continue;
    }
    if (stop_) return;
  }
}

// Runs on the writer thread and uses only the snapshot and `file_`, which stays fixed after
// construction. An empty result means success. Exceptions from building the text become an error
// text, since one leaving the thread would end the program.
std::string Settings::writeFile(const Map& snapshot) {
  std::string text;
  try {
    json ints = json::object(), floats = json::object(), strings = json::object();
    for (const auto& [k, v] : snapshot) {
      if (auto* i = std::get_if<int32_t>(&v))
        ints[k] = *i;
      else if (auto* f = std::get_if<float>(&v))
        floats[k] = *f;
      else
        strings[k] = std::get<std::string>(v);
    }
    json doc = json::object();
    doc["int"] = std::move(ints);
    doc["float"] = std::move(floats);
    doc["string"] = std::move(strings);
    text = doc.dump(2) + "\n";
  } catch (const std::exception& e) {
    return std::string("the map could not be written out: ") + e.what();
  }

  fs::path tmp = file_;
  tmp += ".tmp";
  int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) return errnoText(errno);
  // The data must be on disk before the rename; otherwise a power cut could leave the new name on
  // an empty or partial file.
  bool ok = writeAll(fd, text) && ::fsync(fd) == 0;
  int e = errno;
  // Some file systems report a write error only at close, so it counts as a failure, but an
  // earlier error is kept as the cause.
  if (::close(fd) != 0 && ok) {
    ok = false;
    e = errno;
  }
  if (ok && ::rename(tmp.c_str(), file_.c_str()) != 0) {
    ok = false;
    e = errno;
  }
  if (!ok) {
    ::unlink(tmp.c_str());
    return errnoText(e);
  }
  // Makes the rename itself durable; until then a power cut could bring back the old file.
  syncFolder(file_.parent_path());
  return {};
}

}  // namespace hc

namespace hc {
// `setInt` is inline in the header while the body of `set` is here, so other sources that call it
// need this instantiation to link.
template bool Settings::set<int32_t>(std::string_view, int32_t);
template bool Settings::set<float>(std::string_view, float);
template bool Settings::set<std::string>(std::string_view, std::string);
}  // namespace hc
