// The console's parser: a line into words, and words into frame counts, arguments and values.
#include "app/ConsoleParser.h"

#include <cmath>

#include "app/Console.h"

namespace hc::console {

// The default `to` is the largest size_t, which leaves the word count as the only bound. A `from`
// past the end gives an empty text.
std::string join(const std::vector<std::string>& w, size_t from, size_t to) {
  std::string s;
  for (size_t i = from; i < w.size() && i < to; ++i) {
    if (i > from) s += ' ';
    s += w[i];
  }
  return s;
}

bool frameCount(const std::string& text, int& frames) {
  float s;
  // The limit is tested before rounding, which keeps the result within an int.
  if (!parseReal(text, s) || s < 0 || s * 60 > kMaxFrames) return false;
  // Rounds to the nearest frame: 0.03 s is 1.8 frames and gives 2, while 0.004 s gives 0.
  frames = static_cast<int>(std::lround(s * 60.0f));
  return true;
}

bool parseArg(const std::vector<std::string>& words, size_t from, ValueKind kind, Value& out, std::string& why) {
  std::string text = join(words, from);
  // The test keeps the unsigned subtraction from wrapping when there are fewer words than `from`.
  size_t count = words.size() > from ? words.size() - from : 0;
  switch (kind) {
    case ValueKind::None:
      if (count) return why = "takes no argument", false;
      out = {};
      return true;
    case ValueKind::Int: {
      int v;
      if (count != 1 || !parseInt(text, v)) return why = "takes an integer", false;
      out = v;
      return true;
    }
    case ValueKind::Float: {
      float v;
      if (count != 1 || !parseReal(text, v)) return why = "takes a number", false;
      out = v;
      return true;
    }
    case ValueKind::Bool: {
      bool v;
      if (count != 1 || !parseBool(text, v)) return why = "takes true or false", false;
      out = v;
      return true;
    }
    case ValueKind::Text:
      // No word at all is accepted as an empty text; a text with spaces must arrive as one quoted
      // word.
      if (count > 1) return why = "takes one text (quote it)", false;
      out = text;
      return true;
    case ValueKind::Vec3: {
      glm::vec3 v;
      // The count is tested first because the indexing after it relies on three words being there.
      if (count != 3 || !parseReal(words[from], v.x) || !parseReal(words[from + 1], v.y) ||
          !parseReal(words[from + 2], v.z))
        return why = "takes three numbers", false;
      out = v;
      return true;
    }
  }
  return false;
}

Value guessArg(const std::vector<std::string>& words, size_t from) {
  if (words.size() <= from) return {};
  // Exactly three words that all read as numbers make a vector; `1 2 x` falls through and ends as
  // text.
  if (words.size() == from + 3) {
    glm::vec3 v;
    if (parseReal(words[from], v.x) && parseReal(words[from + 1], v.y) && parseReal(words[from + 2], v.z)) return v;
  }
  const std::string text = join(words, from);
  int i;
  float f;
  // The integer is tried before the real because `3` reads as both: it becomes an int, and `3.5` a
  // float.
  if (parseInt(text, i)) return i;
  if (parseReal(text, f)) return f;
  if (text == "true") return true;
  if (text == "false") return false;
  return text;
}

// The word counts must match first, so `1 2` never equals `1`. Equal words pass as text; others
// must both be numbers, so 1 and 1.00005 match.
bool sameValue(const std::string& expected, const std::string& actual) {
  auto a = codec::splitWords(expected), b = codec::splitWords(actual);
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    if (a[i] == b[i]) continue;
    float x, y;
    if (parseReal(a[i], x) && parseReal(b[i], y) && std::fabs(x - y) <= 1e-4f) continue;
    return false;
  }
  return true;
}

}  // namespace hc::console

namespace hc {

std::vector<std::string> Console::split(std::string_view line, std::string& error) {
  std::vector<std::string> words;
  size_t i = 0;
  while (i < line.size()) {
    char c = line[i];
    if (c == ' ' || c == '\t' || c == '\r') {
      ++i;
      continue;
    }
    // A `#` inside a word, as in `Lamp#2`, never gets here, since the word's own scan takes it.
    if (c == '#' && (i == 0 || line[i - 1] == ' ' || line[i - 1] == '\t')) break;  // a comment
    std::string w;
    // A quote opens a quoted word only at a word's start. There is no escape, and `""` gives an
    // empty word that still counts.
    if (c == '"') {
      size_t end = line.find('"', i + 1);
      if (end == std::string_view::npos) {
        // No words are returned on this failure, so the caller has to look at the error.
        error = "unclosed quote";
        return {};
      }
      w = line.substr(i + 1, end - i - 1);
      i = end + 1;
    } else {
      size_t end = i;
      while (end < line.size() && line[end] != ' ' && line[end] != '\t' && line[end] != '\r') ++end;
      w = line.substr(i, end - i);
      i = end;
    }
    words.push_back(std::move(w));
  }
  return words;
}

}  // namespace hc
