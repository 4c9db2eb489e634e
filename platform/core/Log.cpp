#include "platform/core/Log.h"

#include <spdlog/sinks/stdout_color_sinks.h>
#include <spdlog/spdlog.h>

namespace hc {

Log::Log(bool toStderr) : toStderr_(toStderr) {
  auto sink = std::make_shared<spdlog::sinks::stderr_color_sink_mt>();
  sink_ = std::make_shared<spdlog::logger>("harbor-city", sink);
  sink_->set_pattern("%^[%l]%$ %v");
}

Log::~Log() = default;

void Log::write(LogLevel level, std::string_view text) {
  if (toStderr_) {
    switch (level) {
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
