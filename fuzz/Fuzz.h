#pragma once
// The game's fuzz driver: seeded mutation of a small corpus of inputs, run against one target at a time
// in the sanitizer build. A target throws nothing and aborts (after printing why) when an input breaks a
// rule it checks; the sanitizers abort on memory faults and undefined behaviour. Either way the input
// that did it is written to a file first.
#include <functional>
#include <memory>
#include <random>
#include <string>
#include <string_view>
#include <vector>

namespace hc::fuzz {

class Target {
 public:
  virtual ~Target() = default;
  virtual const char* name() const = 0;
  // Whether the inputs are JSON documents (the mutator then also edits them as trees).
  virtual bool json() const { return true; }
  // Words and fragments worth inserting.
  virtual std::vector<std::string> dictionary() const = 0;
  virtual void run(std::string_view input) = 0;
};

std::unique_ptr<Target> consoleTarget();
std::unique_ptr<Target> sceneTarget();
std::unique_ptr<Target> animationTarget();
std::unique_ptr<Target> settingsTarget();

class Mutator {
 public:
  Mutator(uint64_t seed, std::vector<std::string> corpus, std::vector<std::string> dictionary, bool json);
  // A new input: a corpus item (now and then left as it is) with a few mutations on top.
  std::string next();

 private:
  void mutateBytes(std::string& s);
  bool mutateTree(std::string& s);

  std::mt19937_64 rng_;
  std::vector<std::string> corpus_, dict_;
  bool json_;
  size_t round_ = 0;
};

// Stops the run with `why` and the input (written to the crash file).
[[noreturn]] void fail(const std::string& why);
// A folder of its own for one target's files (in memory where the machine has /dev/shm), removed at exit.
std::string scratchFolder(const std::string& target);

}  // namespace hc::fuzz
