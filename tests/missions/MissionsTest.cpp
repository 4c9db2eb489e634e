// The story chain: markers and their unlocking, the objective screen, the mission manager's count, screens
// and progress, the world and side missions of the city, and the gang and boat mission screens.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <limits>
#include <set>
#include <string>
#include <vector>

#include "ads/AdsManager.h"
#include "missions/BoatMissionCanvas.h"
#include "missions/FailureReason.h"
#include "missions/GangMissionCanvas.h"
#include "missions/MissionUnlocker.h"
#include "missions/Missions.h"
#include "missions/MissionsManager.h"
#include "missions/ObjectiveCanvas.h"
#include "missions/SSMC.h"
#include "missions/SideMission.h"
#include "missions/SideMissionCanvas.h"
#include "missions/SideMissionTarget.h"
#include "missions/TargetsLeft.h"
#include "missions/WorldMission.h"
#include "missions/WorldMissionReport.h"
#include "missions/contract/MissionStatics.h"
#include "platform/adsdk/MobileAds.h"
#include "platform/core/Settings.h"
#include "platform/ui/Widgets.h"
#include "shell/SetPlayerPosition.h"
#include "tests/support/TestWorld.h"

namespace hc::test {
namespace {

// Every test gets its own world, and the counters live in that world's engine, so nothing carries
// over from one test to the next. Within a test they outlive the objects that use them, which is
// how the tests stage leftovers from an earlier mission. Objects are built by hand, wired through
// their fields, then woken, and a step gives them their first frame.
class MissionsTest : public ::testing::Test {
 protected:
  MissionsManagerStatics& counters() { return w.engine().statics<MissionsManagerStatics>(); }
  GangMissionCanvasStatics& gang() { return w.engine().statics<GangMissionCanvasStatics>(); }
  Settings& prefs() { return w.engine().settings(); }
  float speed() { return w.engine().timeScale(); }

  // Something tagged "Player" walking into a trigger volume (or any other tag).
  static void enter(Component& zone, Object& who) {
    // No physics is run here: the handler is called directly with a contact that carries only the
    // other object. One call stands for one collider crossing the edge, so a player with two
    // colliders needs two calls in and two calls out.
    Contact c;
    c.other = who.handle();
    zone.onTriggerEnter(c);
  }
  static void leave(Component& zone, Object& who) {
    Contact c;
    c.other = who.handle();
    zone.onTriggerExit(c);
  }
  Object& someone(const std::string& tag) {
    // The tag serves as the name as well, and a new object is made on each call. A test that needs
    // the same player to enter and leave must keep the reference.
    Object& o = w.object(tag);
    o.setTag(tag);
    w.wake(o);
    return o;
  }

  // A screen object with a canvas (and, when asked, a text below it).
  Object& screen(const std::string& name, const char* words = nullptr) {
    Object& o = w.object(name);
    o.add<Canvas>();
    if (words) w.object(name + "Text", &o).add<Text>()->text = words;
    return o;
  }

  // The interstitials the ad manager was asked for: each request to show one also requests the next.
  void adsManager() {
    Object& o = w.object("AdsManager");
    o.add<AdsManager>();
    w.wake(o);
    w.step();
  }
  int interstitialRequests() {
    int n = 0;
    // This counts load requests since the world began, including those made before the test's own
    // action. Tests therefore take the number first and compare the difference, with one more
    // request for each interstitial shown.
    for (const auto& l : w.engine().service<adsdk::MobileAds>()->loads())
      n += l.kind == adsdk::MobileAds::Kind::Interstitial;
    return n;
  }

  struct Manager {
    MissionsManager* m;
    Object* completed;
    Object* failed;
    Text* reason;
  };
  // Builds a manager with its two result screens and the line that names the failure, which sits
  // below the failed screen. The screens are woken before the manager, and its fields are filled
  // before it wakes. The caller still has to step once before setting counters, because the
  // manager's first frame zeroes the target count.
  Manager manager(float total) {
    Object& done = w.object("LevelCompleted");
    Object& lost = w.object("LevelFailed");
    Object& o = w.object("MissionsManager");
    auto* m = o.add<MissionsManager>();
    m->totalTargets = total;
    m->levelCompleted = done.handle();
    m->levelFailed = lost.handle();
    Text* why = w.object("Reason", &lost).add<Text>();
    m->reason = why->handleAs<Text>();
    w.wake(done);
    w.wake(lost);
    w.wake(o);
    return {m, &done, &lost, why};
  }

  TestWorld w;
};

// ------------------------------------------------------------------------------------------- the chain

TEST_F(MissionsTest, UnlockerLightsTheMarkersUpToTheCurrentMission) {
  struct Case {
    const char* what;
    int current;  // -100: no stored key
    std::vector<bool> active;
  };
  // The scene places the markers as off, on, off: out of range leaves them so.
  const std::vector<bool> placed = {false, true, false};
  // The stored number is the index of the last marker to light. With no key it acts as 0 and
  // lights marker 0 alone, putting out marker 1 that was placed lit; 1 lights markers 0 and 1.
  // Three markers have indices 0 to 2, so 3 and -1 are both out of range and the placed off, on,
  // off remains.
  for (const Case& c : {Case{"no key", -100, {true, false, false}}, Case{"one finished", 1, {true, true, false}},
                        Case{"all three finished", 3, placed}, Case{"negative", -1, placed}}) {
    SCOPED_TRACE(c.what);
    // A world of its own for each case keeps the settings apart: the "no key" case needs a store
    // where the key was never written, not one where it was set back to 0.
    TestWorld fresh;
    if (c.current != -100) fresh.engine().settings().setInt("CurrentMission", c.current);
    Object& u = fresh.object("MissionUnlocker");
    auto* unlocker = u.add<MissionUnlocker>();
    std::vector<Object*> markers;
    for (int i = 0; i < 3; ++i) {
      Object& m = fresh.object("Marker" + std::to_string(i));
      m.setActive(placed[static_cast<size_t>(i)]);
      fresh.wake(m);
      unlocker->missions.push_back(m.handle());
      markers.push_back(&m);
    }
    fresh.wake(u);
    fresh.step();
    for (size_t i = 0; i < markers.size(); ++i) EXPECT_EQ(markers[i]->activeSelf(), c.active[i]) << "marker " << i;
  }
}

// The ring counts the player's colliders, and only the step from none to one opens the screen.
// Closing it does not reset that count; both colliders must leave before the next walk-in briefs
// again.
TEST_F(MissionsTest, WalkingIntoAMarkerPausesAndBriefsOncePerWalkIn) {
  prefs().setInt("ThiefChase", 1);
  Object& ui = screen("ObjectiveCanvas");
  Object& words = w.object("Words", &ui);
  auto* text = words.add<Text>();
  ui.add<ObjectiveCanvas>()->objText = text->handleAs<Text>();
  Object& m = w.object("ThiefChase");
  // The marker stands away from where the player was created, so the remembered position can be
  // told apart from his.
  m.transform().setPosition({100, 0, 50});
  // The briefing sentence is the name of this child object: the marker points at the object, and
  // its name ends up as the text on the screen.
  Object& sentence = w.object("Bring the thief down.", &m);
  auto* marker = m.add<Missions>();
  marker->objObj = sentence.handle();
  marker->OCanvas = ui.handle();
  w.wake(ui);
  w.wake(m);
  w.step();
  EXPECT_FALSE(ui.activeSelf());
  EXPECT_TRUE(w.log().contains("ThiefChase1")) << "a finished mission is told in the log";

  enter(*marker, someone("Ped"));
  EXPECT_FALSE(ui.activeSelf());

  // The player's capsule and his life's trigger volume each reach the ring: one walk-in all the same.
  Object& player = someone("Player");
  // One visit, counted in colliders: the first entry gives 1 and opens the screen, the second
  // gives 2 and does nothing, a leave and an entry go to 1 and back to 2, and two leaves bring it
  // to 0. The second pass proves that the marker is then ready again.
  for (int visit = 0; visit < 2; ++visit) {
    SCOPED_TRACE(visit);
    const int logged = w.log().count("ThiefChase");
    enter(*marker, player);
    EXPECT_TRUE(ui.activeSelf());
    EXPECT_EQ(speed(), 0.0f);
    const auto& shown = w.engine().statics<ObjectiveCanvasStatics>();
    EXPECT_EQ(shown.missionName, "ThiefChase");
    EXPECT_EQ(shown.playerPos, glm::vec3(100, 0, 50)) << "the marker's position, not the player's";
    // The screen and the pause take effect within the trigger call, while the words are checked
    // after a frame. Frames still run at time scale 0, so the text can be filled in while the game
    // is held.
    w.step();
    EXPECT_EQ(text->text, "Bring the thief down.");
    ui.get<ObjectiveCanvas>()->Hide();
    EXPECT_FALSE(ui.activeSelf());
    EXPECT_EQ(speed(), 1.0f);
    enter(*marker, player);
    EXPECT_FALSE(ui.activeSelf()) << "his second collider, after CLOSE, while he stands in the ring";
    EXPECT_EQ(speed(), 1.0f);
    EXPECT_EQ(w.log().count("ThiefChase"), logged + 1);
    leave(*marker, player);
    enter(*marker, player);
    EXPECT_FALSE(ui.activeSelf()) << "one of his colliders is still in";
    leave(*marker, player);
    leave(*marker, player);
  }
}

TEST_F(MissionsTest, StartingTheMissionRemembersTheMarkerAndLoadsItsScene) {
  auto& shown = w.engine().statics<ObjectiveCanvasStatics>();
  shown.missionName = "ThiefChase";
  shown.playerPos = {100, 0, 50};
  // The mission is started from a paused screen, as it is after walking into a marker. The load
  // itself is carried out by the step after the call, not inside it.
  w.engine().setTimeScale(0.0f);
  Object& ui = screen("ObjectiveCanvas");
  auto* objective = ui.add<ObjectiveCanvas>();
  w.wake(ui);
  w.step();
  objective->LoadMission();
  w.step();
  EXPECT_EQ(w.scene().name(), "ThiefChase");
  EXPECT_EQ(w.engine().statics<SetPlayerPositionStatics>().playerLastPos, glm::vec3(100, 0, 50));
}

// ----------------------------------------------------------------------------------- the mission manager

TEST_F(MissionsTest, NoTargetsFinishesTwoSecondsInAndAReplayStillRaisesTheChain) {
  adsManager();
  prefs().setInt("CurrentMission", 2);
  // A leftover of 5 would never equal a total of 0. The manager's first frame sets the count to 0,
  // which then matches the total, so the mission is cleared in that same step.
  counters().targetAchieved = 5;  // left over from an earlier mission
  const int asked = interstitialRequests();
  Manager s = manager(0);
  w.step();
  EXPECT_FLOAT_EQ(counters().targetAchieved, 0.0f);
  EXPECT_FALSE(s.completed->activeSelf());
  EXPECT_TRUE(s.m->isCleared);
  // Paused, the two seconds stand still.
  w.engine().setTimeScale(0.0f);
  // At 60 steps a second this is three seconds, longer than the wait for the screen, so a delay
  // that ignored the time scale would show up here.
  w.step(180);
  EXPECT_FALSE(s.completed->activeSelf());
  w.engine().setTimeScale(1.0f);
  // 115 steps are about 1.92 seconds of play and the 10 below bring it to about 2.08, so the two
  // checks close in on the two-second mark from both sides.
  w.step(115);
  EXPECT_FALSE(s.completed->activeSelf());
  w.step(10);
  EXPECT_TRUE(s.completed->activeSelf());
  EXPECT_FALSE(s.failed->activeSelf());
  EXPECT_EQ(prefs().getInt("Test"), 1);
  EXPECT_EQ(prefs().getInt("CurrentMission"), 3);
  EXPECT_EQ(interstitialRequests(), asked + 1);
  // The count still equals the total during these frames. The finish must not be taken again, or
  // the chain would climb past 3.
  w.step(200);
  EXPECT_EQ(prefs().getInt("CurrentMission"), 3) << "one finish per scene";
}

TEST_F(MissionsTest, AWinPaysInFullTheFirstTimeAndLessOnAReplay) {
  prefs().setFloat("TotalCash", 40);
  const std::string scene = w.scene().name();
  struct Case {
    float cash;
    const char* said;
  };
  // The order of the cases matters because they share one store. The first win adds 100 to the
  // starting 40 and marks the scene as played; the second finds that mark and adds 25 to 140,
  // which makes 165.
  const Case cases[] = {{140, "Reward: 100 cash"}, {165, "Reward: 25 cash (played before)"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.said);
    Manager s = manager(1);
    Object& words = w.object("Reward", s.completed);
    s.m->rewardText = words.add<Text>()->handleAs<Text>();
    w.wake(words);
    w.step();
    // This is set after the first step on purpose: set any earlier, it would be wiped when the
    // manager starts.
    counters().targetAchieved = 1;
    w.step(125);
    ASSERT_TRUE(s.completed->activeSelf());
    EXPECT_FLOAT_EQ(prefs().getFloat("TotalCash"), c.cash);
    EXPECT_EQ(words.get<Text>()->text, c.said);
    EXPECT_EQ(prefs().getInt(scene), 1);
    // The finished manager and its screens are removed, and the step lets that happen, so the next
    // case runs with its own set alone. The reward text goes with its parent screen.
    for (Object* o : {s.completed, s.failed, &s.m->object()}) w.scene().destroy(*o);
    w.step();
  }
}

TEST_F(MissionsTest, AFinishAtTheLastStoredIndexStaysThere) {
  // A hand-edited file can hold the largest int: the chain stays there rather than turning negative.
  for (int32_t stored : {std::numeric_limits<int32_t>::max() - 1, std::numeric_limits<int32_t>::max()}) {
    SCOPED_TRACE(stored);
    prefs().setInt("CurrentMission", stored);
    Manager s = manager(0);
    w.step(130);
    ASSERT_TRUE(s.completed->activeSelf());
    EXPECT_EQ(prefs().getInt("CurrentMission"), std::numeric_limits<int32_t>::max());
    for (Object* o : {s.completed, s.failed, &s.m->object()}) w.scene().destroy(*o);
    w.step();
  }
}

TEST_F(MissionsTest, ACountThatJumpsPastTheTotalNeverFinishes) {
  Manager s = manager(3);
  w.step();
  counters().targetAchieved = 2;
  w.step();
  // The count goes from 2 to 4 and is never seen at 3. The manager finishes on an exact match with
  // its total, unlike the gang screen, which accepts a count at or above it. Whoever raises this
  // counter must therefore not skip the total between two frames.
  counters().targetAchieved = 4;
  w.step(300);
  EXPECT_FALSE(s.m->isCleared);
  EXPECT_FALSE(s.completed->activeSelf());
  EXPECT_EQ(prefs().getInt("CurrentMission"), 0);
}

TEST_F(MissionsTest, EveryCauseOfFailureReadsAsASentenceOfItsOwn) {
  // The set holds views, not copies, so the sentences must outlive the loop. A failed insert means
  // that an earlier cause already gave the same words, which would leave the player unable to tell
  // the two apart.
  std::set<std::string_view> said;
  for (int i = 0; i < kMissionFailures; ++i) {
    const std::string_view s = failureReason(static_cast<MissionFailure>(i));
    EXPECT_GT(s.size(), 10u) << i;
    EXPECT_EQ(s.back(), '.') << s;
    EXPECT_TRUE(said.insert(s).second) << "two causes read alike: " << s;
  }
}

TEST_F(MissionsTest, TheFailedScreenNamesTheFirstFailureOfTheMission) {
  Manager s = manager(3);
  w.step();
  // Raising a failure sets both the flag and its cause, and a cause already waiting is not
  // overwritten. The manager's next frame takes both, yet it remembers the first cause for the
  // rest of the mission.
  counters().fail(MissionFailure::PasserbyKilled);
  counters().fail(MissionFailure::PlayerBeaten);  // the same frame: the first one lost it
  w.step();
  EXPECT_EQ(counters().failure, MissionFailure::Unnamed) << "consumed with the flag";
  w.step(60);
  counters().fail(MissionFailure::HostageTimeUp);  // a later failure shows the screen again, same words
  // The second failure is raised about one second after the first, so its screen is due at about
  // three seconds. These 125 steps reach past that, and the sentence is checked after both
  // showings.
  w.step(125);
  EXPECT_TRUE(s.failed->activeSelf());
  EXPECT_EQ(s.reason->text, failureReason(MissionFailure::PasserbyKilled));
}

TEST_F(MissionsTest, LastTargetAndAFailureInOneFrameShowBothScreensAndStillAdvance) {
  adsManager();
  const int asked = interstitialRequests();
  Manager s = manager(3);
  w.step();
  // A win and a loss are raised before the same frame, and neither cancels the other. Both are
  // handled in one step, each screen comes two seconds later with its own interstitial, and the
  // chain still moves from 0 to 1.
  counters().targetAchieved = 3;
  counters().isFailed = true;
  w.step();
  EXPECT_FALSE(counters().isFailed) << "consumed";
  w.step(125);
  EXPECT_TRUE(s.completed->activeSelf());
  EXPECT_TRUE(s.failed->activeSelf());
  EXPECT_EQ(interstitialRequests(), asked + 2);
  EXPECT_EQ(prefs().getInt("CurrentMission"), 1);
  // Each raised failure shows the failed screen again, also after the finish.
  s.failed->setActive(false);
  counters().isFailed = true;
  w.step(125);
  EXPECT_TRUE(s.failed->activeSelf());
}

TEST_F(MissionsTest, RestartingWithinTwoSecondsOfTheLastTargetRecordsNothing) {
  ASSERT_TRUE(w.load("ThiefChase"));
  // The briefing holds the time scale at 0 after the load. Unless it is hidden, the wait after the
  // last target would not advance at all.
  w.scene().find("BriefingCanvas")->get<SSMC>()->Hide();
  counters().targetAchieved = 1;
  // One second, half of the wait between the last target and the finish, so the restart comes
  // while the win is still pending. The win is recorded only at the end of that wait, and a
  // restart before then has to drop it.
  w.step(60);
  w.scene().find("MissionsManager")->get<MissionsManager>()->Restart();
  w.step(200);
  EXPECT_EQ(w.scene().name(), "ThiefChase");
  EXPECT_EQ(prefs().getInt("ThiefChase"), 0);
  EXPECT_EQ(prefs().getInt("CurrentMission"), 0);
  // The manager is looked up again because the restart loaded the scene anew, and the one used
  // before belonged to the old scene.
  EXPECT_FALSE(w.scene().find("MissionsManager")->get<MissionsManager>()->levelCompleted->activeSelf());
}

TEST_F(MissionsTest, AFailureRaisedBeforeTheMissionLoadsIsForgottenAndOneInItStillCounts) {
  counters().isFailed = true;  // a passer-by killed in the city
  ASSERT_TRUE(w.load("StreetFight"));
  EXPECT_FALSE(counters().isFailed) << "the mission starts clear";
  EXPECT_EQ(speed(), 0.0f) << "the briefing holds the street still";
  w.scene().find("BriefingCanvas")->get<SSMC>()->Hide();
  EXPECT_EQ(speed(), 1.0f);
  const MissionsManager* m = w.scene().find("MissionsManager")->get<MissionsManager>();
  // Five seconds, well past the two that a failure needs to show its screen. A stale flag that had
  // been picked up and only then cleared would be caught here.
  w.step(300);
  EXPECT_FALSE(m->levelFailed->activeSelf());
  counters().isFailed = true;  // a passer-by killed in the mission
  w.step(125);
  EXPECT_TRUE(m->levelFailed->activeSelf());
  EXPECT_FALSE(m->levelCompleted->activeSelf());
}

// ------------------------------------------------------------------------------ world and side missions

TEST_F(MissionsTest, WorldMissionScreenFollowsItsTable) {
  Object& ui = screen("Screen");
  // The texts are kept as handles because the mission's fields take handles, and the checks below
  // read the very same objects that the mission switches.
  auto text = [&](const char* n) { return w.object(n, &ui).add<Text>()->handleAs<Text>(); };
  Handle<Text> startText = text("Start"), completeText = text("Complete"), failedText = text("Failed");
  Object& play = w.object("Play", &ui);
  Object& ok = w.object("Ok", &ui);
  Object& cancel = w.object("Cancel", &ui);
  Object& thug = w.object("Thug");
  Object& zone = w.object("Zone");
  auto* m = zone.add<WorldMission>();
  m->canvas = ui.get<Canvas>()->handleAs<Canvas>();
  m->startText = startText;
  m->completeText = completeText;
  m->failedText = failedText;
  m->playButton = play.handle();
  m->okButton = ok.handle();
  m->cancelButton = cancel.handle();
  m->gameplayObjects = {thug.handle()};
  w.wake(ui);
  w.wake(thug);
  w.wake(zone);
  Object& player = someone("Player");

  // canvas, start, complete, failed, play, ok, cancel, gameplay
  using Row = std::vector<bool>;
  // Reads the state afresh at every call. The canvas and the things on it are reported separately:
  // hiding the screen leaves the texts and buttons as they were, which is why a row can start with
  // 0 and still hold ones after it.
  auto seen = [&] {
    return Row{ui.get<Canvas>()->shown(), startText->enabled(), completeText->enabled(), failedText->enabled(),
               play.activeSelf(),         ok.activeSelf(),      cancel.activeSelf(),     thug.activeSelf()};
  };
  w.step();
  EXPECT_EQ(seen(), (Row{0, 0, 0, 0, 0, 0, 0, 0})) << "first activation";
  enter(*m, player);
  EXPECT_EQ(seen(), (Row{1, 1, 0, 0, 1, 0, 1, 0})) << "player enters";
  EXPECT_EQ(speed(), 0.0f) << "the offer holds the street still";
  m->PlayMission();
  EXPECT_EQ(seen(), (Row{0, 1, 0, 0, 1, 0, 1, 1})) << "play";
  EXPECT_EQ(speed(), 1.0f);
  m->isCleared = true;
  // Clearing is a request made from outside: the flag is set by whoever sees the gang go down, and
  // the mission's next frame consumes it and shows the result. Playing, hiding, cancelling and
  // failing act at once and need no step.
  w.step();
  EXPECT_FALSE(m->isCleared);
  EXPECT_EQ(seen(), (Row{1, 0, 1, 0, 0, 1, 0, 1})) << "cleared";
  EXPECT_EQ(speed(), 0.0f) << "the completed screen too";
  m->HideCanvas();
  EXPECT_EQ(seen(), (Row{0, 0, 1, 0, 0, 1, 0, 1})) << "OK";
  EXPECT_EQ(speed(), 1.0f);
  enter(*m, player);
  EXPECT_EQ(seen(), (Row{0, 0, 1, 0, 0, 1, 0, 1})) << "his second collider: the same walk-in";
  // Two entries have been counted by now, one at the offer and one after OK, so it takes two
  // leaves to empty the zone before a new entry can make the offer again.
  leave(*m, player);
  leave(*m, player);
  enter(*m, player);
  // The last column stays 1: making the offer again does not put the gang away. Only the cancel
  // below does.
  EXPECT_EQ(seen(), (Row{1, 1, 0, 0, 1, 0, 1, 1})) << "entered again after the finish";
  m->CancelMission();
  EXPECT_EQ(seen(), (Row{0, 1, 0, 0, 1, 0, 1, 0})) << "cancel";
  EXPECT_EQ(speed(), 1.0f);
  m->MissionFailed();
  EXPECT_EQ(seen(), (Row{1, 0, 0, 1, 0, 1, 0, 0})) << "failed";
  EXPECT_EQ(speed(), 1.0f) << "a failure is the player's death: the death screen follows at speed";
}

TEST_F(MissionsTest, TheCitysWiringReportsTheGangDownAndThePlayersDeath) {
  for (bool playerDies : {false, true}) {
    SCOPED_TRACE(playerDies ? "the player dies" : "the gang goes down");
    TestWorld city;
    Object& ui = city.object("Screen");
    ui.add<Canvas>();
    Object& zone = city.object("Zone");
    auto* m = zone.add<WorldMission>();
    // Only the two result texts are wired, since they are enough to tell the outcomes apart. The
    // mission has to work with its canvas and buttons left unset.
    m->completeText = city.object("Complete", &ui).add<Text>()->handleAs<Text>();
    m->failedText = city.object("Failed", &ui).add<Text>()->handleAs<Text>();
    Object& a = city.object("ThugA");
    Object& b = city.object("ThugB");
    Object& player = city.object("Player");
    player.setTag("Player");
    m->gameplayObjects = {a.handle(), b.handle()};
    auto* report = zone.add<WorldMissionReport>();
    report->mission = m->handleAs<WorldMission>();
    // The report watches the same objects that the mission switches on. Destroying them stands for
    // their deaths: the gang counts as down only once both are gone, while the player's end alone
    // fails the mission.
    report->enemies = {a.handle(), b.handle()};
    for (Object* o : {&ui, &a, &b, &player, &zone}) city.wake(*o);
    city.step();
    m->PlayMission();
    city.step();
    if (playerDies) {
      city.scene().destroy(player);
      // A few frames are allowed because the news passes from one component to another: the report
      // has to notice the loss and the mission then has to act on it.
      city.step(5);
      EXPECT_TRUE(m->failedText->enabled());
      EXPECT_FALSE(m->completeText->enabled());
      continue;
    }
    city.scene().destroy(a);
    city.step(5);
    EXPECT_FALSE(m->completeText->enabled()) << "one of them is still up";
    city.scene().destroy(b);
    city.step(5);
    EXPECT_TRUE(m->completeText->enabled());
    EXPECT_FALSE(m->failedText->enabled());
  }
}

TEST_F(MissionsTest, EachDeliveryCompletesItsOwnSideMissionAndItsStripLeavesByItself) {
  struct Side {
    Object* zone;
    Object* ui;
    Object* target;
  };
  auto side = [&](const char* name) {
    Object& ui = screen(std::string(name) + "Canvas", "Take the package.");
    ui.add<SideMissionCanvas>();
    Object& target = w.object(std::string(name) + "DropOff");
    target.add<SideMissionTarget>();
    Object& zone = w.object(name);
    auto* m = zone.add<SideMission>();
    m->sideMCanvas = ui.get<Canvas>()->handleAs<Canvas>();
    m->target = target.handle();
    w.wake(ui);
    w.wake(target);
    w.wake(zone);
    return Side{&zone, &ui, &target};
  };
  auto message = [](Side s) { return s.ui->getInChildren<Text>()->text; };
  auto shown = [](Side s) { return s.ui->get<Canvas>()->shown(); };
  // The length is read from a default-built mission, so the test follows the default when it
  // changes. At 60 steps a second, 4 seconds would give 242 steps, the last two being a margin for
  // rounding and for the frame that hides the strip.
  auto stripTime = [&] { w.step(static_cast<int>(SideMission().stripSeconds * 60) + 2); };
  // The two are wired alike and differ in name and order. The first keeps its own words and stores
  // a key when delivered; the second gets a standard sentence and stores nothing.
  Side first = side("SideMission1"), second = side("Mission2");
  w.step();
  for (Side s : {first, second}) {
    EXPECT_FALSE(shown(s));
    EXPECT_FALSE(s.target->activeSelf());
  }
  // The zone takes the player only: a car or a passer-by through it starts nothing.
  for (const char* tag : {"Car", "Ped"}) {
    enter(*first.zone->get<SideMission>(), someone(tag));
    // Both parts have to be false for this to hold: neither the strip nor the drop-off may appear.
    EXPECT_FALSE(shown(first) || first.target->activeSelf()) << tag;
  }
  Object& player = someone("Player");
  enter(*first.zone->get<SideMission>(), player);
  EXPECT_TRUE(shown(first) && first.target->activeSelf());
  EXPECT_EQ(message(first), "Take the package.") << "SideMission1 keeps the words its screen starts with";
  stripTime();
  EXPECT_FALSE(shown(first)) << "the strip leaves by itself";

  // A car reaching the first one's drop-off completes it, and only it: the second is not taken yet.
  enter(*first.target->get<SideMissionTarget>(), someone("Car"));
  w.step();
  EXPECT_TRUE(w.engine().statics<SideMissionStatics>().isCleared);
  EXPECT_TRUE(shown(first));
  EXPECT_EQ(message(first), SideMission::kCompleted);
  EXPECT_EQ(prefs().getInt("SideMisssion1"), 1);
  EXPECT_FALSE(first.target->activeSelf());
  EXPECT_FALSE(shown(second)) << "a side mission not taken shows nothing";
  first.ui->get<SideMissionCanvas>()->Hide();
  // A frame after the close gives the finished mission its chance to put the strip back, which it
  // must not do.
  w.step();
  EXPECT_FALSE(shown(first)) << "its X holds";

  // The second, taken and delivered on foot: its own strip says so; only the first stores the key.
  prefs().setInt("SideMisssion1", 0);
  enter(*second.zone->get<SideMission>(), player);
  EXPECT_TRUE(shown(second) && second.target->activeSelf());
  EXPECT_EQ(message(second), "Deliver this package to the destination");
  enter(*second.target->get<SideMissionTarget>(), player);
  w.step();
  EXPECT_EQ(message(second), SideMission::kCompleted);
  EXPECT_FALSE(second.target->activeSelf());
  EXPECT_EQ(prefs().getInt("SideMisssion1"), 0);
  EXPECT_FALSE(shown(first));
  stripTime();
  EXPECT_FALSE(shown(second));
}

TEST_F(MissionsTest, SSMCHoldsTheGameFromItsFirstActivationUntilHidden) {
  Object& ui = screen("Briefing");
  // It is switched off before it is woken, so waking alone must not pause the game. The hold comes
  // with the first activation, and hiding the screen releases it.
  ui.setActive(false);
  auto* s = ui.add<SSMC>();
  w.wake(ui);
  w.step();
  EXPECT_EQ(speed(), 1.0f);
  ui.setActive(true);
  w.step();
  EXPECT_EQ(speed(), 0.0f);
  s->Hide();
  EXPECT_EQ(speed(), 1.0f);
  EXPECT_FALSE(ui.get<Canvas>()->shown());
}

// --------------------------------------------------------------------------------- gang and boat screens

struct MissionScreen {
  Object* ui;
  // Held as the base type, so the same rows and the same play, hide and complete calls serve both
  // the gang and the boat screen.
  MissionCanvas* s;
  Object *play, *ok, *cancel, *combat, *controls;
};

class MissionScreenTest : public MissionsTest {
 protected:
  // The screen type is the only thing that varies; the wiring goes through fields that both kinds
  // share. The total is set before waking because the first frame already compares the count with
  // it. The screen wakes last, after the two canvases it shows and hides.
  template <class Screen>
  MissionScreen make(int total) {
    Object& ui = screen("MissionCanvas");
    Object& combat = screen("CombatCanvas");
    Object& controls = screen("PlayerCanvas");
    auto* s = ui.add<Screen>();
    s->canvas = ui.get<Canvas>()->handleAs<Canvas>();
    s->combatCanvas = combat.get<Canvas>()->handleAs<Canvas>();
    s->playerCanvas = controls.get<Canvas>()->handleAs<Canvas>();
    s->startText = w.object("StartText", &ui).add<Text>()->handleAs<Text>();
    s->reason = w.object("Reason", &ui).add<Text>()->handleAs<Text>();
    Object& play = w.object("Play", &ui);
    Object& ok = w.object("Ok", &ui);
    Object& cancel = w.object("Cancel", &ui);
    s->playButton = play.handle();
    s->okButton = ok.handle();
    s->cancelButton = cancel.handle();
    s->totalObjectives = total;
    for (Object* o : {&combat, &controls, &ui}) w.wake(*o);
    return {&ui, s, &play, &ok, &cancel, &combat, &controls};
  }
  // canvas, start text, play, ok, cancel, combat, player controls
  using Row = std::vector<bool>;
  static Row seen(const MissionScreen& m) {
    return Row{m.ui->get<Canvas>()->shown(),
               m.s->startText->enabled(),
               m.play->activeSelf(),
               m.ok->activeSelf(),
               m.cancel->activeSelf(),
               m.combat->get<Canvas>()->shown(),
               m.controls->get<Canvas>()->shown()};
  }
};

TEST_F(MissionScreenTest, GangScreenBriefsPausedPlaysAndShowsTheResultOnce) {
  // Seven is above the total of 3, so if it survived the start the result would replace the
  // briefing at once. The gang screen sets it to 0 in its first frame.
  gang().achieved = 7;  // from an earlier gang mission
  auto m = make<GangMissionCanvas>(3);
  w.step();
  EXPECT_EQ(seen(m), (Row{1, 1, 1, 0, 1, 0, 0})) << "briefing";
  EXPECT_EQ(speed(), 0.0f);
  EXPECT_EQ(gang().achieved, 0);
  m.s->PlayMission();
  EXPECT_EQ(seen(m), (Row{0, 1, 1, 0, 1, 1, 1})) << "play";
  EXPECT_EQ(speed(), 1.0f);
  gang().achieved = 2;
  w.step();
  EXPECT_FALSE(m.s->isCleared);
  gang().achieved = 4;  // two boatsmen in one frame: at least the total is enough
  // The count and the failure arrive together and lead to one result screen. The flag is consumed
  // in that step, so it cannot bring the screen back after it is closed.
  gang().isFailed = true;
  w.step();
  EXPECT_TRUE(m.s->isCleared);
  EXPECT_FALSE(gang().isFailed);
  EXPECT_EQ(seen(m), (Row{1, 0, 0, 1, 0, 0, 0})) << "result";
  m.s->HideCanvas();
  // The count is still 4 of 3 in these frames, so it is the cleared state, not the number, that
  // keeps the result from returning. A failure has no such latch, as the next step shows.
  w.step(10);
  EXPECT_FALSE(m.ui->get<Canvas>()->shown()) << "completion shows once";
  gang().isFailed = true;
  w.step();
  EXPECT_EQ(seen(m), (Row{1, 0, 0, 1, 0, 0, 0})) << "every failure shows the result again";
}

TEST_F(MissionScreenTest, NoObjectivesShowTheResultOnTheFirstFrameStillPaused) {
  auto m = make<GangMissionCanvas>(0);
  // Zero achieved is already at least zero, so the result takes the place of the briefing within
  // the first step. Play was never pressed, and that is what would have lifted the pause.
  w.step();
  EXPECT_EQ(seen(m), (Row{1, 0, 0, 1, 0, 0, 0}));
  EXPECT_EQ(speed(), 0.0f);
}

TEST_F(MissionScreenTest, AGangFailureRaisedBeforeTheSceneIsForgotten) {
  gang().isFailed = true;  // the running man got away in his own scene
  auto m = make<GangMissionCanvas>(3);
  // The start drops both the old flag and anything it would have said. More than one frame is run
  // so that a late reaction to it would also show.
  w.step(3);
  EXPECT_FALSE(gang().isFailed);
  EXPECT_EQ(seen(m), (Row{1, 1, 1, 0, 1, 0, 0})) << "the briefing, not the result";
  EXPECT_FALSE(m.s->reason->enabled()) << "no reason on the briefing";
  m.s->PlayMission();
  gang().fail(MissionFailure::RunnerGotAway);  // a chase lost in this scene
  w.step();
  EXPECT_EQ(seen(m), (Row{1, 0, 0, 1, 0, 0, 0}));
  EXPECT_TRUE(m.s->reason->enabled());
  EXPECT_EQ(m.s->reason->text, failureReason(MissionFailure::RunnerGotAway));
  // Called directly, with the failure's sentence still on the screen, to show that a win takes the
  // reason away even after a loss.
  m.s->MissionComplete();
  EXPECT_FALSE(m.s->reason->enabled()) << "a win says no reason";
}

TEST_F(MissionScreenTest, BoatScreenNeitherPausesNorResetsItsCounter) {
  // One of two, set before the screen exists, must still be there after the first frame. The boat
  // screen adds to what it finds, where the gang screen starts from 0.
  w.engine().statics<BoatMissionCanvasStatics>().achieved = 1;
  auto m = make<BoatMissionCanvas>(2);
  w.step();
  EXPECT_EQ(speed(), 1.0f);
  EXPECT_EQ(seen(m), (Row{1, 1, 1, 0, 1, 0, 0}));
  EXPECT_EQ(w.engine().statics<BoatMissionCanvasStatics>().achieved, 1);
  m.s->PlayMission();
  EXPECT_EQ(seen(m), (Row{0, 1, 1, 0, 1, 1, 1}));
  // The boat screen neither reacts to this flag nor consumes it, so it is still raised at the end.
  // The result comes from the count reaching 2 of 2.
  gang().isFailed = true;  // not the boat's flag
  w.engine().statics<BoatMissionCanvasStatics>().achieved = 2;
  w.step();
  EXPECT_EQ(seen(m), (Row{1, 0, 0, 1, 0, 0, 0}));
  EXPECT_TRUE(gang().isFailed);
}

TEST_F(MissionScreenTest, TheCounterShowsWhatIsLeftOfEachKindOfCount) {
  Object& managerObject = w.object("MissionsManager");
  managerObject.add<MissionsManager>()->totalTargets = 5;
  w.wake(managerObject);
  auto gangScreen = make<GangMissionCanvas>(3);
  struct Case {
    const char* label;
    Object* source;
    // How a count is raised differs by source: the manager's is a float and the gang's an int, so
    // each case brings its own setter.
    std::function<void(int)> achieve;
    int total;
  };
  const Case cases[] = {
      {"Gates left: ", &managerObject, [&](int n) { counters().targetAchieved = static_cast<float>(n); }, 5},
      {"Boatsmen left: ", gangScreen.ui, [&](int n) { gang().achieved = n; }, 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    Object& strip = w.object("Left");
    auto* text = strip.add<Text>();
    auto* left = strip.add<TargetsLeft>();
    left->label = c.label;
    // The strip works out which counter to read from the object it is given, a mission manager or
    // a mission screen; the label plays no part in that.
    left->source = c.source->handle();
    w.wake(strip);
    c.achieve(0);
    w.step();
    EXPECT_EQ(text->text, c.label + std::to_string(c.total));
    c.achieve(1);
    w.step();
    EXPECT_EQ(text->text, c.label + std::to_string(c.total - 1));
    // Two past the total: 5 minus 7 would read -2, and 3 minus 5 would as well, but the strip
    // stops at 0.
    c.achieve(c.total + 2);
    w.step();
    EXPECT_EQ(text->text, c.label + std::string("0")) << "never below none";
    w.scene().destroy(strip);
  }
}

TEST_F(MissionScreenTest, CancellingTheGangBriefingLoadsTheCityStillPaused) {
  ASSERT_TRUE(w.load("GangWar"));
  EXPECT_EQ(speed(), 0.0f);
  w.scene().find("GangCanvas")->get<GangMissionCanvas>()->CancelMission();
  // Cancelling only asks for the load, and the step carries it out. The time scale belongs to the
  // engine, not to the scene, so the briefing's pause is still in force when the city appears.
  w.step();
  EXPECT_EQ(w.scene().name(), "Main");
  EXPECT_EQ(speed(), 0.0f);
}

}  // namespace
}  // namespace hc::test
