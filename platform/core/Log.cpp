/*
 * Passes each line to the file and standard error loggers, when they are in use, and then to a
 * numbered buffer. The buffer takes every level, so it also holds debug lines that the loggers
 * leave out.
 */
#include "platform/core/Log.h"

#include <spdlog/sinks/rotating_file_sink.h>
#include <spdlog/sinks/stdout_color_sinks.h>
#include <spdlog/spdlog.h>

namespace hc {

Log::Log(bool toStderr) : toStderr_(toStderr) {
  auto sink = std::make_shared<spdlog::sinks::stderr_color_sink_mt>();
  sink_ = std::make_shared<spdlog::logger>("harbor-city", sink);
  sink_->set_pattern("%^[%l]%$ %v");
}

Log::~Log() = default;

bool Log::setFile(const std::string& path, std::string& error, size_t maxBytes) {
  try {
    auto sink = std::make_shared<spdlog::sinks::rotating_file_sink_mt>(path, maxBytes, kFileBackups, true);
    file_ = std::make_shared<spdlog::logger>("harbor-city-file", sink);
    file_->set_pattern("%H:%M:%S.%e [%l] %v");
    // Lines from info up reach the file at once, so a crash does not lose them; debug lines may
    // wait for the next such line.
    file_->flush_on(spdlog::level::info);
    // Applies a choice made before the file was opened, as a new logger starts at info level.
    setFileDebug(fileDebug_);
    return true;
  } catch (const spdlog::spdlog_ex& e) {
    error = e.what();
    // A failed switch also stops writing to an earlier file.
    file_.reset();
    return false;
  }
}

void Log::setFileDebug(bool on) {
  fileDebug_ = on;
  if (file_) file_->set_level(on ? spdlog::level::debug : spdlog::level::info);
}

void Log::write(LogLevel level, std::string_view text) {
  if (file_) {
    switch (level) {
      case LogLevel::Debug:
        // The text is passed as an argument, so braces in it are printed as they are.
        file_->debug("{}", text);
        break;
      case LogLevel::Info:
        file_->info("{}", text);
        break;
      case LogLevel::Warning:
        file_->warn("{}", text);
        break;
      case LogLevel::Error:
        file_->error("{}", text);
        break;
    }
  }
  if (toStderr_) {
    switch (level) {
      case LogLevel::Debug:
        break;
      case LogLevel::Info:
        sink_->info("{}", text);
        break;
      case LogLevel::Warning:
        sink_->warn("{}", text);
        break;
      case LogLevel::Error:
        sink_->error("{}", text);
        break;
    }
  }
  lines_.push_back({next_++, level, std::string(text)});
  if (lines_.size() > kKeep) lines_.pop_front();
}

std::vector<LogLine> Log::since(uint64_t from) const {
  std::vector<LogLine> out;
  for (auto it = lines_.rbegin(); it != lines_.rend() && it->seq >= from; ++it) out.push_back(*it);
  return {out.rbegin(), out.rend()};
}

std::vector<std::string> Log::texts() const {
  std::vector<std::string> out;
  out.reserve(lines_.size());
  for (const auto& l : lines_) out.push_back(l.text);
  return out;
}

int Log::count(std::string_view text) const {
  int n = 0;
  for (const auto& l : lines_) n += l.text == text;
  return n;
}

}  // namespace hc
