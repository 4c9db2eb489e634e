// The console's own rules: words and quotes, naming objects, answers and the run's verdict.
#include <gtest/gtest.h>

#include <set>

#include "app/Console.h"
#include "platform/physics/CharacterController.h"
#include "platform/ui/Widgets.h"
#include "tests/support/TestWorld.h"

using namespace hc;
using hc::test::TestWorld;

namespace {
// The answer to a command is the last line it gives; echoed log lines come before it. A line that
// gives no output, such as a bare comment, yields an empty string here instead of reading past the
// end.
std::string last(const std::vector<std::string>& out) { return out.empty() ? "" : out.back(); }
}  // namespace

TEST(Console, SplitsWordsQuotesAndComments) {
  std::string e;
  EXPECT_EQ(Console::split("set A Text.text \"two words\"  # why", e),
            (std::vector<std::string>{"set", "A", "Text.text", "two words"}));
  // A # inside a word belongs to the word, so Ped#3 survives as an object's name and index, while
  // the # after a space in the line above drops the rest.
  EXPECT_EQ(Console::split("get Ped#3 position", e), (std::vector<std::string>{"get", "Ped#3", "position"}));
  EXPECT_TRUE(Console::split("   # only a comment", e).empty());
  // The words are of no interest here: a failed split is told apart by the text it leaves in `e`.
  Console::split("say \"open", e);
  EXPECT_EQ(e, "unclosed quote");
}

TEST(Console, NamesObjectsByNamePathAndIndexPreferringActiveOnes) {
  TestWorld w;
  Console c(w.engine());
  Object& a = w.object("Ped");
  Object& b = w.object("Ped");
  Object& hud = w.object("HUD");
  Object& cash = w.object("CashText", &hud);
  for (Object* o : {&a, &b, &hud}) w.wake(*o);
  // With the first Ped off, a bare name has to skip it for the second, yet the indexes must not
  // shift: they start at 1 and count inactive objects too, so a stays Ped#1, b stays Ped#2 and
  // Ped#3 finds nothing.
  a.setActive(false);
  std::string e;
  EXPECT_EQ(c.findObject("Ped", e), &b) << "the active one first";
  EXPECT_EQ(c.findObject("Ped#1", e), &a);
  EXPECT_EQ(c.findObject("Ped#2", e), &b);
  EXPECT_EQ(c.findObject("Ped#3", e), nullptr);
  EXPECT_EQ(c.findObject("HUD/CashText", e), &cash);
  // The index is added only where the name is shared: one of two Peds needs it, the single
  // CashText does not, although it sits under a parent.
  EXPECT_EQ(c.nameOf(b), "Ped#2");
  EXPECT_EQ(c.nameOf(cash), "CashText");
  b.setActive(false);
  EXPECT_EQ(c.findObject("Ped", e), &a) << "with none active, the first inactive one";
}

TEST(Console, AnswersOneLineEachAndEchoesTheLogFirst) {
  TestWorld w;
  ASSERT_TRUE(w.load("Main"));
  Console c(w.engine());
  // The rows share one console and one world, so their order matters: the float set to 12.72 is
  // what the later `pref get` and `expect` rows read. Those also show that `expect` compares
  // numbers with some tolerance: 12.72 passes for 12.72001 but not for 13.
  struct Case {
    const char* line;
    const char* answer;
  } cases[] = {
      {"scene name", "ok Main"},
      {"step 3", "ok 3"},
      {"frobnicate", "error unknown command frobnicate"},
      {"step many", "error not a frame count: many"},
      {"get Nobody position", "error no object \"Nobody\""},
      {"get Player Nope.field", "error unknown component Nope"},
      {"get Player Text.text", "error \"Player\" has no component Text"},
      {"tap Enter", "error unknown key Enter"},
      {"pref get TotalCash double", "error unknown type double (int, float or string)"},
      {"pref set TotalCash float 12.72", "ok"},
      {"pref get TotalCash float", "ok 12.72"},
      {"pref get SelectedItem string", "ok \"\""},
      {"static Nobody.field", "error unknown static Nobody.field"},
      {"spawn NoSuchTemplate 0 0 0", "error unknown template NoSuchTemplate"},
      {"expect pref get TotalCash float == 12.72001", "ok"},
      {"expect pref get TotalCash float == 13", "error expected 13, got 12.72"},
      {"screenshot shot.png", "error no renderer: screenshots need the window (this run is headless)"},
      {"call StartCanvas StartupCanvas.StartGame 3", "error StartupCanvas.StartGame takes no argument"},
      {"press StartCanvas", "error \"StartCanvas\" has no button"},
  };
  for (const Case& k : cases) EXPECT_EQ(last(c.run(k.line)), k.answer) << k.line;
  // The table has put failing lines through this console, so the verdict must be false by now.
  EXPECT_FALSE(c.allOk());
  EXPECT_TRUE(c.run("# nothing").empty());

  // Logged before the command starts, so it must not turn up in the command's output.
  w.engine().log().info("Remaining Bullets: 19");
  auto out = c.run("send Player Hello");
  ASSERT_EQ(out.size(), 1u) << "only lines written while the command runs are echoed";
  // Sent straight to the object between two commands: anything logged on the way must stay out of
  // the next answer, which is held to exactly two lines.
  w.scene().find("Player")->sendMessage("x");
  out = c.run("tap Return");  // the screenshot key logs why nothing was saved
  ASSERT_EQ(out.size(), 2u);
  // Searching backwards from position 0 can match only at the start, so this checks the beginning
  // of the line and leaves the reason that follows free to change.
  EXPECT_EQ(out[0].rfind("log Screenshot Screen0.png not saved", 0), 0u) << out[0];
  EXPECT_EQ(out[1], "ok");
}

TEST(Console, TheLogFilterChoosesWhichLinesAreEchoed) {
  TestWorld w;
  ASSERT_TRUE(w.load("Main"));
  Console c(w.engine());
  // `tap Return` writes one line while it runs: the screenshot that a headless run cannot save.
  struct Case {
    const char* filter;
    size_t lines;
  } cases[] = {{"off", 1}, {"Enemy", 1}, {"Screenshot", 2}, {"on", 2}};
  // The answer itself counts as one line, so 1 means the screenshot message was held back and 2
  // means it came before the "ok". The pattern "Enemy" gives 1 because that message does not
  // contain it.
  for (const Case& k : cases) {
    EXPECT_EQ(last(c.run(std::string("log ") + k.filter)), "ok");
    EXPECT_EQ(c.run("tap Return").size(), k.lines) << k.filter;
  }
  EXPECT_EQ(last(c.run("log")), "error usage: log off|on|PATTERN");

  // A line written every frame is a debug line: echoed only when a pattern asks for it, always kept.
  Log::EchoFilter on, matching{Log::EchoFilter::Mode::Matching, "Enemy"};
  const LogLine everyFrame{0, LogLevel::Debug, "Enemy Detected"}, once{1, LogLevel::Info, "Remaining Bullets: 19"};
  // A filter built with no arguments goes by level and hides debug lines. The matching one goes by
  // text alone: it shows the debug line holding "Enemy" and hides the info line without it.
  EXPECT_FALSE(on.shows(everyFrame));
  EXPECT_TRUE(on.shows(once));
  EXPECT_TRUE(matching.shows(everyFrame));
  EXPECT_FALSE(matching.shows(once));
}

TEST(Console, UsageErrorsComeFromTheCommandTable) {
  TestWorld w;
  Console c(w.engine());
  // No scene is loaded here, so `call Player` can only get its usage answer if the words are
  // counted before the object is looked up. The rows for finger 11 and finger 3 are well formed
  // and fail later, on the range and on the finger's state. In `expect load == Main` the inner
  // command's error is taken as the value to compare.
  struct Case {
    const char* line;
    const char* answer;
  } cases[] = {
      {"load", "error usage: load SCENE"},
      {"load Main Other", "error usage: load SCENE"},
      {"step 1 2", "error usage: step [N]"},
      {"scene title", "error usage: scene [name]"},
      {"hold W", "error usage: hold KEY SECONDS"},
      {"call Player", "error usage: call OBJECT OP [ARG]"},
      {"set Player Ped.health", "error usage: set OBJECT Component.field VALUE"},
      {"spawn Cash 1 2", "error usage: spawn TEMPLATE X Y Z [YAW]"},
      {"find who Ped", "error usage: find tag TAG | find name NAME | find component TYPE"},
      {"pref get TotalCash int 3",
       "error usage: pref get KEY int|float|string | pref set KEY int|float|string VALUE | pref flush"},
      {"pref put TotalCash int",
       "error usage: pref get KEY int|float|string | pref set KEY int|float|string VALUE | pref flush"},
      {"ads fill", "error usage: ads fill on|off | ads result finished|skipped|failed"},
      {"ads spill on", "error usage: ads fill on|off | ads result finished|skipped|failed"},
      {"expect scene name", "error usage: expect COMMAND... == VALUE"},
      {"expect load == Main", "error expected Main, got error usage: load SCENE"},
      {"quit now", "error usage: quit"},
      {"finger 1", "error usage: finger N down X Y | finger N move X Y | finger N up"},
      {"finger 1 down 30", "error usage: finger N down X Y | finger N move X Y | finger N up"},
      {"finger 1 up 30 40", "error usage: finger N down X Y | finger N move X Y | finger N up"},
      {"finger 1 lift", "error usage: finger N down X Y | finger N move X Y | finger N up"},
      {"finger 11 down 1 2", "error finger takes a number from 1 to 10, not 11"},
      {"finger 3 up", "error finger 3 is not down"},
      {"goto --touch 1 2", "error usage: goto [--touch] X Y Z [SECONDS]"},
      {"help load step", "error usage: help [COMMAND]"},
      {"help frobnicate", "error unknown command frobnicate"},
  };
  for (const Case& k : cases) EXPECT_EQ(last(c.run(k.line)), k.answer) << k.line;
  EXPECT_FALSE(c.quitRequested()) << "a quit with a usage error does not quit";
}

// Lines that once broke the game or answered wrongly, each with what it must answer now.
TEST(Console, CommandsThatChangeTheSceneOrMissTheirTargetAnswerSoundly) {
  TestWorld w;
  ASSERT_TRUE(w.load("Title"));
  Console c(w.engine());
  // A message whose receiver loads a scene at once: the old scene goes while the message is on its way.
  // It answers once the new scene has run its first frame, as load does, so that its start screen is up
  // (and the game held under it) before the next line presses START: the game then plays.
  for (const char* line :
       {"send MenuController PlayGame", "send PauseCanvas RestartGame", "call PauseCanvas RestartGame"}) {
    // The first pass leaves from Title, the later ones from the Main that the pass before left
    // playing.
    SCOPED_TRACE(line);
    EXPECT_EQ(last(c.run(line)), "ok");
    EXPECT_EQ(w.scene().name(), "Main");
    // RestartGame sets the time scale to 1 before it reloads, so a 0 here can only come from the
    // new scene's start screen, already up when the answer is given.
    EXPECT_EQ(last(c.run("speed")), "ok 0");
    EXPECT_EQ(last(c.run("press StartCanvas/StartButton")), "ok");
    EXPECT_EQ(last(c.run("speed")), "ok 1");
    EXPECT_FALSE(w.scene().find("StartCanvas")->get<Canvas>()->shown());
  }

  // Two drags in a row: the second is its own touch, seen whole in its frame.
  for (float dx : {30.0f, 30.0f, -12.0f}) {
    // The same drag twice must report 30 each time, not 0 or 60. These whole numbers come back
    // from text unchanged, so the delta can be compared exactly.
    EXPECT_EQ(last(c.run("touch " + std::to_string(dx) + " 4")), "ok");
    ASSERT_EQ(w.engine().input().touchCount(), 1);
    const Touch& t = w.engine().input().touch(0);
    EXPECT_EQ(t.phase, TouchPhase::Moved) << dx;
    EXPECT_EQ(t.deltaPosition, glm::vec2(dx, 4)) << dx;
  }

  // The player gone, his attack button is still there and does nothing, as in the game.
  ASSERT_NE(w.scene().find("Player"), nullptr);
  w.scene().destroy(*w.scene().find("Player"));
  // Runs a frame without the player before the button is pressed.
  w.step();
  EXPECT_EQ(last(c.run("press HUD/AttackButton")), "ok");

  // Values the stored settings cannot hold, and expects nested past reason.
  std::string deep;
  for (int i = 0; i < 20000; ++i) deep += "expect ";
  // The line is a std::string, unlike in the other tables, because the nested one is built at run
  // time. Order matters again: Name must still read Harbor after the refused write. 1e39 is beyond
  // the largest float, about 3.4e38.
  struct Case {
    std::string line;
    std::string answer;
  } cases[] = {
      {"pref set Name string Harbor", "ok"},
      {"pref set Name string Harbor\xff", "error the key or the text is not valid UTF-8; nothing was stored"},
      {"pref set Bad\xfe int 1", "error the key is not valid UTF-8 text; nothing was stored"},
      {"pref get Name string", "ok Harbor"},
      {"pref set Life float 1e39", "error not a float: 1e39"},
      {"pref flush", "ok"},
      {"pref flush now",
       "error usage: pref get KEY int|float|string | pref set KEY int|float|string VALUE | pref flush"},
      {deep + "scene name == Main", "error expect nested deeper than 4 levels"},
  };
  // The nested line is some 140,000 characters long, so a failure prints only its first 80.
  for (const Case& k : cases) EXPECT_EQ(last(c.run(k.line)), k.answer) << k.line.substr(0, 80);
}

TEST(Console, HelpListsEveryRowOnce) {
  TestWorld w;
  Console c(w.engine());
  std::set<std::string_view> names;
  // Starts empty, so that the first row passes the order check below.
  std::string_view previous;
  for (const Console::Command& k : Console::commands()) {
    EXPECT_TRUE(names.insert(k.name).second) << "a second row named " << k.name << " would never run";
    EXPECT_LT(previous, k.name) << "rows stay in alphabetical order";
    EXPECT_EQ(k.usage.substr(0, k.name.size()), k.name);
    EXPECT_LE(k.minWords, k.maxWords) << k.name;
    previous = k.name;
  }

  // `help` answers one line: the count, then each usage as one quoted word.
  std::string e;
  std::vector<std::string> words = Console::split(last(c.run("help")), e);
  // Two more words than rows: "ok" and the count. This must stop the test on a mismatch, since the
  // loop below indexes up to the last word.
  ASSERT_EQ(words.size(), Console::commands().size() + 2) << e;
  EXPECT_EQ(words[0], "ok");
  EXPECT_EQ(words[1], std::to_string(Console::commands().size()));
  for (size_t i = 0; i < Console::commands().size(); ++i) EXPECT_EQ(words[i + 2], Console::commands()[i].usage);

  EXPECT_EQ(last(c.run("help load")), "ok load SCENE: load a scene and run its first frame");
  EXPECT_TRUE(c.allOk());
}

TEST(Console, VelocityComesFromWhatMovesTheObject) {
  TestWorld w;
  Object& walker = w.object("Walker");
  auto* mover = walker.add<CharacterController>();
  w.object("Post");
  w.wake(walker);
  // Set by hand, so the answer can be checked without moving the object.
  mover->velocity = {1, 0, 2};  // what its last Move did
  Console c(w.engine());
  EXPECT_EQ(last(c.run("get Walker velocity")), "ok 1 0 2");
  mover->setEnabled(false);
  EXPECT_EQ(last(c.run("get Walker speed")), "error \"Walker\" has no rigid body or navigation agent")
      << "a disabled mover moves nothing";
  EXPECT_EQ(last(c.run("get Post velocity")), "error \"Post\" has no rigid body or navigation agent");
}

TEST(Console, AtTheWallClocksPaceSecondsAreRealTimeInHoweverManyFrames) {
  TestWorld w;
  Console c(w.engine());
  double frameTime = 0.1;  // a slow window: ten frames a second
  int frames = 0;
  // The runner plays one frame and returns the seconds it took, which the console counts towards
  // its limit. It holds frameTime by reference, so the assignments further down change the pace.
  c.setWallClockRunner([&] {
    w.engine().frame(static_cast<float>(frameTime));
    ++frames;
    return frameTime;
  });
  const double before = w.engine().time();
  // 2 seconds at 0.1 a frame make 20 frames.
  EXPECT_EQ(last(c.run("wait 2")), "ok 20");
  EXPECT_NEAR(w.engine().time() - before, 2.0, 1e-4) << "two seconds of play, as a player's game runs them";
  EXPECT_EQ(last(c.run("step")), "ok 1") << "a frame is at least one frame";
  frameTime = 0.04;
  EXPECT_EQ(last(c.run("hold W 1")), "ok 25");
  // 20 for the wait, 1 for the step and 25 for the held key (1 / 0.04): one call of the runner for
  // each frame.
  EXPECT_EQ(frames, 46);
  // A trip that cannot go on (the game stands still) gives up after its seconds of the clock.
  Object& p = w.object("Player");
  p.setTag("Player");
  p.add<CharacterController>();
  w.wake(p);
  // Game time now stands still, so a limit counted in it would never run out; only the seconds the
  // runner returns can end the trip.
  w.engine().setTimeScale(0.0f);
  frameTime = 0.1;
  const int framesBefore = frames;
  EXPECT_EQ(last(c.run("goto 50 0 0 1")).rfind("error not reached", 0), 0u);
  // One frame of leeway, because ten additions of 0.1 in floating point come out just under 1.
  EXPECT_NEAR(frames - framesBefore, 10, 1) << "about ten frames of a tenth of a second, not sixty";
}
