// harbor-city-fuzz TARGET [--seconds S | --runs N] [--seed N] [--corpus DIR] [--replay FILE]
// TARGET: console, scene, animation, settings, or all (each in turn for the whole budget).
#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "fuzz/Fuzz.h"

namespace fs = std::filesystem;
using nlohmann::json;

// The sanitizers' hook, there only in the sanitizer build.
extern "C" void __sanitizer_set_death_callback(void (*)(void)) __attribute__((weak));

namespace hc::fuzz {

namespace {

// What runs now, for the crash file.
std::string gInput;
// Stays empty until main has picked a target, and while it is empty writeCrashInput does nothing.
std::string gCrashFile;
// The folders scratchFolder made, for removeScratch to delete.
std::vector<std::string> gScratch;

// Runs inside signal handlers and the sanitizers' death callback, so it uses plain open and write
// on strings that are already built. It can run twice for one failure: fail calls it, then abort
// raises SIGABRT and the handler calls it again. O_TRUNC keeps the file to one copy of the input.
void writeCrashInput() {
  if (gCrashFile.empty()) return;
  int fd = ::open(gCrashFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  if (fd < 0) return;
  ssize_t ignored = ::write(fd, gInput.data(), gInput.size());
  (void)ignored;
  ::close(fd);
  const char* head = "harbor-city-fuzz: the input is in ";
  ignored = ::write(2, head, std::strlen(head));
  ignored = ::write(2, gCrashFile.c_str(), gCrashFile.size());
  ignored = ::write(2, "\n", 1);
}

extern "C" void onDeath() { writeCrashInput(); }

// Puts the default action back before raising the signal again, so the process still dies of the
// signal it got and the caller sees that status.
extern "C" void onFatalSignal(int s) {
  writeCrashInput();
  ::signal(s, SIG_DFL);
  ::raise(s);
}

// Runs through atexit, so a process ended by abort or a signal leaves its folders behind. The
// error code keeps a failed removal from throwing during exit.
void removeScratch() {
  std::error_code ec;
  for (const auto& d : gScratch) fs::remove_all(d, ec);
}

// Reads the bytes unchanged. A file that cannot be opened gives an empty string.
std::string readFile(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream b;
  b << in.rdbuf();
  return b.str();
}

// Numbers and shapes that find edges.
const char* kNumbers[] = {
    "0",          "-1",      "1e39",  "-1e39", "2147483648", "-2147483649", "1e-50",
    "3.5",        "65536",   "1e308", "-0",    "9999999999", "100000",      "0.0001",
    "4294967295", "1.5e-45", "nan",   "inf",   "-inf",       "1e400",       "123456789012345678901"};

}  // namespace

[[noreturn]] void fail(const std::string& why) {
  std::fprintf(stderr, "harbor-city-fuzz: %s\n", why.c_str());
  writeCrashInput();
  std::abort();
}

// The process id in the name keeps fuzzers running side by side apart.
std::string scratchFolder(const std::string& target) {
  std::error_code ec;
  fs::path base = fs::is_directory("/dev/shm", ec) && ::access("/dev/shm", W_OK) == 0 ? fs::path("/dev/shm")
                                                                                      : fs::temp_directory_path();
  fs::path dir = base / ("hc-fuzz-" + target + "-" + std::to_string(::getpid()));
  // Process ids come round again, so a folder left by a crashed run may already have this name.
  fs::remove_all(dir, ec);
  fs::create_directories(dir);
  gScratch.push_back(dir.string());
  return dir.string();
}

// Neither list can stay empty: an empty corpus gets one empty input and the numbers join the
// dictionary. The picks in next and mutateBytes rely on this, as they index both without a check.
Mutator::Mutator(uint64_t seed, std::vector<std::string> corpus, std::vector<std::string> dictionary, bool json)
    : rng_(seed), corpus_(std::move(corpus)), dict_(std::move(dictionary)), json_(json) {
  if (corpus_.empty()) corpus_.push_back("");
  for (const char* n : kNumbers) dict_.push_back(n);
}

std::string Mutator::next() {
  auto pick = [&](size_t n) { return static_cast<size_t>(rng_() % n); };
  // Every seed as it is first, then mutations.
  if (round_ < corpus_.size()) return corpus_[round_++];
  ++round_;
  std::string s = corpus_[pick(corpus_.size())];
  int edits = 1 + static_cast<int>(pick(6));
  for (int i = 0; i < edits; ++i) {
    // About half the edits of a JSON input are tree edits. Once a byte edit has broken the syntax,
    // mutateTree refuses and the remaining edits work on bytes too.
    if (json_ && pick(2) == 0 && mutateTree(s)) continue;
    mutateBytes(s);
  }
  // The deep nesting of mutateTree can pass this cap: 30,099 levels of 29 bytes are about 870,000
  // bytes. Cutting at 262,144 then leaves thousands of brackets unclosed. Seeds returned above are
  // not cut.
  if (s.size() > 256 * 1024) s.resize(256 * 1024);
  return s;
}

// Makes one edit that needs no valid syntax. Edits that need an existing byte do nothing on an
// empty string, while the inserting ones can make it grow again.
void Mutator::mutateBytes(std::string& s) {
  auto pick = [&](size_t n) { return n == 0 ? size_t{0} : static_cast<size_t>(rng_() % n); };
  // May equal the size, so an insertion can also land at the very end.
  size_t at = pick(s.size() + 1);
  switch (pick(8)) {
    case 0:  // flip a bit
      if (!s.empty()) s[pick(s.size())] ^= static_cast<char>(1u << pick(8));
      break;
    case 1: {  // an interesting byte
      static const char bytes[] = {'\0', '\xff', '"', '{', '}', '[', ']', ',', ':', '\\', '\n', ' ', '#', '\xc3'};
      if (!s.empty()) s[pick(s.size())] = bytes[pick(sizeof bytes)];
      break;
    }
    case 2:  // delete a run
      // erase stops at the end of the string, so the length needs no check.
      if (!s.empty()) s.erase(pick(s.size()), 1 + pick(16));
      break;
    case 3: {  // random bytes
      std::string r(1 + pick(8), ' ');
      for (char& c : r) c = static_cast<char>(rng_());
      s.insert(at, r);
      break;
    }
    case 4:
    case 5:  // a word of the dictionary
      s.insert(at, dict_[pick(dict_.size())]);
      break;
    case 6: {  // a copy of a run somewhere else: nesting, repetition
      if (s.empty()) break;
      // The length stays inside the string: with 10 bytes and from at 8, it is 1 or 2. substr
      // makes its own copy before s changes.
      size_t from = pick(s.size()), len = 1 + pick(std::min<size_t>(s.size() - from, 64));
      s.insert(at, s.substr(from, len));
      break;
    }
    case 7: {  // the tail of another input
      const std::string& o = corpus_[pick(corpus_.size())];
      // Both cuts may fall at either end, so the result can be one whole input, both joined, or
      // nothing.
      s = s.substr(0, at) + o.substr(pick(o.size() + 1));
      break;
    }
  }
}

// Edits the input as a parsed document and writes it back as text. When it returns false, s is
// unchanged and next falls back to a byte edit.
bool Mutator::mutateTree(std::string& s) {
  // A document nested thousands deep stays text (dumping it again would recurse as deep).
  int depth = 0, deepest = 0;
  // Counts brackets inside strings as well, so this is an estimate; a high one only costs a tree
  // edit.
  for (char c : s) {
    if (c == '[' || c == '{') deepest = std::max(deepest, ++depth);
    if (c == ']' || c == '}') --depth;
  }
  if (deepest > 500) return false;
  // With exceptions off, bad JSON comes back as a discarded value instead of a throw.
  json doc = json::parse(s, nullptr, false);
  if (doc.is_discarded()) return false;
  auto pick = [&](size_t n) { return n == 0 ? size_t{0} : static_cast<size_t>(rng_() % n); };
  // Walk down to a random node.
  json* node = &doc;
  // Each step goes on with a chance of three in four, so the root itself is often the node chosen.
  // The walk also ends at a scalar, at an empty container or after 12 steps.
  for (int depth = 0; depth < 12 && (node->is_object() || node->is_array()) && !node->empty() && pick(4) != 0;
       ++depth) {
    auto it = node->begin();
    std::advance(it, static_cast<long>(pick(node->size())));
    node = &*it;
  }
  auto scalar = [&]() -> json {
    switch (pick(6)) {
      case 0:
        return json(nullptr);
      case 1:
        return json(pick(2) == 0);
      case 2:
        return json::parse(kNumbers[pick(std::size(kNumbers) - 4)], nullptr, false);
      case 3:
        return json(dict_[pick(dict_.size())]);
      case 4:
        return json::array();
      default:
        return json::object();
    }
  };
  switch (pick(6)) {
    case 0:  // another value
      *node = scalar();
      break;
    case 1: {  // nest it deeper (far deeper by text: a dump of a very deep tree would recurse)
      if (pick(4) == 0) {
        std::string text = node->dump();
        size_t levels = 100 + pick(30000);
        std::string open, close;
        for (size_t i = 0; i < levels; ++i) open += R"({"name": "L", "children": [)", close += "]}";
        *node = nullptr;
        // The null marks the place for the nested text. With {"a":5} and the 5 chosen, this dump
        // is {"a":null}, and those four characters become the openers, the 5 and the closers. The
        // first null in the text is taken, so one that stands earlier receives the nesting
        // instead.
        std::string whole = doc.dump();
        size_t at = whole.find("null");
        s = at == std::string::npos ? open + text + close
                                    : whole.substr(0, at) + open + text + close + whole.substr(at + 4);
        // s already holds the final text, so the dump at the end is skipped. Each level opens two
        // brackets, so from about 250 levels on the depth check above turns further tree edits
        // away.
        return true;
      }
      json deep = *node;
      size_t levels = 1 + pick(80);
      for (size_t i = 0; i < levels; ++i) deep = pick(3) == 0 ? json::array({deep}) : json{{"children", {deep}}};
      *node = std::move(deep);
      break;
    }
    // A key that is already there gets a new value, an array gets an item, and a scalar is
    // replaced.
    case 2:  // a key from the dictionary
      if (node->is_object())
        (*node)[dict_[pick(dict_.size())]] = scalar();
      else if (node->is_array())
        node->push_back(scalar());
      else
        *node = scalar();
      break;
    case 3:  // a key or item less
      if ((node->is_object() || node->is_array()) && !node->empty()) {
        auto it = node->begin();
        std::advance(it, static_cast<long>(pick(node->size())));
        node->erase(it);
      }
      break;
    case 4:  // a sibling twice
      if (node->is_array() && !node->empty())
        node->push_back((*node)[pick(node->size())]);
      else if (node->is_object() && !node->empty()) {
        auto it = node->begin();
        std::advance(it, static_cast<long>(pick(node->size())));
        // An object cannot hold a key twice, so the copy goes in under a longer key: "name" gives
        // "name2". An entry already there is overwritten.
        json copy = it.value();
        (*node)[it.key() + "2"] = std::move(copy);
      }
      break;
    case 5: {  // a part of another input
      // A seed that does not parse leaves the node as it was.
      json other = json::parse(corpus_[pick(corpus_.size())], nullptr, false);
      if (!other.is_discarded()) *node = std::move(other);
      break;
    }
  }
  try {
    s = doc.dump();
  } catch (const json::exception&) {
    // dump throws on a string that is not valid UTF-8; s has not been assigned yet.
    return false;
  }
  return true;
}

}  // namespace hc::fuzz

namespace {

int usage() {
  std::fputs(
      "usage: harbor-city-fuzz console|scene|animation|settings|all [--seconds S | --runs N] [--seed N]\n"
      "                        [--corpus DIR] [--replay FILE]\n"
      "  --corpus DIR is the folder of seed inputs (for all: the folder holding one per target)\n",
      stderr);
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  using namespace hc::fuzz;
  if (argc < 2) return usage();
  std::string which = argv[1];
  double seconds = 10;
  // Below zero means the time budget decides; 0 or more is an exact count and the seconds are
  // ignored.
  long long runs = -1;
  uint64_t seed = 1;
  fs::path corpusDir = HC_FUZZ_CORPUS;
  std::string replay;
  for (int i = 2; i < argc; ++i) {
    std::string a = argv[i];
    // Every option takes a value, so a last option without one ends in the usage text.
    const char* v = i + 1 < argc ? argv[i + 1] : nullptr;
    if (!v) return usage();
    ++i;
    if (a == "--seconds")
      seconds = std::atof(v);
    else if (a == "--runs")
      runs = std::atoll(v);
    else if (a == "--seed")
      seed = std::strtoull(v, nullptr, 10);
    else if (a == "--corpus")
      corpusDir = v;
    else if (a == "--replay")
      replay = v;
    else
      return usage();
  }
  std::vector<std::string> names = which == "all"
                                       ? std::vector<std::string>{"console", "scene", "animation", "settings"}
                                       : std::vector<std::string>{which};
  // For a single target, the folder may be its own or the one above: if it has a subfolder named
  // after the target, that is used, otherwise the folder itself.
  bool nested = which == "all" || fs::is_directory(corpusDir / which);

  // The symbol is weak, so its address is null in a build without the sanitizers.
  if (__sanitizer_set_death_callback) __sanitizer_set_death_callback(onDeath);
  for (int s : {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT}) ::signal(s, onFatalSignal);
  // Registered after gScratch was constructed, so it runs before that list is destroyed.
  std::atexit(removeScratch);

  for (const std::string& name : names) {
    std::unique_ptr<Target> t = name == "console"     ? consoleTarget()
                                : name == "scene"     ? sceneTarget()
                                : name == "animation" ? animationTarget()
                                : name == "settings"  ? settingsTarget()
                                                      : nullptr;
    if (!t) return usage();
    // Set before the target runs; the target and seed in the name keep the files of an "all" run
    // apart.
    gCrashFile = (fs::current_path() / ("fuzz-crash-" + name + "-seed" + std::to_string(seed) + ".txt")).string();
    // A replay runs the file once, unmutated, through each chosen target and needs no corpus.
    if (!replay.empty()) {
      gInput = readFile(replay);
      t->run(gInput);
      std::printf("%s: the input ran clean\n", name.c_str());
      continue;
    }
    std::vector<std::string> corpus;
    fs::path dir = nested ? corpusDir / name : corpusDir;
    std::error_code ec;
    std::vector<fs::path> files;
    // A missing folder sets ec and gives no entries, which the empty corpus check below reports.
    for (const auto& e : fs::directory_iterator(dir, ec))
      if (e.is_regular_file()) files.push_back(e.path());
    // The Mutator picks seeds by index and directory order is not fixed, so without sorting the
    // same seed number could give other inputs.
    std::sort(files.begin(), files.end());
    for (const auto& f : files) corpus.push_back(readFile(f));
    if (corpus.empty()) {
      std::fprintf(stderr, "harbor-city-fuzz: no seed inputs in %s\n", dir.c_str());
      return 2;
    }
    Mutator m(seed, corpus, t->dictionary(), t->json());
    auto start = std::chrono::steady_clock::now();
    long long n = 0;
    double spent = 0;
    // The time is read after each input, so a slow one can run past the budget.
    while (runs >= 0 ? n < runs : spent < seconds) {
      // Stored before the run because the crash handlers write out gInput.
      gInput = m.next();
      t->run(gInput);
      ++n;
      spent = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    }
    std::printf("%s: %lld inputs ran clean in %.1f s (seed %llu, %zu seeds)\n", name.c_str(), n, spent,
                static_cast<unsigned long long>(seed), corpus.size());
    // A later target may die by a signal, which would lose a result still in the buffer.
    std::fflush(stdout);
  }
  return 0;
}
