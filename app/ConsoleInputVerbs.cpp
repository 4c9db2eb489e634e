// The console's verbs that play as a player would: keys held and tapped, the pointer axes, a finger,
// a button pressed, and the autopilot's trip.
#include <cmath>

#include "app/Autopilot.h"
#include "app/Console.h"
#include "app/ConsoleParser.h"
#include "platform/core/Engine.h"
#include "platform/core/Object.h"
#include "platform/ui/Widgets.h"

namespace hc {

using namespace console;

// Serves both `hold` and `tap`. A tap has no word for the seconds, so w[2] may be read only when
// `tap` is false.
std::string Console::doKey(const Words& w, bool tap) {
  auto key = keyFromName(w[1]);
  if (!key) return err("unknown key " + w[1]);
  int frames = 1;
  if (!tap && !frameCount(w[2], frames)) return err("not a number of seconds: " + w[2]);
  // The key has to be down before the frames run and let go only after them, or the game would not
  // see it held.
  engine_.input().pressKey(*key);
  std::string a = runFrames(frames);
  engine_.input().releaseKey(*key);
  // `hold` passes on the number of frames run; a tap's single frame is not worth a value.
  return tap ? ok() : a;
}

// Serves both `down` and `up`, told apart by the command's own name. No frame runs, so several
// keys can be put down before the next one.
std::string Console::doHeldKey(const Words& w) {
  auto key = keyFromName(w[1]);
  if (!key) return err("unknown key " + w[1]);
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
  runFrames(1);
  return ok();
}

// The finger is set twice before the frame: first at the centre, then DX, DY away from it, so that
// there is a movement and not just a touch. It is lifted after the frame has run.
std::string Console::doTouch(const Words& w) {
  float dx, dy;
  if (!parseReal(w[1], dx) || !parseReal(w[2], dy)) return err("touch takes two numbers");
  glm::vec2 centre(960, 540);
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
  // Asked before the click, so a button that cannot be pressed is left alone and the answer says
  // why.
  std::string why;
  if (!b->pressable(&why)) return err("\"" + w[1] + "\" " + why);
  // A problem is kept until the frame has run, so the click's effects play out whether or not it
  // is reported as an error.
  std::string problem = b->click();
  runFrames(1);
  if (!problem.empty()) return err(problem);
  return ok();
}

// Steers and runs frames in turn until the autopilot arrives, the time is spent or something stops
// it. Taking out `--touch` puts the coordinates at the same places in both forms.
std::string Console::doGoto(const Words& all) {
  const bool touch = all[1] == "--touch";
  Words w = all;
  if (touch) w.erase(w.begin() + 1);
  // The table's limits allow for the flag, so they are too loose once it is gone: `goto 1 2 3 4 5`
  // and `goto --touch 1 2` both pass there and are refused here.
  if (w.size() < 4 || w.size() > 5) return usageError(all[0]);
  glm::vec3 p;
  if (!parseReal(w[1], p.x) || !parseReal(w[2], p.y) || !parseReal(w[3], p.z)) return err("goto takes three numbers");
  float seconds = 120.0f;
  if (w.size() == 5 && (!parseReal(w[4], seconds) || seconds < 0 || seconds * 60 > kMaxFrames))
    return err("not a number of seconds: " + w[4]);
  Autopilot pilot(engine_);
  pilot.useTouch(touch);
  std::string why;
  if (!pilot.begin(p, why)) return err(why);
  // Game time runs out the trip; a frame at game speed 0 still counts its real time, so that a paused
  // game ends the trip rather than hanging the script.
  double spent = 0.0;
  int frames = 0;
  // Once begin() has succeeded, each way out of the trip calls release(), and a new exit must do
  // the same.
  while (!pilot.arrived()) {
    if (spent >= seconds || frames >= kMaxFrames || engine_.quitRequested()) {
      pilot.release();
      // Rounded to a tenth: 12.34 becomes 123.4, then 123, then 12.3.
      float left = std::round(pilot.distanceLeft() * 10.0f) / 10.0f;
      return err("not reached: " + realText(left) + " units left after " + std::to_string(frames) + " frames");
    }
    pilot.steer();
    if (!pilot.touchProblem().empty()) {
      pilot.release();
      return err(pilot.touchProblem());
    }
    double before = engine_.time();
    const double real = advanceFrame();
    ++frames;
    // When the engine's time stands still or goes back over the frame, the frame's real time is
    // counted instead, so `spent` keeps growing.
    double step = engine_.time() - before;
    spent += step > 0.0 ? step : real;
  }
  pilot.release();
  return ok(std::to_string(frames));
}

}  // namespace hc
