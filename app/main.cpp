// harbor-city: the game. In a window by default (a script given with --exec plays in it, its frames drawn);
// --headless, or no display, runs the same simulation with no window, driven by console commands from a
// script or standard input.
//
// SIGTERM, SIGINT and SIGHUP end the run as `quit` does: the frame in progress finishes, the progress is
// written, and the exit status is 128 plus the signal's number.
#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <csignal>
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
#include "platform/render/Screen.h"
#include "platform/window/GameWindow.h"
#include "platform/window/TouchScreen.h"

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
    "  --wall-clock       in a window, a script plays at the wall clock's pace: each frame runs the real time\n"
    "                     since the last, as a player's game does, and its seconds are seconds of the clock\n"
    "  --gles             draw through an OpenGL ES 3.0 context, as a phone does\n"
    "  --touch            touch-first, as on a phone: the on-screen controls are always up in play, the\n"
    "                     mouse stands in for one finger\n"
    "  --log-debug        the log file takes the debug lines too (those written every frame or step)\n"
    "  --safe-area L T R B  the screen's safe area as insets in pixels from each edge (a phone's cut-out)\n"
    "  --phone            start as a phone does: 2340 x 1080, OpenGL ES 3.0, touch-first, a 100-pixel\n"
    "                     cut-out on the left\n"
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
  bool touch = false;
  bool logDebug = false;
  bool sizeGiven = false;
  bool wallClock = false;
  float safe[4] = {0, 0, 0, 0};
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

volatile std::sig_atomic_t gSignal = 0;

extern "C" void onSignal(int s) { gSignal = s; }

// Without SA_RESTART, so that a read of standard input that waits for the next command returns.
void catchSignals() {
  struct sigaction sa {};
  sa.sa_handler = onSignal;
  sigemptyset(&sa.sa_mask);
  for (int s : {SIGTERM, SIGINT, SIGHUP}) sigaction(s, &sa, nullptr);
}

const char* signalName(int s) { return s == SIGTERM ? "SIGTERM" : s == SIGINT ? "SIGINT" : "SIGHUP"; }

// The folder the desktop game has always used, which holds existing saves; else SDL's preference path (the
// app's own storage on a phone; on Linux the same folder), else one beside the run.
fs::path defaultDataDir() {
  fs::path desktop;
  if (const char* x = std::getenv("XDG_DATA_HOME"); x && *x)
    desktop = fs::path(x) / "harbor-city";
  else if (const char* h = std::getenv("HOME"); h && *h)
    desktop = fs::path(h) / ".local/share/harbor-city";
  std::error_code ec;
  if (!desktop.empty() && fs::is_directory(desktop, ec)) return desktop;
  if (char* pref = SDL_GetPrefPath("", "harbor-city")) {
    fs::path p(pref);
    SDL_free(pref);
    return p;
  }
  return desktop.empty() ? fs::current_path() / "harbor-city-data" : desktop;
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
    } else if (a == "--log-debug") {
      o.logDebug = true;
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
      o.sizeGiven = true;
    } else if (a == "--gles") {
      o.gles = true;
    } else if (a == "--touch") {
      o.touch = true;
    } else if (a == "--wall-clock") {
      o.wallClock = true;
    } else if (a == "--phone") {
      o.width = 2340;
      o.height = 1080;
      o.sizeGiven = o.gles = o.touch = true;
      o.safe[0] = 100;
    } else if (a == "--safe-area") {
      for (float& v : o.safe) {
        const char* t = value();
        if (!t || !parseCount(t, 0, 4096, n)) return usage("--safe-area needs four insets in pixels (0 to 4096)");
        v = static_cast<float>(n);
      }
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

  if (o.exec && *o.exec != "-" && fs::is_directory(*o.exec, ec)) {
    std::fprintf(stderr, "harbor-city: cannot read %s: it is a folder\n", o.exec->c_str());
    return 2;
  }

  catchSignals();
  hc::registerGame();
  hc::EngineConfig cfg;
  cfg.seed = o.seed;
  cfg.dataDir = o.dataDir;
  hc::Engine engine(cfg);
  hc::installServices(engine);
  // The run's log in the data folder, rotated at a size (Log::setFile); the lines written every frame or step
  // only when asked for.
  engine.log().setFileDebug(o.logDebug);
  if (std::string logError; !fs::create_directories(o.dataDir, ec) && ec) {
    engine.log().warn("no log file: " + ec.message());
  } else if (!engine.log().setFile((o.dataDir / "harbor-city.log").string(), logError)) {
    engine.log().warn("no log file: " + logError);
  }
  hc::ContentLoader content(o.content, engine.log());
  engine.setContent(&content);
  hc::Console console(engine);
  hc::TouchScreen& touchScreen = hc::TouchScreen::of(engine);
  touchScreen.setTouchFirst(o.touch);
  // A headless run sees the screen it was given (the HUD laid out for a phone's shape), else 1920 x 1080.
  if (o.sizeGiven) {
    hc::Screen::of(engine).width = o.width;
    hc::Screen::of(engine).height = o.height;
  }
  hc::Screen::of(engine).safeInsets = {o.safe[0], o.safe[1], o.safe[2], o.safe[3]};
  engine.addFrameHook([](hc::Engine& e) {
    if (gSignal) e.quit();
  });
  // The end of every run: the progress on disk (a write that fails now is a lost change, and says so),
  // and the status for a signal.
  auto finish = [&](int status) {
    if (gSignal) engine.log().info(std::string("Stopped by ") + signalName(gSignal) + "; saving and quitting");
    if (engine.settings().saving() && !engine.settings().flush()) {
      std::fprintf(stderr, "harbor-city: the progress could not be saved to %s\n",
                   engine.settings().file().string().c_str());
      if (status == 0) status = 1;
    }
    return gSignal ? 128 + gSignal : status;
  };

  engine.loadScene(o.scene);
  if (!engine.scene()) {
    std::fprintf(stderr, "harbor-city: the first scene \"%s\" could not be loaded\n", o.scene.c_str());
    return 1;
  }

  engine.frame(1.0f / 60.0f);  // the first scene has started before anything drives it

  // Runs the script (or standard input) through the console: 2 when it cannot be read, else 0 when every
  // command answered ok and 1 otherwise.
  auto runScript = [&]() -> int {
    if (engine.quitRequested()) return 0;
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
    wo.touchFirst = o.touch;
    std::string error;
    if (window.open(wo, error)) {
      // Sound through the audio device once there is a window; without one the game stays silent.
      if (auto* audio = engine.service<hc::AudioService>()) audio->useSdlDevice();
      console.setFrameRunner([&] { window.frame(1.0f / 60.0f); });
      if (o.wallClock) {
        auto last = std::chrono::steady_clock::now();
        console.setWallClockRunner([&window, last]() mutable {
          const auto now = std::chrono::steady_clock::now();
          // As the window's own loop: a stall is not replayed as one long step.
          const double dt = std::clamp(std::chrono::duration<double>(now - last).count(), 0.0, 0.1);
          last = now;
          window.frame(static_cast<float>(dt));
          return dt;
        });
      }
      window.setConsoleExecutor([&](const std::string& line) {
        std::string out;
        for (const std::string& l : console.run(line)) out += (out.empty() ? "" : "\n") + l;
        return out;
      });
      if (o.exec) {
        window.setScripted(true);
        int status = runScript();
        if (status == 2 || console.quitRequested() || engine.quitRequested()) return finish(status);
        window.setScripted(false);
      }
      window.run();
      return finish(o.exec && !console.allOk() ? 1 : 0);
    }
    std::fprintf(stderr, "harbor-city: no window (%s); running headless\n", error.c_str());
  }

  // Headless: the console drives the game, from a script or standard input.
  return finish(runScript());
}
