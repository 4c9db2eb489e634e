// The fuzz targets: the console's line parser and commands, the scene and template loader, the animation
// loader and the stored settings file.
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include "app/Console.h"
#include "app/GameModules.h"
#include "fuzz/Fuzz.h"
#include "platform/animation/AnimationLibrary.h"
#include "platform/content/ContentLoader.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/core/Settings.h"

namespace fs = std::filesystem;

namespace hc::fuzz {

namespace {

// Writes the exact bytes over the old content. The stream closes on return, so a loader called
// next reads the whole file.
void writeFile(const fs::path& p, std::string_view bytes) {
  std::ofstream out(p, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// Splits the input into at most 32 lines of at most 512 bytes and drops the rest. The end of the
// input counts as a line end: "a\n" gives "a" and an empty line, and an empty input gives one
// empty line.
std::vector<std::string> lines(std::string_view s) {
  std::vector<std::string> out;
  size_t at = 0;
  while (at <= s.size() && out.size() < 32) {
    size_t nl = s.find('\n', at);
    if (nl == std::string_view::npos) nl = s.size();
    out.emplace_back(s.substr(at, std::min<size_t>(nl - at, 512)));
    at = nl + 1;
  }
  return out;
}

// One game as main builds it, headless, with its progress in memory.
struct Game {
  std::unique_ptr<Engine> engine;
  std::unique_ptr<ContentLoader> content;
  std::unique_ptr<Console> console;

  // The order matters: the loader needs the engine's log, and the services and the content are in
  // place before the first scene loads. Targets build many games in one process, so registerGame
  // has to bear repeated calls.
  explicit Game(const fs::path& contentDir, const std::string& firstScene) {
    registerGame();
    EngineConfig cfg;
    cfg.logToStderr = false;
    engine = std::make_unique<Engine>(cfg);
    installServices(*engine);
    content = std::make_unique<ContentLoader>(contentDir, engine->log());
    engine->setContent(content.get());
    console = std::make_unique<Console>(*engine);
    engine->loadScene(firstScene);
    engine->frame();
  }
  // The console was built on the engine and goes first. The engine goes next, while the content it
  // was given still exists; by member order alone the content would be destroyed before it.
  ~Game() {
    console.reset();
    engine.reset();
  }
};

// --- the console

class ConsoleTarget : public Target {
 public:
  const char* name() const override { return "console"; }
  // Console lines are plain text, so the mutator makes byte edits only.
  bool json() const override { return false; }
  // Command words end in a space, so one inserted before a name makes a whole command: "spawn "
  // before "Cash" gives "spawn Cash".
  std::vector<std::string> dictionary() const override {
    return {"load ",
            "reload",
            "scene",
            "step ",
            "wait ",
            "hold ",
            "tap ",
            "touch ",
            "press ",
            "call ",
            "send ",
            "get ",
            "set ",
            "activate ",
            "move ",
            "spawn ",
            "find ",
            "pref ",
            "static ",
            "ads ",
            "expect ",
            " == ",
            "down ",
            "up ",
            "axis ",
            "goto ",
            "raycast ",
            "Title",
            "Main",
            "Player",
            "HUD/AttackButton",
            "HUD/CashText",
            "MenuController",
            "PlayGame",
            "PauseCanvas",
            "RestartGame",
            "Cash",
            "Pedestrian",
            "Thief",
            "GangMember",
            " int ",
            " float ",
            " string ",
            " position",
            " active",
            " velocity",
            "Ped.life",
            "TotalCash",
            "Bullets",
            "MissionsManager.targetAchieved",
            "tag ",
            "name ",
            "component ",
            "\"",
            "\"\"",
            "#2",
            "#0",
            "\xff",
            " W ",
            " Space ",
            " Return ",
            " true",
            " false",
            "\n",
            "# ",
            "expect expect expect ",
            "none"};
  }

  void run(std::string_view input) override {
    // The game plays on across inputs and is replaced when the count reaches a multiple of 150 or
    // after a quit. The first input finds no game, so the count is not raised and stays 0. The
    // second makes it 1 and may load a scene, as may those at 11, 21 and so on.
    if (!game_ || ++inputs_ % 150 == 0 || game_->engine->quitRequested())
      game_ = std::make_unique<Game>(HC_CONTENT_DIR, "Title");
    // Loading the city takes a while: one input in ten may load a scene, the rest play on where it is.
    int loads = inputs_ % 10 == 1 ? 0 : 1;
    // A copy, since keepShort may rewrite the line.
    for (std::string line : lines(input)) {
      std::string error;
      // Split here first to judge the line. No words and no error means a blank or comment line;
      // no words with an error still goes to the console, which has to answer it.
      auto words = Console::split(line, error);
      if (!words.empty() && !keepShort(words, line, loads)) continue;
      auto out = game_->console->run(line);
      bool blank = words.empty() && error.empty();
      if (blank) {
        if (!out.empty()) fail("a blank or comment line answered \"" + out[0] + "\"");
        continue;
      }
      if (out.empty()) fail("the line \"" + line + "\" got no answer");
      // Everything before the last entry must be a log line: "log x", "ok" passes, "ok", "ok"
      // fails. The last entry must then be an ok or an error.
      for (size_t i = 0; i + 1 < out.size(); ++i)
        if (out[i].rfind("log ", 0) != 0) fail("the line \"" + line + "\" answered more than once: " + out[i]);
      const std::string& a = out.back();
      if (a != "ok" && a.rfind("ok ", 0) != 0 && a.rfind("error ", 0) != 0)
        fail("the line \"" + line + "\" answered \"" + a + "\"");
      // The remaining lines are dropped, and the next input starts a new game.
      if (game_->engine->quitRequested()) break;
    }
  }

 private:
  // Keeps the commands that run frames short (a fuzzed `wait 1e9` is not a fault), and leaves `quit` out.
  static bool keepShort(std::vector<std::string>& w, std::string& line, int& loads) {
    // run calls this only with at least one word.
    const std::string& c = w[0];
    // Lowers an argument only when all of it is a finite number above the limit: "1e9" under 0.02
    // becomes "0.020000". Words such as "5x" or "inf", and arguments that are absent, are left for
    // the console to judge.
    auto clamp = [&](size_t i, double most) {
      if (i < w.size()) {
        char* end = nullptr;
        double v = std::strtod(w[i].c_str(), &end);
        if (end && *end == 0 && std::isfinite(v) && v > most) w[i] = std::to_string(most);
      }
    };
    if (c == "quit") return false;
    if (c == "expect") {
      // An expect runs the command inside it.
      std::vector<std::string> inner(w.begin() + 1, w.end());
      while (!inner.empty() && inner[0] == "expect") inner.erase(inner.begin());
      // The inner command is not shortened, so an expect around one that runs frames, loads or
      // quits is dropped whole. Repeated expects are peeled off first: "expect expect wait 5" is
      // dropped too.
      if (!inner.empty() && (inner[0] == "quit" || inner[0] == "step" || inner[0] == "wait" || inner[0] == "hold" ||
                             inner[0] == "goto" || inner[0] == "load" || inner[0] == "reload"))
        return false;
      return true;
    }
    if (c == "load" || c == "reload") {
      // Starting from 0, the first load passes and a second is dropped; starting from 1, every
      // load is dropped.
      if (++loads > 1) return false;
    } else if (c == "step") {
      clamp(1, 2);
    } else if (c == "wait") {
      clamp(1, 0.02);
    } else if (c == "hold") {
      clamp(2, 0.02);
    } else if (c == "goto") {
      // A goto with three arguments gets the limit as its fourth; a longer fourth is cut to it.
      if (w.size() == 4) w.push_back("0.02");
      clamp(4, 0.02);
    } else {
      // Other commands keep their original text, odd spacing and quotes included.
      return true;
    }
    // Joins the changed words again. An empty word or one with a space gets quotes, or the next
    // split would lose it or break it in two.
    line.clear();
    for (const auto& x : w)
      line += (line.empty() ? "" : " ") + (x.find(' ') != std::string::npos || x.empty() ? "\"" + x + "\"" : x);
    return true;
  }

  // Kept between inputs, so each input meets the state that earlier ones left behind.
  std::unique_ptr<Game> game_;
  long inputs_ = 0;
};

// --- scenes and templates

class SceneTarget : public Target {
 public:
  // Builds a content folder that a Game can start from, with links to the real templates and
  // animations. Only the two Fuzz files change from input to input.
  SceneTarget() : dir_(scratchFolder("scene")) {
    fs::create_directories(dir_ / "scenes");
    fs::create_directories(dir_ / "templates");
    // The game's own templates beside the fuzzed one, so that copies of them are tried too.
    for (const auto& e : fs::directory_iterator(fs::path(HC_CONTENT_DIR) / "templates"))
      fs::create_symlink(e.path(), dir_ / "templates" / e.path().filename());
    fs::create_directory_symlink(fs::path(HC_CONTENT_DIR) / "animations", dir_ / "animations");
    // The game needs a valid scene to start in before the first fuzzed file is read.
    writeFile(dir_ / "scenes" / "Empty.json", R"({"objects": []})");
  }
  const char* name() const override { return "scene"; }
  std::vector<std::string> dictionary() const override {
    return {"\"name\"",
            "\"tag\"",
            "\"active\"",
            "\"position\"",
            "\"rotation\"",
            "\"scale\"",
            "\"components\"",
            "\"children\"",
            "\"template\"",
            "\"set\"",
            "\"path\"",
            "\"component\"",
            "\"type\"",
            "\"enabled\"",
            "\"objects\"",
            "\"Cash\"",
            "\"Crate\"",
            "\"Pedestrian\"",
            "\"CharacterRig\"",
            "\"Thief\"",
            "\"Ped\"",
            "\"life\"",
            "\"RigidBody\"",
            "\"BoxCollider\"",
            "\"Button\"",
            "\"onClick\"",
            "\"target\"",
            "\"op\"",
            "\"Animator\"",
            "\"controller\"",
            "\"NavMeshAgent\"",
            "\"Fuzz\"",
            "[1, 2, 3]",
            "{}",
            "[]",
            "null"};
  }
  void run(std::string_view input) override {
    if (!game_ || ++inputs_ % 200 == 0) {
      // The old game goes before the new one is built, so the two never exist together.
      game_.reset();
      game_ = std::make_unique<Game>(dir_, "Empty");
    }
    // The same bytes serve as a scene and as a template, so each input tries both ways of loading.
    writeFile(dir_ / "scenes" / "Fuzz.json", input);
    writeFile(dir_ / "templates" / "Fuzz.json", input);
    // A loader of its own each time: the file is new even when its time stamp and size are not.
    ContentLoader loader(dir_, game_->engine->log());
    game_->engine->setContent(&loader);
    std::unique_ptr<Scene> built = loader.buildScene(*game_->engine, "Fuzz");
    // The scene is only built and destroyed, never entered; the spawn below goes into the game's
    // own scene.
    built.reset();
    // A template that cannot be used may give no object. A copy that was made is discarded, so
    // that the scene does not fill up over the inputs.
    if (Object* copy = game_->engine->spawn("Fuzz", {0, 0, 0})) game_->engine->scene()->discard(*copy);
    // The local loader dies on return, so the engine must get the lasting one back first.
    game_->engine->setContent(game_->content.get());
  }

 private:
  fs::path dir_;
  std::unique_ptr<Game> game_;
  long inputs_ = 0;
};

// --- animations

class AnimationTarget : public Target {
 public:
  // The real clips are linked in beside the fuzzed file, so a fuzzed controller can name them. A
  // bare engine is enough here: no Game and no scene.
  AnimationTarget() : dir_(scratchFolder("animation")) {
    fs::create_directories(dir_ / "clips");
    fs::create_directories(dir_ / "controllers");
    for (const auto& e : fs::directory_iterator(fs::path(HC_CONTENT_DIR) / "animations" / "clips"))
      fs::create_symlink(e.path(), dir_ / "clips" / e.path().filename());
    EngineConfig cfg;
    cfg.logToStderr = false;
    engine_ = std::make_unique<Engine>(cfg);
  }
  const char* name() const override { return "animation"; }
  std::vector<std::string> dictionary() const override {
    return {
        "\"clips\"",    "\"length\"",   "\"loop\"",         "\"rootMotion\"",     "\"tracks\"",      "\"path\"",
        "\"position\"", "\"rotation\"", "\"scale\"",        "\"alpha\"",          "\"events\"",      "\"time\"",
        "\"op\"",       "\"arg\"",      "\"defaultState\"", "\"parameters\"",     "\"triggers\"",    "\"states\"",
        "\"anyState\"", "\"clip\"",     "\"speed\"",        "\"speedParameter\"", "\"transitions\"", "\"to\"",
        "\"trigger\"",  "\"exitTime\"", "\"duration\"",     "\"when\"",           "\"parameter\"",   "\"greater\"",
        "\"less\"",     "\"equals\"",   "\"notEqual\"",     "\"Character\"",      "\"Idle\"",        "[[0, 1, 2, 3]]"};
  }
  void run(std::string_view input) override {
    writeFile(dir_ / "clips" / "Fuzz.json", input);
    writeFile(dir_ / "controllers" / "Fuzz.json", input);
    // A new library for each input, so nothing loaded from the previous Fuzz files can answer for
    // these.
    AnimationLibrary lib(*engine_);
    lib.setRoot(dir_);
    // Parsed here only to learn the clip names to ask for. The tests go from outside in, because
    // indexing a value that is not an object by key would throw.
    nlohmann::json doc = nlohmann::json::parse(input, nullptr, false);
    if (doc.is_object() && doc.contains("clips") && doc["clips"].is_object()) {
      for (auto it = doc["clips"].begin(); it != doc["clips"].end(); ++it) {
        const AnimationClip* c = lib.clip("Fuzz", it.key());
        // Refusing a clip is a valid outcome; only those that load are sampled.
        if (!c) continue;
        // Samples before the start, at it, inside, at the end and far past it: a length of 2 gives
        // -1, 0, 0.74, 2 and 6.
        for (const ClipTrack& t : c->tracks)
          for (float at : {-1.0f, 0.0f, c->length * 0.37f, c->length, c->length * 3.0f}) t.sample(at);
      }
    }
    // Tried whatever the parse above found, so broken JSON reaches the controller loader too.
    lib.controller("Fuzz");
    if (engine_->log().next() > 100000) {
      EngineConfig cfg;
      cfg.logToStderr = false;
      engine_ = std::make_unique<Engine>(cfg);
    }
  }

 private:
  fs::path dir_;
  std::unique_ptr<Engine> engine_;
};

// --- the stored settings file

class SettingsTarget : public Target {
 public:
  SettingsTarget() : dir_(scratchFolder("settings")) {}
  const char* name() const override { return "settings"; }
  // The escapes put a zero character, half a surrogate pair and an accented letter into keys and
  // values.
  std::vector<std::string> dictionary() const override {
    return {"\"int\"",   "\"float\"",   "\"string\"",  "\"TotalCash\"",  "\"Bullets\"", "\"SelectedItem\"",
            "\"Item1\"", "\"\\u0000\"", "\"\\ud800\"", "\"caf\\u00e9\"", "{}",          "[]",
            "null",      "true"};
  }
  // Whatever the file holds, the game starts, keeps it (or what it could not read) and writes a file that
  // its next start reads clean.
  void run(std::string_view input) override {
    std::error_code ec;
    // Without this, a file set aside for an earlier input would be compared with the present one
    // below.
    for (const auto& e : fs::directory_iterator(dir_, ec)) fs::remove_all(e.path(), ec);
    fs::path file = dir_ / "settings.json";
    writeFile(file, input);
    Log log(false);
    {
      // The block ends this Settings before a second one opens the same file.
      Settings s(file, log);
      if (!s.saving()) fail("the settings file made the game stop saving: " + s.notice());
      // A mark to look for later: it shows that a value set after loading a damaged file survives
      // the flush and the next start.
      s.setInt("FuzzMark", 7);
      if (!s.flush()) fail("the settings could not be written after loading the file");
    }
    // Whatever stands here besides the settings and their lock must be the input set aside, equal
    // to it byte for byte.
    for (const auto& e : fs::directory_iterator(dir_)) {
      std::string n = e.path().filename().string();
      if (n == "settings.json" || n == "settings.json.lock") continue;
      std::ifstream in(e.path(), std::ios::binary);
      std::string kept((std::istreambuf_iterator<char>(in)), {});
      if (kept != input) fail("the file set aside as " + n + " is not the file as it was");
    }
    // An empty log of its own, so a single entry in it means the second start had something to
    // report.
    Log again(false);
    Settings s(file, again);
    if (s.getInt("FuzzMark") != 7) fail("the value set before the flush did not come back");
    if (again.next() != 0) fail("the file the game wrote does not read back clean: " + again.texts()[0]);
  }

 private:
  fs::path dir_;
};

}  // namespace

// The target classes are local to this file, so these functions are the way to create one. Apart
// from the console's, each creates a scratch folder at once.
std::unique_ptr<Target> consoleTarget() { return std::make_unique<ConsoleTarget>(); }
std::unique_ptr<Target> sceneTarget() { return std::make_unique<SceneTarget>(); }
std::unique_ptr<Target> animationTarget() { return std::make_unique<AnimationTarget>(); }
std::unique_ptr<Target> settingsTarget() { return std::make_unique<SettingsTarget>(); }

}  // namespace hc::fuzz
