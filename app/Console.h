#pragma once
// The game console: one command set for the in-game console, scripts (--exec) and tests. Every command
// answers exactly one line (`ok`, `ok VALUE` or `error MESSAGE`); log lines written while it runs are
// echoed before the answer as `log TEXT`.
#include <functional>
#include <iosfwd>
#include <string>
#include <string_view>
#include <vector>

namespace hc {

class Engine;
class Object;
class ContentLoader;

class Console {
 public:
  explicit Console(Engine& engine);

  // Runs one line. Returns every output line: the echoed log lines, then the answer (nothing for a blank
  // or comment line).
  std::vector<std::string> run(std::string_view line);
  // Runs a whole script, line by line as it arrives, writing the output. Stops after `quit`.
  void runStream(std::istream& in, std::ostream& out);

  // True while every command answered ok and every expect held.
  bool allOk() const { return allOk_; }
  // How the console advances the game by one frame of 1/60 s: the engine's frame alone by default; the
  // window's runner also draws it, so a script can be watched.
  void setFrameRunner(std::function<void()> run) { frameRunner_ = std::move(run); }
  bool quitRequested() const { return quit_; }

  // Finds an object by the console's rules: a name or a path of names from a root, `#N` picking the N-th
  // object of that name in scene order; an active object first, else an inactive one.
  Object* findObject(std::string_view spec, std::string& error) const;
  // The name that finds `o` again (with `#N` where others share its name).
  std::string nameOf(const Object& o) const;

  static std::vector<std::string> split(std::string_view line, std::string& error);

 private:
  using Words = std::vector<std::string>;
  std::string answer(const Words& w);  // "ok ..." or "error ..."
  std::string doLoad(const std::string& scene);
  std::string doGet(const Words& w);
  std::string doSet(const Words& w);
  std::string doFind(const Words& w);
  std::string doPref(const Words& w);
  std::string doStatic(const Words& w);
  std::string doAds(const Words& w);
  std::string doExpect(const Words& w);
  std::string doHeldKey(const Words& w);  // down KEY / up KEY
  std::string doAxis(const Words& w);
  std::string doGoto(const Words& w);
  std::string doCall(const Words& w, bool message);
  std::string runFrames(int n);

  void advanceFrame();

  Engine& engine_;
  std::function<void()> frameRunner_;
  bool allOk_ = true;
  bool quit_ = false;
};

}  // namespace hc
