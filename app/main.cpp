// harbor-city: the game. In a window by default (a script given with --exec plays in it, its frames drawn);
// --headless, or no display, runs the same simulation with no window, driven by console commands from a
// script or standard input.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <optional>
#include <string>

#include "app/Console.h"
#include "app/GameModules.h"
#include "platform/audio/AudioService.h"
#include "platform/content/ContentLoader.h"
#include "platform/core/Engine.h"
#include "platform/core/Scene.h"
#include "platform/window/GameWindow.h"

namespace fs = std::filesystem;

namespace {

const char* kUsage =
    "usage: harbor-city [options]\n"
    "  --headless         run with no window (also what happens when there is no display)\n"
    "  --exec FILE        run console commands from FILE ('-' for standard input); in the window its\n"
    "                     frames are drawn, and the game goes on in the window unless it quits\n"
    "  --seed N           seed of the run's random generator (default 1)\n"
    "  --data-dir DIR     folder of the saved progress and screenshots\n"
    "  --content DIR      the content folder (default: the game's own)\n"
    "  --scene NAME       the first scene (default Title)\n"
    "  --width W          window width (default 1280)\n"
    "  --height H         window height (default 720)\n"
    "  --draw-every N     in a window, draw one frame in N (a scripted run that nobody watches; default 1)\n"
    "  --gles             draw through an OpenGL ES 3.0 context, as a phone does\n"
    "  --help             this text\n";

struct Options {
  bool headless = false;
  std::optional<std::string> exec;
  uint64_t seed = 1;
  fs::path dataDir;
  fs::path content = HC_CONTENT_DIR;
  std::string scene = "Title";
  int width = 1280, height = 720;
  int drawEvery = 1;
  bool gles = false;
};

int usage(const std::string& problem) {
  if (!problem.empty()) std::fprintf(stderr, "harbor-city: %s\n", problem.c_str());
  std::fputs(kUsage, stderr);
  return 2;
}

bool parseCount(const char* s, long long lo, long long hi, long long& out) {
  char* end = nullptr;
  errno = 0;
  long long v = std::strtoll(s, &end, 10);
  if (errno || !end || *end || end == s || v < lo || v > hi) return false;
  out = v;
  return true;
}

fs::path defaultDataDir() {
  if (const char* x = std::getenv("XDG_DATA_HOME"); x && *x) return fs::path(x) / "harbor-city";
  if (const char* h = std::getenv("HOME"); h && *h) return fs::path(h) / ".local/share/harbor-city";
  return fs::current_path() / "harbor-city-data";
}

}  // namespace

int main(int argc, char** argv) {
  Options o;
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    auto value = [&]() -> const char* { return i + 1 < argc ? argv[++i] : nullptr; };
    long long n = 0;
    if (a == "--help" || a == "-h") {
      std::fputs(kUsage, stdout);
      return 0;
    } else if (a == "--headless") {
      o.headless = true;
    } else if (a == "--exec") {
      const char* v = value();
      if (!v) return usage("--exec needs a file");
      o.exec = v;
    } else if (a == "--seed") {
      const char* v = value();
      if (!v || !parseCount(v, 0, INT64_MAX, n)) return usage("--seed needs a whole number");
      o.seed = static_cast<uint64_t>(n);
    } else if (a == "--data-dir") {
      const char* v = value();
      if (!v || !*v) return usage("--data-dir needs a folder");
      o.dataDir = v;
    } else if (a == "--content") {
      const char* v = value();
      if (!v || !*v) return usage("--content needs a folder");
      o.content = v;
    } else if (a == "--scene") {
      const char* v = value();
      if (!v || !*v) return usage("--scene needs a name");
      o.scene = v;
    } else if (a == "--width" || a == "--height") {
      const char* v = value();
      if (!v || !parseCount(v, 160, 16384, n)) return usage(a + " needs a size in pixels (160 to 16384)");
      (a == "--width" ? o.width : o.height) = static_cast<int>(n);
    } else if (a == "--gles") {
      o.gles = true;
    } else if (a == "--draw-every") {
      const char* v = value();
      if (!v || !parseCount(v, 1, 1000, n)) return usage("--draw-every needs a count of frames (1 to 1000)");
      o.drawEvery = static_cast<int>(n);
    } else {
      return usage("unknown option " + a);
    }
  }
  if (o.dataDir.empty()) o.dataDir = defaultDataDir();
  std::error_code ec;
  if (!fs::is_directory(o.content / "scenes", ec))
    return usage("no content at " + o.content.string() + " (expected a scenes folder)");

  hc::registerGame();
  hc::EngineConfig cfg;
  cfg.seed = o.seed;
  cfg.dataDir = o.dataDir;
  hc::Engine engine(cfg);
  hc::installServices(engine);
  // The whole log of the run, debug lines too, in the data folder (the console shows less).
  if (std::string logError; !fs::create_directories(o.dataDir, ec) && ec) {
    engine.log().warn("no log file: " + ec.message());
  } else if (!engine.log().setFile((o.dataDir / "harbor-city.log").string(), logError)) {
    engine.log().warn("no log file: " + logError);
  }
  hc::ContentLoader content(o.content, engine.log());
  engine.setContent(&content);
  hc::Console console(engine);

  engine.loadScene(o.scene);
  if (!engine.scene()) {
    std::fprintf(stderr, "harbor-city: the first scene \"%s\" could not be loaded\n", o.scene.c_str());
    return 1;
  }

  engine.frame(1.0f / 60.0f);  // the first scene has started before anything drives it

  // Runs the script (or standard input) through the console: 2 when it cannot be read, else 0 when every
  // command answered ok and 1 otherwise.
  auto runScript = [&]() -> int {
    std::ifstream file;
    std::istream* in = &std::cin;
    if (o.exec && *o.exec != "-") {
      file.open(*o.exec);
      if (!file) {
        std::fprintf(stderr, "harbor-city: cannot read %s\n", o.exec->c_str());
        return 2;
      }
      in = &file;
    }
    console.runStream(*in, std::cout);
    return console.allOk() ? 0 : 1;
  };

  if (!o.headless) {
    hc::GameWindow window(engine);
    hc::WindowOptions wo;
    wo.width = o.width;
    wo.height = o.height;
    wo.drawEvery = o.drawEvery;
    wo.gles = o.gles;
    std::string error;
    if (window.open(wo, error)) {
      // Sound through the audio device once there is a window; without one the game stays silent.
      if (auto* audio = engine.service<hc::AudioService>()) audio->useSdlDevice();
      console.setFrameRunner([&] { window.frame(1.0f / 60.0f); });
      window.setConsoleExecutor([&](const std::string& line) {
        std::string out;
        for (const std::string& l : console.run(line)) out += (out.empty() ? "" : "\n") + l;
        return out;
      });
      if (o.exec) {
        window.setScripted(true);
        int status = runScript();
        if (status == 2 || console.quitRequested() || engine.quitRequested()) return status;
        window.setScripted(false);
      }
      window.run();
      return o.exec && !console.allOk() ? 1 : 0;
    }
    std::fprintf(stderr, "harbor-city: no window (%s); running headless\n", error.c_str());
  }

  // Headless: the console drives the game, from a script or standard input.
  return runScript();
}
