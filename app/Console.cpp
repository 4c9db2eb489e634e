/*
 * Turns text lines into actions on a running engine and answers each command with one string
 * starting "ok" or "error". A line goes through run, which splits it into words, and answer, which
 * finds the command's row in a static table, checks the word count and calls the handler. Handlers
 * reach objects through findObject, whose naming nameOf mirrors, so a printed name can be typed
 * back. Frames the console runs pass through advanceFrame, whichever command asked for them. Two
 * flags outlive a command: one ends the stream loop, the other records that some answer was not
 * ok.
 */
#include "app/Console.h"

#include <cmath>
#include <istream>
#include <ostream>

#include "app/Autopilot.h"
#include "platform/adsdk/AdSimulation.h"
#include "platform/core/Engine.h"
#include "platform/core/Object.h"
#include "platform/core/Registry.h"
#include "platform/core/Scene.h"
#include "platform/core/Screenshot.h"
#include "platform/navigation/NavMeshAgent.h"
#include "platform/physics/CharacterController.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/RigidBody.h"
#include "platform/ui/Widgets.h"

namespace hc {

namespace {

// Upper limit for any frame count a command accepts. At 60 frames a second it is about 166,667
// seconds, or some 46 hours, and it keeps the float to int conversion in frameCount within range.
constexpr int kMaxFrames = 10'000'000;
// An expect may hold an expect (which tests that one); deeper than this is a mistake in the script.
constexpr int kMaxExpectNesting = 4;

// An empty value gives a bare "ok" with no trailing space. doExpect relies on this: it treats
// exactly "ok" as an empty value and otherwise cuts the three characters "ok " off the front.
std::string ok(const std::string& v = {}) { return v.empty() ? "ok" : "ok " + v; }
// The prefix must not begin with "ok", because run and doExpect tell success from failure by the
// first two characters alone.
std::string err(const std::string& why) { return "error " + why; }

// Joins words[from, to) with single spaces; a range that starts past the end gives empty text. The
// words come without their quotes and original spacing, so a "b  c" typed in quotes keeps its
// inner blanks while blanks between words shrink to one.
std::string join(const std::vector<std::string>& w, size_t from, size_t to = std::string::npos) {
  std::string s;
  for (size_t i = from; i < w.size() && i < to; ++i) {
    if (i > from) s += ' ';
    s += w[i];
  }
  return s;
}

// Splits "Name#3" into the name and the 1-based index (0 when none is given).
bool splitIndex(std::string_view seg, std::string& name, int& index) {
  index = 0;
  // The last # counts, so "A#B#2" is the name "A#B" with index 2. A # at the very end belongs to
  // the name, while "A#0" and "A#x" are refused rather than taken as plain names.
  size_t hash = seg.rfind('#');
  if (hash == std::string_view::npos || hash + 1 == seg.size()) {
    name = seg;
    return true;
  }
  int n = 0;
  if (!parseInt(seg.substr(hash + 1), n) || n < 1) return false;
  name = seg.substr(0, hash);
  index = n;
  return true;
}

// The console names objects as it finds them.
class ConsoleResolver : public RefResolver {
 public:
  explicit ConsoleResolver(const Console& c) : c_(c) {}
  Object* resolve(std::string_view ref, std::string& error) override { return c_.findObject(ref, error); }

 private:
  // Only a reference is held, so a resolver must not outlive its console. The handlers create one
  // on the stack for a single field or static access.
  const Console& c_;
};

// Seconds of real time as a number of frames of 1/60 s.
bool frameCount(const std::string& text, int& frames) {
  float s;
  // The range is tested before rounding so that the result fits an int. Zero seconds is allowed
  // and means no frames.
  if (!parseReal(text, s) || s < 0 || s * 60 > kMaxFrames) return false;
  // Rounds to the nearest frame: 0.5 s gives 30 frames, 0.01 s (0.6 of a frame) gives 1, and 0.008
  // s (0.48) gives 0.
  frames = static_cast<int>(std::lround(s * 60.0f));
  return true;
}

// Parses an operation's argument from console words.
bool parseArg(const std::vector<std::string>& words, size_t from, ValueKind kind, Value& out, std::string& why) {
  std::string text = join(words, from);
  // Counts words rather than looking at the text, because a quoted empty argument is one word
  // whose text is empty. The subtraction is guarded since size_t would wrap when there are no
  // words from that position on.
  size_t count = words.size() > from ? words.size() - from : 0;
  switch (kind) {
    case ValueKind::None:
      // The comma expression sets the reason and then yields false, so each refusal both explains
      // itself and fails in one statement.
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
      // Quoted text arrives as one word however many blanks it holds, so more than one word means
      // the quotes were left out. No word at all is accepted as empty text.
      if (count > 1) return why = "takes one text (quote it)", false;
      out = text;
      return true;
    case ValueKind::Vec3: {
      glm::vec3 v;
      // The count is tested first, which is what makes the three indexed reads below it valid.
      if (count != 3 || !parseReal(words[from], v.x) || !parseReal(words[from + 1], v.y) ||
          !parseReal(words[from + 2], v.z))
        return why = "takes three numbers", false;
      out = v;
      return true;
    }
  }
  return false;
}

// How fast the object moves, from what moves it: its rigid body while in the physics world, else its enabled
// character mover, else its enabled navigation agent.
bool velocityOf(const Object& o, glm::vec3& velocity) {
  if (const auto* rb = o.get<RigidBody>(); rb && rb->inWorld()) {
    velocity = rb->velocity();
    return true;
  }
  if (const auto* cc = o.get<CharacterController>(); cc && cc->isActiveAndEnabled()) {
    velocity = cc->velocity;
    return true;
  }
  if (const auto* agent = o.get<NavMeshAgent>(); agent && agent->isActiveAndEnabled()) {
    velocity = agent->velocity();
    return true;
  }
  return false;
}

// A message argument takes the type its text reads as.
Value guessArg(const std::vector<std::string>& words, size_t from) {
  if (words.size() <= from) return {};
  // Exactly three words that all read as numbers become a vector. Otherwise the words are joined
  // and tried as one value, so "1 2" ends up as text.
  if (words.size() == from + 3) {
    glm::vec3 v;
    if (parseReal(words[from], v.x) && parseReal(words[from + 1], v.y) && parseReal(words[from + 2], v.z)) return v;
  }
  const std::string text = join(words, from);
  int i;
  float f;
  // An integer is tried before a real, since "3" would read as both: "3" is sent as an int and
  // "3.5" as a float. Booleans must be spelled exactly true or false, and whatever is left goes as
  // text.
  if (parseInt(text, i)) return i;
  if (parseReal(text, f)) return f;
  if (text == "true") return true;
  if (text == "false") return false;
  return text;
}

// Values compare word by word; reals within 1e-4.
bool sameValue(const std::string& expected, const std::string& actual) {
  // Both sides are cut into words first, so a position compares number by number: "1 2 3" equals
  // "1.00005 2 3". A different number of words is a mismatch at once.
  auto a = codec::splitWords(expected), b = codec::splitWords(actual);
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    if (a[i] == b[i]) continue;
    float x, y;
    // The tolerance applies only when both words read as numbers; other words must match exactly.
    if (parseReal(a[i], x) && parseReal(b[i], y) && std::fabs(x - y) <= 1e-4f) continue;
    return false;
  }
  return true;
}

}  // namespace

Console::Console(Engine& engine) : engine_(engine) {}

// Cuts a line into words at blanks, with double quotes keeping blanks inside one word. A quote
// counts only at the start of a word, and there is no escape for a quote within quotes. On an
// unclosed quote the result is empty and error is set, so the caller must look at error to tell
// that from a blank line.
std::vector<std::string> Console::split(std::string_view line, std::string& error) {
  std::vector<std::string> words;
  size_t i = 0;
  while (i < line.size()) {
    char c = line[i];
    if (c == ' ' || c == '\t' || c == '\r') {
      ++i;
      continue;
    }
    // A # opens a comment only at the start of the line or after a blank, which leaves the index
    // in "Car#2" alone.
    if (c == '#' && (i == 0 || line[i - 1] == ' ' || line[i - 1] == '\t')) break;  // a comment
    std::string w;
    if (c == '"') {
      size_t end = line.find('"', i + 1);
      if (end == std::string_view::npos) {
        error = "unclosed quote";
        return {};
      }
      // The text between the quotes is taken as it stands and may be empty, so "" still yields a
      // word. Scanning resumes straight after the closing quote, even if no blank follows it.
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

// Resolves "Name", "Name#2" or a path such as "Root/Child#2/Leaf" one segment at a time, each
// segment narrowing the search to the children of the object found before. Returns null with error
// set when no scene is loaded, a segment is malformed or nothing matches.
Object* Console::findObject(std::string_view spec, std::string& error) const {
  Scene* scene = engine_.scene();
  if (!scene) return error = "no scene is loaded", nullptr;
  std::vector<std::string_view> segs;
  for (size_t start = 0;;) {
    size_t slash = spec.find('/', start);
    // At least one segment is always added, and doubled, leading or trailing slashes add empty
    // ones, which are refused below as a bad name.
    segs.push_back(spec.substr(start, slash == std::string_view::npos ? std::string_view::npos : slash - start));
    if (slash == std::string_view::npos) break;
    start = slash + 1;
  }
  // With an index, the candidate at that 1-based place is taken, active or not. Without one, the
  // first active candidate wins and an inactive one is only a fallback. So with two active objects
  // X, "activate X false" switches off the first, and "activate X true" then picks the second; X#1
  // still reaches the first.
  auto pick = [&](const std::vector<Object*>& candidates, int index) -> Object* {
    if (index > 0)
      return static_cast<size_t>(index) <= candidates.size() ? candidates[static_cast<size_t>(index) - 1] : nullptr;
    for (Object* o : candidates)
      if (o->activeInHierarchy()) return o;
    return candidates.empty() ? nullptr : candidates.front();
  };
  Object* current = nullptr;
  for (size_t s = 0; s < segs.size(); ++s) {
    std::string name;
    int index;
    if (!splitIndex(segs[s], name, index) || name.empty())
      return error = "bad object name \"" + std::string(spec) + "\"", nullptr;
    std::vector<Object*> candidates;
    // A lone name matches objects at any depth of the hierarchy, but the first segment of a longer
    // path must be an object without a parent. Objects being destroyed are passed over, so they
    // take up no index.
    if (s == 0) {
      for (const auto& o : scene->objects())
        if (o && !o->destroying() && o->name() == name && (segs.size() == 1 || !o->transform().parent()))
          candidates.push_back(o.get());
    } else {
      for (const auto& h : current->transform().children())
        if (Object* c = h.get(); c && c->name() == name) candidates.push_back(c);
    }
    current = pick(candidates, index);
    if (!current) return error = "no object \"" + std::string(spec) + "\"", nullptr;
  }
  return current;
}

// Gives the name a script can pass back to findObject: plain when it is unique in the scene, with
// its index when it is not. The count must skip the same objects and use the same order as the
// lone-name search there, or the index would point at another object. Needs a loaded scene. The
// index holds only until same-named objects come or go.
std::string Console::nameOf(const Object& o) const {
  int count = 0, mine = 0;
  for (const auto& x : engine_.scene()->objects()) {
    if (!x || x->destroying() || x->name() != o.name()) continue;
    ++count;
    if (x.get() == &o) mine = count;
  }
  return count > 1 ? o.name() + "#" + std::to_string(mine) : o.name();
}

// Runs one line and returns the echoed log lines it caused, followed by the answer as the last
// entry. Blank and comment lines return nothing.
std::vector<std::string> Console::run(std::string_view line) {
  std::vector<std::string> out;
  std::string splitError;
  Words w = split(line, splitError);
  if (w.empty() && splitError.empty()) return out;
  // The log position is taken before the command runs, so that just the lines written since then
  // are echoed. The filter is read afterwards, which means a "log" command already governs its own
  // lines.
  uint64_t from = engine_.log().next();
  std::string a = splitError.empty() ? answer(w) : err(splitError);
  for (const LogLine& l : engine_.log().since(from))
    if (engine_.log().echo().shows(l)) out.push_back("log " + l.text);
  // Nothing here sets the flag back, so one failed line marks the whole run.
  if (a.rfind("ok", 0) != 0) allOk_ = false;
  out.push_back(std::move(a));
  return out;
}

// Reads commands until the input ends or a quit is asked for, by the quit command or by the engine
// itself during a frame.
void Console::runStream(std::istream& in, std::ostream& out) {
  std::string line;
  while (!quit_ && std::getline(in, line)) {
    for (const std::string& l : run(line)) out << l << '\n';
    // Flushed after each line so that a program driving the console through a pipe sees the answer
    // before it sends its next command.
    out.flush();
    if (engine_.quitRequested()) quit_ = true;
  }
}

// Answers with the number of frames actually run, which is below n when the engine asks to quit on
// the way. Zero frames is valid and answers "ok 0".
std::string Console::runFrames(int n) {
  int done = 0;
  for (; done < n && !engine_.quitRequested(); ++done) advanceFrame();
  return ok(std::to_string(done));
}

// One frame, run by the installed frame runner if there is one, else by the engine directly with a
// fixed step of 1/60 s. Commands should come through here rather than call the engine, or an
// installed runner would miss their frames.
void Console::advanceFrame() {
  if (frameRunner_)
    frameRunner_();
  else
    engine_.frame(1.0f / 60.0f);
}

std::string Console::doLoad(const std::string& scene) {
  // Success is judged by the count of loaded scenes, not by the current scene's name, which would
  // look the same after a failed reload of that scene.
  uint64_t before = engine_.scenesLoaded();
  engine_.loadScene(scene);
  if (engine_.scenesLoaded() == before) return err("scene \"" + scene + "\" was not loaded");
  advanceFrame();
  return ok(engine_.scene()->name());
}

// The command table. To add a command, add its row here, in alphabetical order (so that rows added at the
// same time land apart), and write its handler: a short one in the row itself, a longer one as a `do...`
// member (declared in Console.h) or in its own file. The row's word counts give the usage error for free;
// a handler that finds a word it cannot take answers usageError(w[0]) or a sharper error of its own.
std::span<const Console::Command> Console::commands() {
  // The two numbers in a row are the fewest and most words after the command name. A handler may
  // therefore index up to its minimum without checking: a row with 2 guarantees w[1] and w[2].
  // Optional words have to be tested through w.size(), which also counts the name, so goto's
  // optional seconds are present when the size is 5.
  static const Command table[] = {
      {"activate", "activate OBJECT true|false", 2, 2, "set the object's own active flag",
       [](Console& c, const Words& w) { return c.doActivate(w); }},
      {"ads", "ads fill on|off | ads result finished|skipped|failed", 2, 2,
       "whether the simulated adverts fill, and how the next rewarded videos end",
       [](Console& c, const Words& w) { return c.doAds(w); }},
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
      {"get", "get OBJECT PROP", 2, 2,
       "position, rotation, active, tag, name, velocity, speed or Component.field of the object",
       [](Console& c, const Words& w) { return c.doGet(w); }},
      {"goto", "goto X Y Z [SECONDS]", 3, 4,
       "the autopilot takes the player there on foot or in his car, as a player would (default 120 s)",
       [](Console& c, const Words& w) { return c.doGoto(w); }},
      {"help", "help [COMMAND]", 0, 1, "every command's usage, or one command's usage and what it does",
       [](Console& c, const Words& w) { return c.doHelp(w); }},
      {"hold", "hold KEY SECONDS", 2, 2, "hold the key down while frames run for that long",
       [](Console& c, const Words& w) { return c.doKey(w, false); }},
      {"load", "load SCENE", 1, 1, "load a scene and run its first frame",
       [](Console& c, const Words& w) { return c.doLoad(w[1]); }},
      {"log", "log off|on|PATTERN", 1, 1,
       "which log lines are echoed: none, all but the per-frame debug lines (the default), or only those "
       "containing PATTERN (debug lines too); every line still goes to the log file",
       [](Console& c, const Words& w) {
         // "on" leaves the filter as constructed, which is the default echo. Since "on" and "off"
         // are taken as modes, neither can serve as a pattern.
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
         // Both are set: the engine's request stops loops such as runFrames, and the console's own
         // flag ends runStream.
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
      {"step", "step [N]", 0, 1, "run N frames of 1/60 s (default 1)",
       [](Console& c, const Words& w) {
         int frames = 1;
         if (w.size() == 2 && (!parseInt(w[1], frames) || frames < 0 || frames > kMaxFrames))
           return err("not a frame count: " + w[1]);
         return c.runFrames(frames);
       }},
      {"tap", "tap KEY", 1, 1, "the key is down for the next frame only; one frame runs",
       [](Console& c, const Words& w) { return c.doKey(w, true); }},
      {"touch", "touch DX DY", 2, 2, "the first finger touches and moves by DX, DY pixels; one frame runs",
       [](Console& c, const Words& w) { return c.doTouch(w); }},
      {"up", "up KEY", 1, 1, "let go of a key held with down KEY",
       [](Console& c, const Words& w) { return c.doHeldKey(w); }},
      {"wait", "wait SECONDS", 1, 1, "run frames for that many seconds of real time",
       [](Console& c, const Words& w) {
         int frames;
         if (!frameCount(w[1], frames)) return err("not a number of seconds: " + w[1]);
         return c.runFrames(frames);
       }},
  };
  return table;
}

const Console::Command* Console::command(std::string_view name) {
  for (const Command& k : commands())
    if (k.name == name) return &k;
  return nullptr;
}

// Falls back to the bare name when the table has no such command, so it can be called with any
// word.
std::string Console::usageError(std::string_view name) {
  const Command* k = command(name);
  return err("usage: " + std::string(k ? k->usage : name));
}

// Looks up and runs one command, without echoing the log or recording failure, which is left to
// run. That lets doExpect call it for the command it wraps. The words must not be empty; run and
// doExpect both see to that.
std::string Console::answer(const Words& w) {
  const Command* k = command(w[0]);
  if (!k) return err("unknown command " + w[0]);
  const size_t words = w.size() - 1;
  if (words < static_cast<size_t>(k->minWords) || words > static_cast<size_t>(k->maxWords)) return usageError(k->name);
  return k->run(*this, w);
}

std::string Console::doHelp(const Words& w) {
  if (w.size() == 2) {
    const Command* k = command(w[1]);
    if (!k) return err("unknown command " + w[1]);
    return ok(std::string(k->usage) + ": " + std::string(k->summary));
  }
  // The number of commands comes first, then each usage in quotes, since a usage itself contains
  // blanks.
  std::string v = std::to_string(commands().size());
  for (const Command& k : commands()) v += " \"" + std::string(k.usage) + "\"";
  return ok(v);
}

std::string Console::doScene(const Words& w) {
  if (w.size() == 2 && w[1] != "name") return usageError(w[0]);
  Scene* s = engine_.scene();
  if (!s) return err("no scene is loaded");
  if (w.size() == 2) return ok(s->name());  // just the name, for scripts
  return ok(s->name() + " speed=" + realText(engine_.timeScale()) + " objects=" + std::to_string(s->objectCount()));
}

// Serves both "tap" (one frame) and "hold" (the frames in the given time). The key is released
// before the answer returns, even if a quit cut the frames short, unlike "down", which keeps it
// held until "up".
std::string Console::doKey(const Words& w, bool tap) {
  auto key = keyFromName(w[1]);
  if (!key) return err("unknown key " + w[1]);
  int frames = 1;
  if (!tap && !frameCount(w[2], frames)) return err("not a number of seconds: " + w[2]);
  engine_.input().pressKey(*key);
  std::string a = runFrames(frames);
  engine_.input().releaseKey(*key);
  // A tap answers a bare "ok"; a hold passes on the number of frames run.
  return tap ? ok() : a;
}

std::string Console::doTouch(const Words& w) {
  float dx, dy;
  if (!parseReal(w[1], dx) || !parseReal(w[2], dy)) return err("touch takes two numbers");
  glm::vec2 centre(960, 540);
  // The finger is first put at a fixed point and then shifted by DX, DY before the frame runs, so
  // the frame has a movement to see and not just a touch. It is lifted afterwards, so successive
  // touches don't add up.
  engine_.input().setFinger(0, centre);
  engine_.input().setFinger(0, centre + glm::vec2(dx, dy));
  runFrames(1);
  engine_.input().liftFinger(0);
  return ok();
}

std::string Console::doPress(const Words& w) {
  std::string e;
  Object* o = findObject(w[1], e);
  if (!o) return err(e);
  Button* b = o->get<Button>();
  if (!b) return err("\"" + w[1] + "\" has no button");
  std::string why;
  if (!b->pressable(&why)) return err("\"" + w[1] + "\" " + why);
  // The frame runs before the problem is reported, so a click that went wrong still has its frame,
  // just like one that worked.
  std::string problem = b->click();
  runFrames(1);
  if (!problem.empty()) return err(problem);
  return ok();
}

std::string Console::doActivate(const Words& w) {
  bool on;
  // The extra comparison holds the command to the exact words true and false, whatever other
  // spellings parseBool takes.
  if (!parseBool(w[2], on) || (w[2] != "true" && w[2] != "false")) return err("activate takes true or false");
  std::string e;
  Object* o = findObject(w[1], e);
  if (!o) return err(e);
  // Sets the object's own flag, whereas "get OBJECT active" reads the state through the hierarchy.
  // Under an inactive parent, "activate X true" can thus succeed while "get X active" still
  // answers false.
  o->setActive(on);
  return ok();
}

std::string Console::doMove(const Words& w) {
  glm::vec3 p;
  if (!parseReal(w[2], p.x) || !parseReal(w[3], p.y) || !parseReal(w[4], p.z)) return err("move takes three numbers");
  std::string e;
  Object* o = findObject(w[1], e);
  if (!o) return err(e);
  o->transform().setPosition(p);
  return ok();
}

std::string Console::doSpawn(const Words& w) {
  glm::vec3 p;
  float yaw = 0;
  if (!parseReal(w[2], p.x) || !parseReal(w[3], p.y) || !parseReal(w[4], p.z) ||
      (w.size() == 6 && !parseReal(w[5], yaw)))
    return err("spawn takes a position and an optional yaw in degrees");
  if (!engine_.content() || !engine_.content()->hasTemplate(w[1])) return err("unknown template " + w[1]);
  // The yaw is in degrees and turns about the world's Y axis; left out, it is 0.
  Object* o = engine_.spawn(w[1], p, glm::angleAxis(glm::radians(yaw), glm::vec3(0, 1, 0)));
  if (!o) return err("template " + w[1] + " could not be copied");
  // Answers with the copy's indexed name where the name is shared, so that a script can address
  // this copy and not an earlier one.
  return ok(nameOf(*o));
}

std::string Console::doRaycast(const Words& w) {
  float v[6];
  for (int i = 0; i < 6; ++i)
    if (!parseReal(w[static_cast<size_t>(i) + 1], v[i]))
      return err("raycast takes six numbers, not " + w[static_cast<size_t>(i) + 1]);
  glm::vec3 dir(v[3], v[4], v[5]);
  // Written as a negated "greater than" so that a length that is not a number is refused along
  // with zero.
  if (!(glm::length(dir) > 0.0f)) return err("raycast needs a direction that is not zero");
  PhysicsWorld* world = engine_.scene() ? engine_.scene()->system<PhysicsWorld>() : nullptr;
  if (!world) return err("this scene has no physics world");
  glm::vec3 from(v[0], v[1], v[2]);
  auto hit = world->raycast(from, dir);
  // A hit whose object can't be had counts as no hit, and the answer is "ok none" rather than an
  // error.
  Object* o = hit ? hit->object.get() : nullptr;
  if (!o) return ok("none");
  return ok(o->path() + " " + realText(hit->distance));
}

std::string Console::doScreenshot(const Words& w) {
  Screenshots* shots = engine_.service<Screenshots>();
  if (!shots) return err("no renderer: screenshots need the window (this run is headless)");
  std::string e;
  if (!shots->capture(w[1], 1, e)) return err(e);
  return ok(w[1]);
}

// Serves "send" (message true) and "call". A message goes out with an argument typed by guessArg
// and is answered ok without a word on whether anything took it. A call instead finds a declared
// operation and parses the argument by that operation's own type.
std::string Console::doCall(const Words& w, bool message) {
  std::string e;
  Object* o = findObject(w[1], e);
  if (!o) return err(e);
  if (message) {
    o->sendMessage(w[2], guessArg(w, 3));
    return ok();
  }
  std::string_view op = w[2], typeName;
  // Split at the first dot, so "Door.Open" asks for Open on Door components only, while a plain
  // "Open" goes to the first component that has it.
  if (size_t dot = op.find('.'); dot != std::string_view::npos) {
    typeName = op.substr(0, dot);
    op = op.substr(dot + 1);
  }
  for (const auto& c : o->components()) {
    if (!typeName.empty() && c->type().name != typeName) continue;
    const OpDesc* d = c->type().op(op);
    if (!d) continue;
    Value arg;
    std::string why;
    // A bad argument ends the search: later components with an operation of the same name are not
    // tried.
    if (!parseArg(w, 3, d->arg, arg, why)) return err(c->type().name + "." + std::string(op) + " " + why);
    // Returns right after the call, so the loop doesn't go on over a component list that the
    // operation may have changed.
    d->call(*c, arg);
    return ok();
  }
  // Reached only when no operation ran. The checks pick the sharpest reason: an unknown type, a
  // type this object lacks, or a component without that operation.
  if (!typeName.empty()) {
    if (!ComponentRegistry::instance().find(typeName)) return err("unknown component " + std::string(typeName));
    bool has = false;
    for (const auto& c : o->components()) has |= c->type().name == typeName;
    if (!has) return err("\"" + w[1] + "\" has no component " + std::string(typeName));
  }
  return err("\"" + w[1] + "\" has no operation " + w[2]);
}

// Tries the built-in properties first, then splits the word at its first dot into component and
// field. An object's property such as "tag" therefore needs no component name.
std::string Console::doGet(const Words& w) {
  std::string e;
  Object* o = findObject(w[1], e);
  if (!o) return err(e);
  const std::string& prop = w[2];
  if (prop == "position") return ok(vec3Text(o->transform().position()));
  if (prop == "rotation") return ok(vec3Text(o->transform().eulerAngles()));
  if (prop == "active") return ok(o->activeInHierarchy() ? "true" : "false");
  if (prop == "tag") return ok(o->tag());
  if (prop == "name") return ok(o->name());
  if (prop == "velocity" || prop == "speed") {
    glm::vec3 vel;
    if (velocityOf(*o, vel)) return ok(prop == "speed" ? realText(glm::length(vel)) : vec3Text(vel));
    return err("\"" + w[1] + "\" has no rigid body or navigation agent");
  }
  size_t dot = prop.find('.');
  if (dot == std::string::npos) return err("unknown property " + prop);
  std::string typeName = prop.substr(0, dot), field = prop.substr(dot + 1);
  const ComponentType* type = ComponentRegistry::instance().find(typeName);
  if (!type) return err("unknown component " + typeName);
  Component* c = o->get(*type);
  if (!c) return err("\"" + w[1] + "\" has no component " + typeName);
  // The enabled flag is handled before the type's field table is asked, and doSet does the same,
  // so both directions agree on the name.
  if (field == "enabled") return ok(c->enabled() ? "true" : "false");
  const FieldDesc* f = type->field(field);
  if (!f) return err(typeName + " has no field " + field);
  ConsoleResolver r(*this);
  return ok(f->toText(*c, r));
}

std::string Console::doSet(const Words& w) {
  std::string e;
  Object* o = findObject(w[1], e);
  if (!o) return err(e);
  size_t dot = w[2].find('.');
  if (dot == std::string::npos) return err("set takes Component.field, not " + w[2]);
  std::string typeName = w[2].substr(0, dot), field = w[2].substr(dot + 1);
  const ComponentType* type = ComponentRegistry::instance().find(typeName);
  if (!type) return err("unknown component " + typeName);
  Component* c = o->get(*type);
  if (!c) return err("\"" + w[1] + "\" has no component " + typeName);
  // The remaining words are joined, so a vector can be typed as three words without quotes.
  std::string value = join(w, 3);
  if (field == "enabled") {
    bool on;
    if (!parseBool(value, on)) return err("enabled takes true or false");
    c->setEnabled(on);
    return ok();
  }
  const FieldDesc* f = type->field(field);
  if (!f) return err(typeName + " has no field " + field);
  ConsoleResolver r(*this);
  // The field does its own parsing and reports failure as text; an empty reason means the value
  // was taken.
  std::string why = f->fromText(*c, value, r);
  if (!why.empty()) return err(typeName + "." + field + ": " + why);
  return ok();
}

std::string Console::doFind(const Words& w) {
  if (w[1] != "tag" && w[1] != "name" && w[1] != "component") return usageError(w[0]);
  Scene* s = engine_.scene();
  if (!s) return err("no scene is loaded");
  std::vector<Object*> found;
  if (w[1] == "tag") {
    found = s->findAllWithTag(w[2]);
  } else if (w[1] == "name") {
    found = s->findAllNamed(w[2]);
  } else {
    const ComponentType* type = ComponentRegistry::instance().find(w[2]);
    if (!type) return err("unknown component " + w[2]);
    found = s->findWithComponent(*type);
  }
  // The count leads, so a script can read it without parsing names: with two objects called Car
  // the answer is "ok 2 Car#1 Car#2", with none it is "ok 0".
  std::string v = std::to_string(found.size());
  for (Object* o : found) v += " " + nameOf(*o);
  return ok(v);
}

// Handles flush, get and set in one command, so the table can demand just one word and the shape
// of each form is checked here. The type must be named even for a get, as it decides which getter
// is used.
std::string Console::doPref(const Words& w) {
  if (w[1] == "flush" && w.size() == 2) {
    Settings& s = engine_.settings();
    if (s.flush()) return ok();
    return err(s.notice().empty() ? std::string("the stored settings were not written") : s.notice());
  }
  if ((w[1] != "get" && w[1] != "set") || w.size() < 4 || (w[1] == "get" && w.size() != 4)) return usageError(w[0]);
  const std::string& key = w[2];
  const std::string& type = w[3];
  if (type != "int" && type != "float" && type != "string")
    return err("unknown type " + type + " (int, float or string)");
  Settings& s = engine_.settings();
  if (w[1] == "get") {
    if (type == "int") return ok(std::to_string(s.getInt(key)));
    if (type == "float") return ok(realText(s.getFloat(key)));
    std::string v = s.getString(key);
    // Empty text is answered as two quote marks, so it differs from a bare "ok". doExpect turns an
    // expected "" into the same form.
    return ok(v.empty() ? "\"\"" : v);
  }
  // A string may come without a value, which stores empty text; the number types need one.
  if (w.size() < 5 && type != "string") return err("pref set needs a value");
  std::string value = join(w, 4);
  if (type == "int") {
    int v;
    if (w.size() != 5 || !parseInt(value, v)) return err("not an int: " + value);
    if (!s.setInt(key, v)) return err("the key is not valid UTF-8 text; nothing was stored");
  } else if (type == "float") {
    float v;
    if (w.size() != 5 || !parseReal(value, v)) return err("not a float: " + value);
    if (!s.setFloat(key, v)) return err("the key is not valid UTF-8 text; nothing was stored");
  } else if (!s.setString(key, value == "\"\"" ? std::string() : value)) {
    return err("the key or the text is not valid UTF-8; nothing was stored");
  }
  return ok();
}

std::string Console::doStatic(const Words& w) {
  const StaticDesc* d = StaticsRegistry::instance().find(w[1]);
  if (!d) return err("unknown static " + w[1]);
  ConsoleResolver r(*this);
  // One word after the command reads the static; more words are joined and written.
  if (w.size() == 2) return ok(d->get(engine_, r));
  std::string why = d->set(engine_, join(w, 2), r);
  if (!why.empty()) return err(w[1] + ": " + why);
  return ok();
}

std::string Console::doAds(const Words& w) {
  if (w[1] != "fill" && w[1] != "result") return usageError(w[0]);
  auto* sim = engine_.service<adsdk::AdSimulation>();
  if (!sim) return err("the advertising simulation is not installed");
  if (w[1] == "fill") {
    if (w[2] != "on" && w[2] != "off") return err("ads fill takes on or off");
    sim->setFill(w[2] == "on");
    return ok();
  }
  for (auto r : {adsdk::ShowResult::Finished, adsdk::ShowResult::Skipped, adsdk::ShowResult::Failed})
    if (w[2] == adsdk::showResultName(r)) {
      sim->setRewardedOutcome(r);
      return ok();
    }
  return err("ads result takes finished, skipped or failed");
}

// Runs the words between "expect" and the last "==" as a command and compares its value with the
// words after it. A command that fails doesn't match, even if the expected text equals its error
// message.
std::string Console::doExpect(const Words& w) {
  int nested = 0;
  // Counts the run of "expect" words after the first. Each one means another call of this method
  // through answer, so the limit bounds the recursion: four are accepted, a fifth is refused.
  for (size_t i = 1; i < w.size() && w[i] == "expect"; ++i)
    if (++nested > kMaxExpectNesting)
      return err("expect nested deeper than " + std::to_string(kMaxExpectNesting) + " levels");
  size_t eq = 0;
  // The last "==" is the divider, which leaves earlier ones to nested expects. In "expect expect
  // scene name == A ==" the inner command is "expect scene name == A", and the outer one expects
  // its bare "ok", an empty value.
  for (size_t i = 1; i < w.size(); ++i)
    if (w[i] == "==") eq = i;
  // An index below 2 means there was no "==" or no command before it. This also guarantees answer
  // at least one word.
  if (eq < 2) return usageError(w[0]);
  Words inner(w.begin() + 1, w.begin() + static_cast<long>(eq));
  std::string expected = join(w, eq + 1);
  if (eq + 2 == w.size() && w[eq + 1].empty()) expected = "\"\"";
  std::string got = answer(inner);
  // Strips the "ok " so that only the value is compared: "ok 12" becomes "12" and a bare "ok"
  // becomes empty. An error stays whole for the message below.
  std::string actual = got == "ok" ? std::string() : got.rfind("ok ", 0) == 0 ? got.substr(3) : got;
  if (got.rfind("ok", 0) == 0 && sameValue(expected, actual)) return ok();
  return err("expected " + expected + ", got " + (actual.empty() ? "nothing" : actual));
}

std::string Console::doHeldKey(const Words& w) {
  auto key = keyFromName(w[1]);
  if (!key) return err("unknown key " + w[1]);
  // Serves both "down" and "up", told apart by the command word. The hold is filed under the
  // console's own source, so it stays in force over later commands and apart from keys the
  // autopilot holds.
  engine_.input().holdKey(*key, KeySource::Console, w[0] == "down");
  return ok();
}

std::string Console::doAxis(const Words& w) {
  const std::string& name = w[1];
  if (name != "Mouse X" && name != "Mouse Y" && name != "Mouse ScrollWheel")
    return err("unknown axis " + name + " (\"Mouse X\", \"Mouse Y\" or \"Mouse ScrollWheel\")");
  float v;
  if (!parseReal(w[2], v)) return err("not a number: " + w[2]);
  engine_.input().addAxis(name, v);
  // The value is added just before the single frame that is meant to read it, so a longer drag
  // takes one axis command per frame.
  runFrames(1);
  return ok();
}

std::string Console::doGoto(const Words& w) {
  glm::vec3 p;
  if (!parseReal(w[1], p.x) || !parseReal(w[2], p.y) || !parseReal(w[3], p.z)) return err("goto takes three numbers");
  float seconds = 120.0f;
  if (w.size() == 5 && (!parseReal(w[4], seconds) || seconds < 0 || seconds * 60 > kMaxFrames))
    return err("not a number of seconds: " + w[4]);
  // The pilot lives for this one command, so no trip carries on behind later commands.
  Autopilot pilot(engine_);
  std::string why;
  if (!pilot.begin(p, why)) return err(why);
  // Game time runs out the trip; a frame at game speed 0 still counts its real 1/60 s, so that a paused
  // game ends the trip rather than hanging the script.
  double spent = 0.0;
  int frames = 0;
  // Arrival is tested before the limits and before any frame. A target already within reach
  // answers "ok 0", and one reached on the last permitted frame still counts.
  while (!pilot.arrived()) {
    // Frames are limited as well as time, because game time that creeps forward in tiny steps
    // would otherwise let the loop run almost without end.
    if (spent >= seconds || frames >= kMaxFrames || engine_.quitRequested()) {
      pilot.release();
      // Rounded to one decimal for the message: 12.34 becomes 123.4, then 123, then 12.3.
      float left = std::round(pilot.distanceLeft() * 10.0f) / 10.0f;
      return err("not reached: " + realText(left) + " units left after " + std::to_string(frames) + " frames");
    }
    pilot.steer();
    // Time is read on both sides of the frame to learn how far the game clock moved. If it stood
    // still, 1/60 s is charged, so a paused game uses up the default 120 s in about 7200 frames.
    double before = engine_.time();
    advanceFrame();
    ++frames;
    double step = engine_.time() - before;
    spent += step > 0.0 ? step : 1.0 / 60.0;
  }
  pilot.release();
  return ok(std::to_string(frames));
}

}  // namespace hc
