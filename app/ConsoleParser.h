#pragma once
// The console's words: how a line splits into words, and how words read as frame counts, operation
// arguments and values to compare. Shared by the console's verbs; nothing outside app/ uses it.
#include <string>
#include <vector>

#include "platform/core/Registry.h"

namespace hc::console {

constexpr int kMaxFrames = 10'000'000;

inline std::string ok(const std::string& v = {}) { return v.empty() ? "ok" : "ok " + v; }
inline std::string err(const std::string& why) { return "error " + why; }

// The words from `from` up to (not including) `to`, joined by single spaces.
std::string join(const std::vector<std::string>& w, size_t from, size_t to = std::string::npos);
// Seconds of real time as a number of frames of 1/60 s.
bool frameCount(const std::string& text, int& frames);
// Parses an operation's argument from console words.
bool parseArg(const std::vector<std::string>& words, size_t from, ValueKind kind, Value& out, std::string& why);
// A message argument takes the type its text reads as.
Value guessArg(const std::vector<std::string>& words, size_t from);
// Values compare word by word; reals within 1e-4.
bool sameValue(const std::string& expected, const std::string& actual);

}  // namespace hc::console
