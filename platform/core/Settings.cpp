#include "platform/core/Settings.h"

#include <fcntl.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "platform/core/Log.h"

namespace hc {

using nlohmann::json;

Settings::Settings(std::filesystem::path file, Log& log) : file_(std::move(file)), log_(log) {
  if (file_.empty()) return;
  load();
  writer_ = std::thread([this] { writerLoop(); });
}

Settings::~Settings() {
  if (!writer_.joinable()) return;
  flush();
  {
    std::lock_guard lock(mutex_);
    stop_ = true;
  }
  wake_.notify_all();
  writer_.join();
}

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

template <class T>
void Settings::set(std::string_view key, T v) {
  auto it = values_.find(key);
  if (it == values_.end())
    values_.emplace(std::string(key), std::move(v));
  else
    it->second = std::move(v);
  dirty_ = true;
}

void Settings::flushIfDue(double now, double minInterval) {
  if (!dirty_ || file_.empty() || now - lastHandOver_ < minInterval) return;
  lastHandOver_ = now;
  dirty_ = false;
  {
    std::lock_guard lock(mutex_);
    pending_ = values_;
    ++handedOver_;
  }
  wake_.notify_one();
}

void Settings::flush() {
  if (file_.empty()) return;
  std::unique_lock lock(mutex_);
  if (dirty_) {
    dirty_ = false;
    pending_ = values_;
    ++handedOver_;
    wake_.notify_one();
  }
  uint64_t target = handedOver_;
  done_.wait(lock, [&] { return written_ >= target; });
}

uint64_t Settings::writesDone() const {
  std::lock_guard lock(mutex_);
  return written_;
}

void Settings::writerLoop() {
  std::unique_lock lock(mutex_);
  for (;;) {
    wake_.wait(lock, [&] { return stop_ || pending_.has_value(); });
    if (pending_) {
      Map snapshot = std::move(*pending_);
      pending_.reset();
      uint64_t upTo = handedOver_;
      lock.unlock();
      writeFile(snapshot);
      lock.lock();
      written_ = upTo;
      done_.notify_all();
      continue;
    }
    if (stop_) return;
  }
}

namespace {

bool syncFd(int fd) { return ::fsync(fd) == 0; }

}  // namespace

bool Settings::writeFile(const Map& snapshot) {
  json doc = json::object();
  json ints = json::object(), floats = json::object(), strings = json::object();
  for (const auto& [k, v] : snapshot) {
    if (auto* i = std::get_if<int32_t>(&v))
      ints[k] = *i;
    else if (auto* f = std::get_if<float>(&v))
      floats[k] = *f;
    else
      strings[k] = std::get<std::string>(v);
  }
  doc["int"] = std::move(ints);
  doc["float"] = std::move(floats);
  doc["string"] = std::move(strings);
  std::string text = doc.dump(2) + "\n";

  std::error_code ec;
  std::filesystem::create_directories(file_.parent_path(), ec);
  std::filesystem::path tmp = file_;
  tmp += ".tmp";
  int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) return false;  // the map stays in memory; the next flush tries again
  bool ok = ::write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size()) && syncFd(fd);
  ::close(fd);
  if (!ok || ::rename(tmp.c_str(), file_.c_str()) != 0) {
    std::filesystem::remove(tmp, ec);
    return false;
  }
  int dir = ::open(file_.parent_path().empty() ? "." : file_.parent_path().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dir >= 0) {
    syncFd(dir);
    ::close(dir);
  }
  return true;
}

void Settings::load() {
  std::error_code ec;
  if (!std::filesystem::exists(file_, ec)) return;
  std::ifstream in(file_, std::ios::binary);
  std::stringstream buf;
  buf << in.rdbuf();
  std::string why;
  Map loaded;
  try {
    json doc = json::parse(buf.str());
    if (!doc.is_object()) throw std::runtime_error("the top level is not an object");
    for (const auto& [section, entries] : doc.items()) {
      if (!entries.is_object()) throw std::runtime_error("section \"" + section + "\" is not an object");
      for (const auto& [k, v] : entries.items()) {
        if (section == "int" && v.is_number_integer()) {
          auto n = v.get<int64_t>();
          if (n < INT32_MIN || n > INT32_MAX) throw std::runtime_error("\"" + k + "\" is out of the int range");
          loaded[k] = static_cast<int32_t>(n);
        } else if (section == "float" && v.is_number()) {
          loaded[k] = v.get<float>();
        } else if (section == "string" && v.is_string()) {
          loaded[k] = v.get<std::string>();
        } else {
          throw std::runtime_error("\"" + k + "\" in section \"" + section + "\" has the wrong type");
        }
      }
    }
  } catch (const std::exception& e) {
    why = e.what();
  }
  if (why.empty()) {
    values_ = std::move(loaded);
    return;
  }
  auto stamp =
      std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch()).count();
  std::filesystem::path aside = file_;
  aside += ".corrupt-" + std::to_string(stamp);
  std::filesystem::rename(file_, aside, ec);
  log_.error("Stored settings file " + file_.string() + " could not be read (" + why + "); moved aside to " +
             aside.string() + ", starting from defaults");
}

}  // namespace hc

namespace hc {
template void Settings::set<int32_t>(std::string_view, int32_t);
template void Settings::set<float>(std::string_view, float);
template void Settings::set<std::string>(std::string_view, std::string);
}  // namespace hc
