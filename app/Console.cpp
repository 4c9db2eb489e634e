// The console itself: a line run through the command table, with the log lines it caused echoed before
// its answer; `help` and `expect`, which read the table and the answers.
#include "app/Console.h"

#include <istream>
#include <ostream>

#include "app/ConsoleParser.h"
#include "platform/core/Engine.h"
#include "platform/core/Scene.h"
#include "platform/render/FrameStats.h"

namespace hc {

using namespace console;

namespace {

// An expect may hold an expect (which tests that one); deeper than this is a mistake in the script.
constexpr int kMaxExpectNesting = 4;

}  // namespace

Console::Console(Engine& engine) : engine_(engine) {}

// Turns one line of text into its output. A line that splits to no words without an error returns
// nothing and leaves allOk_ as it was; a line that cannot be split skips answer() but still gives
// an error answer, so it counts as a failure.
std::vector<std::string> Console::run(std::string_view line) {
  std::vector<std::string> out;
  std::string splitError;
  Words w = split(line, splitError);
  if (w.empty() && splitError.empty()) return out;
  // The log position is taken before the command runs, so that since(from) gives just the lines
  // logged from here on. Taken after answer(), it would miss the very lines this command caused.
  uint64_t from = engine_.log().next();
  std::string a = splitError.empty() ? answer(w) : err(splitError);
  // The echo filter is asked after the command has run, so a `log` command already applies to the
  // lines logged during its own run.
  for (const LogLine& l : engine_.log().since(from))
    if (engine_.log().echo().shows(l)) out.push_back("log " + l.text);
  // rfind with position 0 tests whether the answer starts with "ok". This only clears the flag, so
  // a later success does not make up for an earlier failure.
  if (a.rfind("ok", 0) != 0) allOk_ = false;
  out.push_back(std::move(a));
  return out;
}

// quit_ is tested before getline, so nothing more is read from the stream once the run has ended.
// The flush after each line lets a program at the other end of a pipe read the answer before it
// sends its next line.
void Console::runStream(std::istream& in, std::ostream& out) {
  std::string line;
  while (!quit_ && std::getline(in, line)) {
    for (const std::string& l : run(line)) out << l << '\n';
    out.flush();
    // The game may ask to end by itself, without a `quit` line; copying that request here stops
    // the script as well.
    if (engine_.quitRequested()) quit_ = true;
  }
}

// Answers with the number of frames that really ran, which is below `n` when the engine is asked
// to quit on the way and may differ from `n` under the wall clock.
std::string Console::runFrames(int n) {
  int done = 0;
  if (wallClock_) {
    // Under the wall clock `n` is a span of time, not a count. For n = 30 the budget is 0.5 s;
    // with frames of 0.125 s the loop stops after four and answers "ok 4". The test on `done`
    // gives even a tiny budget one frame, while n = 0 runs none.
    const double budget = n / 60.0;
    for (double spent = 0.0; n > 0 && (done == 0 || spent < budget) && !engine_.quitRequested(); ++done)
      spent += advanceFrame();
    return ok(std::to_string(done));
  }
  // Without a wall clock each frame counts as one, however long it takes to compute, so a script
  // gets the same number of frames on a slow machine as on a fast one.
  for (; done < n && !engine_.quitRequested(); ++done) advanceFrame();
  return ok(std::to_string(done));
}

// The one place here where a frame is run, so that each frame updates loadsFramed_. The wall clock
// runner wins over the frame runner when both are set, and only it reports a measured time; the
// other two ways stand for 1/60 s.
double Console::advanceFrame() {
  double real = 1.0 / 60.0;
  if (wallClock_)
    real = wallClock_();
  else if (frameRunner_)
    frameRunner_();
  else
    engine_.frame(1.0f / 60.0f);
  // Read after the frame, so a scene loaded during the frame counts as already framed and answer()
  // adds no further frame for it.
  loadsFramed_ = engine_.scenesLoaded();
  return real;
}

// The command table. To add a command, add its row here, in alphabetical order (so that rows added at the
// same time land apart), and write its handler: a short one in the row itself, a longer one as a `do...`
// member (declared in Console.h) or in its own file. The row's word counts give the usage error for free;
// a handler that finds a word it cannot take answers usageError(w[0]) or a sharper error of its own.
std::span<const Console::Command> Console::commands() {
  // Built once, at the first call, and kept for the rest of the program, so the span and pointers
  // into it stay valid. The handlers capture nothing, which lets them convert to the plain
  // function pointer in Command; being written inside a member, they may still use the console's
  // private parts.
  static const Command table[] = {
      {"activate", "activate OBJECT true|false", 2, 2, "set the object's own active flag",
       [](Console& c, const Words& w) { return c.doActivate(w); }},
      {"ads", "ads fill on|off | ads result finished|skipped|failed", 0, 2,
       "whether the simulated adverts fill, and how the next rewarded videos end; with no words, what advert "
       "shows now: none, banner, interstitial or video",
       [](Console& c, const Words& w) { return c.doAds(w); }},
      {"app", "app background|foreground|lowmemory", 1, 1,
       "the app's life on a phone: the system sends the app to the background, brings it back, or runs low on memory",
       [](Console& c, const Words& w) { return c.doApp(w); }},
      {"axis", "axis NAME VALUE", 2, 2,
       "the named pointer axis (\"Mouse X\", \"Mouse Y\", \"Mouse ScrollWheel\") reads VALUE for the next frame; "
       "one frame runs",
       [](Console& c, const Words& w) { return c.doAxis(w); }},
      {"call", "call OBJECT OP [ARG]", 2, kAnyWords, "call a public operation (or Component.OP) on the object",
       [](Console& c, const Words& w) { return c.doCall(w, false); }},
      {"down", "down KEY", 1, 1, "press the key and keep it held over the frames that follow, until up KEY",
       [](Console& c, const Words& w) { return c.doHeldKey(w); }},
      {"expect", "expect COMMAND... == VALUE", 2, kAnyWords, "run a command and compare its value (reals within 1e-4)",
       [](Console& c, const Words& w) { return c.doExpect(w); }},
      {"find", "find tag TAG | find name NAME | find component TYPE", 2, 2,
       "the objects with that tag, name or component, in scene order",
       [](Console& c, const Words& w) { return c.doFind(w); }},
      {"finger", "finger N down X Y | finger N move X Y | finger N up", 2, 4,
       "finger N (1-10) touches, moves to or leaves the screen at pixel X, Y from the top-left, held over the frames "
       "that follow; runs no frame",
       [](Console& c, const Words& w) { return c.doFinger(w); }},
      {"get", "get OBJECT PROP", 2, 2,
       "position, rotation, active, tag, name, velocity, speed or Component.field of the object",
       [](Console& c, const Words& w) { return c.doGet(w); }},
      {"goto", "goto [--touch] X Y Z [SECONDS]", 3, 5,
       "the autopilot takes the player there on foot or in his car, as a player would (default 120 s); with "
       "--touch by fingers on the on-screen controls",
       [](Console& c, const Words& w) { return c.doGoto(w); }},
      {"help", "help [COMMAND]", 0, 1, "every command's usage, or one command's usage and what it does",
       [](Console& c, const Words& w) { return c.doHelp(w); }},
      {"hold", "hold KEY SECONDS", 2, 2, "hold the key down while frames run for that long",
       [](Console& c, const Words& w) { return c.doKey(w, false); }},
      {"load", "load SCENE", 1, 1, "load a scene and run its first frame",
       [](Console& c, const Words& w) { return c.doLoad(w[1]); }},
      {"log", "log off|on|PATTERN", 1, 1,
       "which log lines are echoed: none, all but the per-frame debug lines (the default), or only those "
       "containing PATTERN (debug lines too); the log file takes every line but the debug ones",
       [](Console& c, const Words& w) {
         // "on" leaves the filter as it was constructed, which is the default. Words other than
         // "on" and "off" become the pattern, so those two cannot themselves be searched for.
         Log::EchoFilter f;
         if (w[1] == "off")
           f.mode = Log::EchoFilter::Mode::Off;
         else if (w[1] != "on")
           f.mode = Log::EchoFilter::Mode::Matching, f.pattern = w[1];
         c.engine_.log().setEcho(f);
         return ok();
       }},
      {"move", "move OBJECT X Y Z", 4, 4, "put the object at a world position",
       [](Console& c, const Words& w) { return c.doMove(w); }},
      {"pref", "pref get KEY int|float|string | pref set KEY int|float|string VALUE | pref flush", 1, kAnyWords,
       "read or write a stored setting, or write them all to disk now",
       [](Console& c, const Words& w) { return c.doPref(w); }},
      {"press", "press OBJECT", 1, 1, "tap the button on the object as a player would; one frame runs",
       [](Console& c, const Words& w) { return c.doPress(w); }},
      {"quit", "quit", 0, 0, "end the run",
       [](Console& c, const Words&) {
         // The engine's flag ends the loops that run frames, and quit_ ends runStream. The handler
         // still returns, so the `quit` line gets its answer.
         c.engine_.quit();
         c.quit_ = true;
         return ok();
       }},
      {"raycast", "raycast X Y Z DX DY DZ", 6, 6, "the first solid collider along a ray, and its distance",
       [](Console& c, const Words& w) { return c.doRaycast(w); }},
      {"reload", "reload", 0, 0, "reload the current scene",
       [](Console& c, const Words&) {
         if (!c.engine_.scene()) return err("no scene is loaded");
         return c.doLoad(c.engine_.scene()->name());
       }},
      {"scene", "scene [name]", 0, 1, "the current scene, its game speed and object count (or just its name)",
       [](Console& c, const Words& w) { return c.doScene(w); }},
      {"screenshot", "screenshot FILE", 1, 1, "save the current view as PNG (needs the window)",
       [](Console& c, const Words& w) { return c.doScreenshot(w); }},
      {"send", "send OBJECT MESSAGE [ARG]", 2, kAnyWords, "send a named message to the object",
       [](Console& c, const Words& w) { return c.doCall(w, true); }},
      {"set", "set OBJECT Component.field VALUE", 3, kAnyWords, "write a component's field",
       [](Console& c, const Words& w) { return c.doSet(w); }},
      {"spawn", "spawn TEMPLATE X Y Z [YAW]", 4, 5, "copy a template into the scene",
       [](Console& c, const Words& w) { return c.doSpawn(w); }},
      {"speed", "speed", 0, 0, "the game speed",
       [](Console& c, const Words&) { return ok(realText(c.engine_.timeScale())); }},
      {"static", "static Class.field [VALUE]", 1, kAnyWords, "read, or write, a shared static",
       [](Console& c, const Words& w) { return c.doStatic(w); }},
      {"stats", "stats", 0, 0,
       "the last frame's drawing: draw calls, triangles, shadow casters, pixels of the main and shadow passes, "
       "and the main thread's milliseconds by part (needs the window)",
       [](Console& c, const Words&) {
         const FrameStats* s = FrameStats::of(c.engine_);
         if (!s) return err("no renderer: stats need the window (this run is headless)");
         return ok(s->line());
       }},
      {"step", "step [N]", 0, 1, "run N frames of 1/60 s (default 1)",
       [](Console& c, const Words& w) {
         // `step 0` is accepted: it runs no frame and answers "ok 0". The upper bound keeps a
         // mistyped count from tying up the script.
         int frames = 1;
         if (w.size() == 2 && (!parseInt(w[1], frames) || frames < 0 || frames > kMaxFrames))
           return err("not a frame count: " + w[1]);
         return c.runFrames(frames);
       }},
      {"tap", "tap KEY", 1, 1, "the key is down for the next frame only; one frame runs",
       [](Console& c, const Words& w) { return c.doKey(w, true); }},
      {"touch", "touch DX DY", 2, 2, "the first finger touches and moves by DX, DY pixels; one frame runs",
       [](Console& c, const Words& w) { return c.doTouch(w); }},
      {"ui", "ui", 0, 0, "the shown widgets a player reads or touches, each with its screen rectangle in pixels",
       [](Console& c, const Words& w) { return c.doUi(w); }},
      {"up", "up KEY", 1, 1, "let go of a key held with down KEY",
       [](Console& c, const Words& w) { return c.doHeldKey(w); }},
      {"wait", "wait SECONDS", 1, 1, "run frames for that many seconds of real time",
       [](Console& c, const Words& w) {
         // Has no value until frameCount succeeds, so it must not be read on the error path.
         int frames;
         if (!frameCount(w[1], frames)) return err("not a number of seconds: " + w[1]);
         return c.runFrames(frames);
       }},
  };
  return table;
}

// Names must match exactly, case included. Returns null for an unknown name, which callers have to
// test; otherwise the pointer is to a row of the static table and nobody has to free it.
const Console::Command* Console::command(std::string_view name) {
  for (const Command& k : commands())
    if (k.name == name) return &k;
  return nullptr;
}

// When no row has this name, the name itself stands in for the usage text, so a null row is never
// read.
std::string Console::usageError(std::string_view name) {
  const Command* k = command(name);
  return err("usage: " + std::string(k ? k->usage : name));
}

// Takes a command from its words to its answer: look up, count words, wait out an advert, run.
// doExpect calls it too, so an inner command goes through the same checks. `w` must hold at least
// one word; run() and doExpect both see to that.
std::string Console::answer(const Words& w) {
  const Command* k = command(w[0]);
  if (!k) return err("unknown command " + w[0]);
  // The name is not counted. `move Car 1 2` has three words after it, below the row's minimum of
  // four, so it answers the usage error and its handler can rely on w[1] to w[4] being there.
  const size_t words = w.size() - 1;
  if (words < static_cast<size_t>(k->minWords) || words > static_cast<size_t>(k->maxWords)) return usageError(k->name);
  // `expect` passes at once, but its inner command comes back through here and waits if it needs
  // to. If the advert does not close, the command is not run at all.
  if (engine_.held() && !passesUnderAdvert(k->name))
    if (std::string why = waitOutAdvert(); !why.empty()) return err(why);
  // Compared below to see whether the command loaded a scene. Say the count goes from 3 to 4 in a
  // `call`: loadsFramed_ is still 3, so one frame runs. After `load` it is already 4, because
  // doLoad ran the frame itself, and none is added.
  const uint64_t loads = engine_.scenesLoaded();
  std::string a = k->run(*this, w);
  // A command that loaded a scene outside a frame (an operation or a message that loads one) answers once
  // the new scene has run its first frame, as load does: its starts have run before the next line.
  if (engine_.scenesLoaded() != loads && engine_.scenesLoaded() != loadsFramed_ && !engine_.quitRequested())
    advanceFrame();
  return a;
}

std::string Console::doHelp(const Words& w) {
  if (w.size() == 2) {
    const Command* k = command(w[1]);
    if (!k) return err("unknown command " + w[1]);
    return ok(std::string(k->usage) + ": " + std::string(k->summary));
  }
  // The list starts with the number of commands, followed by each usage in quotes, since usages
  // contain spaces and the whole answer has to fit on one line.
  std::string v = std::to_string(commands().size());
  for (const Command& k : commands()) v += " \"" + std::string(k.usage) + "\"";
  return ok(v);
}

// Runs the words before the last "==" as a command and compares its value with the words after it.
// For `expect scene name == Garage`, eq is 3, the inner command is `scene name`, its answer "ok
// Garage" is cut to "Garage", and the two match.
std::string Console::doExpect(const Words& w) {
  int nested = 0;
  // Each level calls answer() and then this method again, so the depth is bounded before anything
  // runs. Four further `expect` words are accepted; the fifth is refused.
  for (size_t i = 1; i < w.size() && w[i] == "expect"; ++i)
    if (++nested > kMaxExpectNesting)
      return err("expect nested deeper than " + std::to_string(kMaxExpectNesting) + " levels");
  // The last "==" wins, so a nested expect keeps its own: in `expect expect scene name == A == B`
  // the inner command is `expect scene name == A`. An expected value therefore cannot contain "=="
  // as a word of its own.
  size_t eq = 0;
  for (size_t i = 1; i < w.size(); ++i)
    if (w[i] == "==") eq = i;
  // eq is 0 when there is no "==" and 1 when no command stands before it; either way there is
  // nothing to run.
  if (eq < 2) return usageError(w[0]);
  Words inner(w.begin() + 1, w.begin() + static_cast<long>(eq));
  std::string expected = join(w, eq + 1);
  // A single empty word after "==" was written as a quoted empty text. It is turned back into two
  // quote marks because that is how `pref get` answers an empty string.
  if (eq + 2 == w.size() && w[eq + 1].empty()) expected = "\"\"";
  std::string got = answer(inner);
  // A bare "ok" has no value, "ok VALUE" loses its first three characters, and an error is kept
  // whole so that the failure message can show it.
  std::string actual = got == "ok" ? std::string() : got.rfind("ok ", 0) == 0 ? got.substr(3) : got;
  // The answer must be ok as well as equal: an error does not satisfy an expect, even when its
  // text is the expected one.
  if (got.rfind("ok", 0) == 0 && sameValue(expected, actual)) return ok();
  return err("expected " + expected + ", got " + (actual.empty() ? "nothing" : actual));
}

}  // namespace hc
