// Every screen of every scene leads somewhere: the walk below loads a scene, plays what can happen in it
// (its screens' buttons; a mission won, lost or lost before it began; the player beaten; in the city the
// markers, the world and side missions walked into) and, after each step and a few seconds of play, fails
// on a game stood still with nothing a player can press, and on two screens drawn into each other.
// Buttons that load a scene lead on by definition; the walk goes no further along them.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "missions/BoatMissionCanvas.h"
#include "missions/GangMissionCanvas.h"
#include "missions/Missions.h"
#include "missions/MissionsManager.h"
#include "missions/SideMission.h"
#include "missions/WorldMission.h"
#include "missions/contract/MissionStatics.h"
#include "platform/core/Settings.h"
#include "platform/ui/Widgets.h"
#include "population/Ped.h"
#include "tests/support/TestWorld.h"

namespace hc::test {
namespace {

// The canvases of play: always there, not screens to walk through (the pause button still counts as a
// way on while the game stands still: its panel resumes).
const std::set<std::string> kInPlay = {"HUD", "HealthHUD", "ShopCanvas", "BulletCanvas", "EnterExit", "AxeCanvas"};
const char* const kPause = "PauseCanvas";

std::string rootName(const Object& o) {
  const Object* r = &o;
  while (Object* up = r->transform().parent()) r = up;
  return r->name();
}

struct Step {
  bool press;        // a button, else a thing that happens in play
  std::string what;  // the button's path, or the event's name
};
using Path = std::vector<Step>;

std::string describe(const std::string& scene, const Path& p) {
  std::string s = scene;
  for (const Step& st : p) s += (st.press ? " > press " : " > ") + st.what;
  return s;
}

class Walk {
 public:
  Walk(std::string scene, bool staleFailure) : scene_(std::move(scene)), stale_(staleFailure) {}

  // Walks every path from the scene's first frame up to `depth` steps; returns the faults found.
  std::vector<std::string> run(int depth) {
    explore({}, depth);
    return faults_;
  }
  int paths() const { return paths_; }

 private:
  struct Play {
    std::unique_ptr<TestWorld> w;
    bool left = false;  // a button loaded a scene: it led on
  };

  Play replay(const Path& path) {
    Play p{std::make_unique<TestWorld>()};
    TestWorld& w = *p.w;
    // Every marker lit, as in a game past the end of the chain.
    w.engine().settings().setInt("CurrentMission", 99);
    if (stale_) {
      w.engine().statics<MissionsManagerStatics>().isFailed = true;
      w.engine().statics<GangMissionCanvasStatics>().isFailed = true;
    }
    if (!w.load(scene_)) {
      faults_.push_back(scene_ + " does not load");
      p.left = true;
      return p;
    }
    for (const Step& s : path) {
      if (s.press) {
        Object* o = w.scene().find(s.what);
        Button* b = o ? o->get<Button>() : nullptr;
        if (!b || !b->pressable()) {
          faults_.push_back(describe(scene_, path) + ": the walk did not replay (" + s.what + ")");
          p.left = true;
          return p;
        }
        const uint64_t loaded = w.engine().scenesLoaded();
        b->click();
        if (w.engine().sceneLoadPending() || w.engine().scenesLoaded() != loaded) {
          p.left = true;
          return p;
        }
      } else {
        happen(w, s.what);
      }
      // A few seconds of play: the results that come two seconds after a win or a loss, the death panel
      // (in frames of a tenth of a second: every physics step is run, fewer frames drawn).
      for (int i = 0; i < 25; ++i) w.engine().frame(0.1f);
    }
    return p;
  }

  // What can happen while the player plays on. In the city he walks into one place of each kind (every
  // marker opens the same screen) only while nothing else has happened yet; he can be beaten at any time.
  static std::vector<std::string> events(TestWorld& w, const std::set<std::string>& done) {
    std::vector<std::string> e;
    Scene& s = w.scene();
    if (s.findComponent<MissionsManager>()) e.insert(e.end(), {"win", "lose"});
    if (s.findComponent<GangMissionCanvas>()) e.push_back("lose the gang fight");
    if (s.findWithTag("Player")) e.push_back("the player is beaten");
    auto zone = [&](const ComponentType& type) {
      for (Object* o : s.findWithComponent(type))
        if (o->activeInHierarchy()) {
          e.push_back("walk into " + o->path());
          if (&type == &typeOf<Missions>()) return;
        }
    };
    if (done.empty()) {
      zone(typeOf<Missions>());
      zone(typeOf<WorldMission>());
      zone(typeOf<SideMission>());
    }
    if (auto* m = s.findComponent<WorldMission>())
      if (!m->gameplayObjects.empty() && m->gameplayObjects[0].get() && m->gameplayObjects[0]->activeSelf())
        e.push_back("the world mission's gang is down");
    std::erase_if(e, [&](const std::string& x) { return done.count(x) > 0; });
    return e;
  }

  static void happen(TestWorld& w, const std::string& what) {
    Scene& s = w.scene();
    auto& counters = w.engine().statics<MissionsManagerStatics>();
    if (what == "win") {
      if (auto* m = s.findComponent<MissionsManager>()) counters.targetAchieved = m->totalTargets;
      if (auto* g = s.findComponent<GangMissionCanvas>())
        w.engine().statics<GangMissionCanvasStatics>().achieved = g->totalObjectives;
      if (auto* b = s.findComponent<BoatMissionCanvas>())
        w.engine().statics<BoatMissionCanvasStatics>().achieved = b->totalObjectives;
    } else if (what == "lose") {
      counters.isFailed = true;
    } else if (what == "lose the gang fight") {
      // The chase's way of losing: both flags in one step.
      counters.isFailed = true;
      w.engine().statics<GangMissionCanvasStatics>().isFailed = true;
    } else if (what == "the player is beaten") {
      if (Object* p = s.findWithTag("Player"))
        if (auto* life = p->get<Ped>()) life->ApplyDamage(1000.0f);
    } else if (what == "the world mission's gang is down") {
      if (auto* m = s.findComponent<WorldMission>()) m->isCleared = true;
    } else if (what.starts_with("walk into ")) {
      Object* zone = s.find(what.substr(10));
      Object* p = s.findWithTag("Player");
      if (zone && p) p->transform().setPosition(zone->transform().position());
    }
  }

  // The buttons of the screens shown now, and whether anything at all leads on from a stood-still game.
  struct Seen {
    std::vector<std::string> buttons;                // pressable, on the screens (not the canvases of play)
    bool wayOn = false;                              // a screen's button, or the pause button
    std::map<int, std::set<std::string>> screensAt;  // the screens with a pressable button, by sort order
  };
  static Seen look(TestWorld& w) {
    Seen seen;
    for (const auto& o : w.scene().objects()) {
      Button* b = o ? o->get<Button>() : nullptr;
      if (!b || !b->pressable()) continue;
      const std::string root = rootName(*o);
      if (kInPlay.count(root)) continue;
      seen.wayOn = true;
      if (root == kPause) continue;
      seen.buttons.push_back(o->path());
      seen.screensAt[b->canvas()->sortOrder].insert(root);
    }
    std::sort(seen.buttons.begin(), seen.buttons.end());
    return seen;
  }

  void explore(const Path& path, int depth) {
    ++paths_;
    Play p = replay(path);
    if (p.left) return;
    TestWorld& w = *p.w;
    const Seen seen = look(w);
    const bool stoodStill = w.engine().timeScale() == 0.0f;
    if (stoodStill && !seen.wayOn)
      faults_.push_back(describe(scene_, path) + ": the game stands still with nothing to press");
    for (const auto& [order, screens] : seen.screensAt)
      if (screens.size() > 1) {
        std::string names;
        for (const auto& n : screens) names += " " + n;
        faults_.push_back(describe(scene_, path) + ": two screens drawn into each other:" + names);
      }
    if (depth == 0) return;
    std::set<std::string> done;
    for (const Step& s : path)
      if (!s.press) done.insert(s.what);
    std::vector<std::string> happening;
    // The world goes on only in play: no screen up, the game running.
    if (seen.buttons.empty() && !stoodStill) happening = events(w, done);
    std::string key = std::to_string(stoodStill);
    for (const auto& b : seen.buttons) key += "|" + b;
    for (const auto& e : happening) key += "|" + e;
    // A state seen before is walked again only when there are more steps left to walk from it.
    if (auto [it, fresh] = visited_.try_emplace(key, depth); !fresh) {
      if (it->second >= depth) return;
      it->second = depth;
    }
    p.w.reset();
    for (const auto& b : seen.buttons) {
      Path next = path;
      next.push_back({true, b});
      explore(next, depth - 1);
    }
    for (const auto& e : happening) {
      Path next = path;
      next.push_back({false, e});
      explore(next, depth - 1);
    }
  }

  std::string scene_;
  bool stale_;
  std::vector<std::string> faults_;
  std::map<std::string, int> visited_;  // the steps that were left when the state was walked
  int paths_ = 0;
};

const std::vector<std::string> kScenes = {"Main",      "StreetFight",   "ThiefChase", "CarBreaker",
                                          "EnemyCars", "StuntRun",      "Delivery",   "BoatGang",
                                          "Buoys",     "HostageRescue", "RunningMan", "GangWar"};

class ScreenWalk : public ::testing::TestWithParam<std::string> {};

TEST_P(ScreenWalk, EveryScreenLeadsOn) {
  // A failure left raised before a mission scene loads (a passer-by killed in the city, a chase lost).
  std::vector<bool> starts = {false};
  if (GetParam() != "Main") starts.push_back(true);
  for (bool stale : starts) {
    SCOPED_TRACE(stale ? "a failure raised before the scene loaded" : "a fresh start");
    Walk walk(GetParam(), stale);
    for (const std::string& fault : walk.run(5)) ADD_FAILURE() << fault;
    EXPECT_GT(walk.paths(), 3) << "the walk went nowhere";
  }
}

INSTANTIATE_TEST_SUITE_P(Scenes, ScreenWalk, ::testing::ValuesIn(kScenes));

TEST(ScreenWalkScenes, EverySceneButTheTitleIsWalked) {
  for (const auto& f : std::filesystem::directory_iterator(contentDir() / "scenes")) {
    const std::string name = f.path().stem().string();
    if (name == "Title") continue;
    EXPECT_NE(std::find(kScenes.begin(), kScenes.end(), name), kScenes.end()) << name << " is not walked";
  }
}

}  // namespace
}  // namespace hc::test
