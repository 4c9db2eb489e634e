#pragma once
// The game console: one command set for the in-game console, scripts (--exec) and tests. Every command
// answers exactly one line (`ok`, `ok VALUE` or `error MESSAGE`); log lines written while it runs are
// echoed before the answer as `log TEXT`.
//
// The commands are the rows of one table (Console::commands(), in Console.cpp): name, usage, how many words
// may follow the name, a one-line summary and the handler. Dispatch, usage errors and `help` all read it.
#include <cstdint>
#include <functional>
#include <iosfwd>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace hc {

class Engine;
class Object;
class ContentLoader;

class Console {
 public:
  using Words = std::vector<std::string>;

  // One row of the command table. `minWords` and `maxWords` count the words after the name (kAnyWords: no
  // upper bound); a line outside them answers "error usage: USAGE" before the handler runs. The handler gets
  // the whole line's words (w[0] is the name) and answers "ok ..." or "error ...".
  static constexpr int kAnyWords = 1 << 20;
  struct Command {
    std::string_view name;
    std::string_view usage;
    int minWords;
    int maxWords;
    std::string_view summary;
    std::string (*run)(Console& c, const Words& w);
  };
  // Every command, in alphabetical order.
  static std::span<const Command> commands();
  static const Command* command(std::string_view name);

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
  // At the wall clock's pace, as a player's game runs in its window: `run` advances one frame by the real
  // time since the last and answers those seconds. A command's frames of 1/60 s then stand for that much
  // real time, in however many frames it takes (at least one).
  void setWallClockRunner(std::function<double()> run) { wallClock_ = std::move(run); }
  bool quitRequested() const { return quit_; }

  // Finds an object by the console's rules: a name or a path of names from a root, `#N` picking the N-th
  // object of that name in scene order; an active object first, else an inactive one.
  Object* findObject(std::string_view spec, std::string& error) const;
  // The name that finds `o` again (with `#N` where others share its name).
  std::string nameOf(const Object& o) const;

  static std::vector<std::string> split(std::string_view line, std::string& error);

 private:
  std::string answer(const Words& w);  // "ok ..." or "error ..."
  static std::string usageError(std::string_view name);
  std::string doLoad(const std::string& scene);
  std::string doScene(const Words& w);
  std::string doKey(const Words& w, bool tap);
  std::string doTouch(const Words& w);
  std::string doPress(const Words& w);
  std::string doActivate(const Words& w);
  std::string doMove(const Words& w);
  std::string doSpawn(const Words& w);
  std::string doRaycast(const Words& w);
  std::string doScreenshot(const Words& w);
  std::string doHelp(const Words& w);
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
  std::string doFinger(const Words& w);  // ConsoleTouch.cpp
  std::string doUi(const Words& w);      // ConsoleTouch.cpp
  std::string doApp(const Words& w);     // ConsoleTouch.cpp
  std::string doCall(const Words& w, bool message);
  std::string runFrames(int n);
  // While a full-screen advert holds the game (ConsoleAdverts.cpp).
  static bool passesUnderAdvert(std::string_view command);
  std::string waitOutAdvert();  // empty once the game goes on, else why not

  double advanceFrame();  // the real seconds the frame stood for

  Engine& engine_;
  std::function<void()> frameRunner_;
  std::function<double()> wallClock_;
  bool allOk_ = true;
  bool quit_ = false;
  uint64_t loadsFramed_ = 0;  // scene loads the engine had made when the console last ran a frame
};

}  // namespace hc
