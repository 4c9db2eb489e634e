// The console's verbs on the game as a whole: loading a scene, the scene's state, the stored settings,
// the simulated adverts and screenshots.
#include "app/Console.h"
#include "app/ConsoleParser.h"
#include "platform/adsdk/AdSimulation.h"
#include "platform/core/Engine.h"
#include "platform/core/Scene.h"
#include "platform/core/Screenshot.h"

namespace hc {

using namespace console;

// Whether the load worked is judged by the engine's count of loaded scenes, which must have
// changed; the scene that is current proves nothing, as it may be the one from before.
std::string Console::doLoad(const std::string& scene) {
  uint64_t before = engine_.scenesLoaded();
  engine_.loadScene(scene);
  if (engine_.scenesLoaded() == before) return err("scene \"" + scene + "\" was not loaded");
  // Runs the new scene's first frame and brings loadsFramed_ up to date, so that answer() does not
  // run a second one.
  advanceFrame();
  // Read after the frame, so the answer names the scene that is current by then.
  return ok(engine_.scene()->name());
}

std::string Console::doScene(const Words& w) {
  if (w.size() == 2 && w[1] != "name") return usageError(w[0]);
  Scene* s = engine_.scene();
  if (!s) return err("no scene is loaded");
  if (w.size() == 2) return ok(s->name());  // just the name, for scripts
  return ok(s->name() + " speed=" + realText(engine_.timeScale()) + " objects=" + std::to_string(s->objectCount()));
}

std::string Console::doPref(const Words& w) {
  // Only a lone `flush` is taken here; with further words it falls through to the usage error
  // below.
  if (w[1] == "flush" && w.size() == 2) {
    Settings& s = engine_.settings();
    if (s.flush()) return ok();
    return err(s.notice().empty() ? std::string("the stored settings were not written") : s.notice());
  }
  // `get` needs exactly a key and a type, four words in all with the command's name. `set` needs
  // at least those, and its value is checked further down, where the type is known.
  if ((w[1] != "get" && w[1] != "set") || w.size() < 4 || (w[1] == "get" && w.size() != 4)) return usageError(w[0]);
  const std::string& key = w[2];
  const std::string& type = w[3];
  if (type != "int" && type != "float" && type != "string")
    return err("unknown type " + type + " (int, float or string)");
  Settings& s = engine_.settings();
  if (w[1] == "get") {
    if (type == "int") return ok(std::to_string(s.getInt(key)));
    if (type == "float") return ok(realText(s.getFloat(key)));
    // An empty text is answered as two quote marks, which sets it apart from an answer without a
    // value. `pref set` takes the same spelling back as an empty text.
    std::string v = s.getString(key);
    return ok(v.empty() ? "\"\"" : v);
  }
  // Only a string may be set without a value word; a number has no such empty form.
  if (w.size() < 5 && type != "string") return err("pref set needs a value");
  // Joins all remaining words, so a string value may have several. The numeric types insist on
  // exactly five words and refuse `pref set KEY int 1 2`.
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

std::string Console::doAds(const Words& w) {
  // One word after the name is a setting without its value; with two, the first must be `fill` or
  // `result`. No words at all asks what is showing.
  if (w.size() == 2 || (w.size() == 3 && w[1] != "fill" && w[1] != "result")) return usageError(w[0]);
  auto* sim = engine_.service<adsdk::AdSimulation>();
  if (!sim) return err("the advertising simulation is not installed");
  if (w.size() == 1) return ok(adsdk::AdSimulation::showingName(sim->showing()));
  if (w[1] == "fill") {
    if (w[2] != "on" && w[2] != "off") return err("ads fill takes on or off");
    sim->setFill(w[2] == "on");
    return ok();
  }
  // The words accepted are the ones showResultName gives for these three results, so the spelling
  // is kept in one place.
  for (auto r : {adsdk::ShowResult::Finished, adsdk::ShowResult::Skipped, adsdk::ShowResult::Failed})
    if (w[2] == adsdk::showResultName(r)) {
      sim->setRewardedOutcome(r);
      return ok();
    }
  return err("ads result takes finished, skipped or failed");
}

std::string Console::doScreenshot(const Words& w) {
  Screenshots* shots = engine_.service<Screenshots>();
  if (!shots) return err("no renderer: screenshots need the window (this run is headless)");
  std::string e;
  if (!shots->capture(w[1], 1, e)) return err(e);
  return ok(w[1]);
}

}  // namespace hc
