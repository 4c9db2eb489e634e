// The console's own rules: words and quotes, naming objects, answers and the run's verdict.
#include <gtest/gtest.h>

#include "app/Console.h"
#include "tests/support/TestWorld.h"

using namespace hc;
using hc::test::TestWorld;

namespace {
std::string last(const std::vector<std::string>& out) { return out.empty() ? "" : out.back(); }
}  // namespace

TEST(Console, SplitsWordsQuotesAndComments) {
  std::string e;
  EXPECT_EQ(Console::split("set A Text.text \"two words\"  # why", e),
            (std::vector<std::string>{"set", "A", "Text.text", "two words"}));
  EXPECT_EQ(Console::split("get Ped#3 position", e), (std::vector<std::string>{"get", "Ped#3", "position"}));
  EXPECT_TRUE(Console::split("   # only a comment", e).empty());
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
  a.setActive(false);
  std::string e;
  EXPECT_EQ(c.findObject("Ped", e), &b) << "the active one first";
  EXPECT_EQ(c.findObject("Ped#1", e), &a);
  EXPECT_EQ(c.findObject("Ped#2", e), &b);
  EXPECT_EQ(c.findObject("Ped#3", e), nullptr);
  EXPECT_EQ(c.findObject("HUD/CashText", e), &cash);
  EXPECT_EQ(c.nameOf(b), "Ped#2");
  EXPECT_EQ(c.nameOf(cash), "CashText");
  b.setActive(false);
  EXPECT_EQ(c.findObject("Ped", e), &a) << "with none active, the first inactive one";
}

TEST(Console, AnswersOneLineEachAndEchoesTheLogFirst) {
  TestWorld w;
  ASSERT_TRUE(w.load("Main"));
  Console c(w.engine());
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
  EXPECT_FALSE(c.allOk());
  EXPECT_TRUE(c.run("# nothing").empty());

  w.engine().log().info("Remaining Bullets: 19");
  auto out = c.run("send Player Hello");
  ASSERT_EQ(out.size(), 1u) << "only lines written while the command runs are echoed";
  w.scene().find("Player")->sendMessage("x");
  out = c.run("tap Return");  // the screenshot key logs why nothing was saved
  ASSERT_EQ(out.size(), 2u);
  EXPECT_EQ(out[0].rfind("log Screenshot Screen0.png not saved", 0), 0u) << out[0];
  EXPECT_EQ(out[1], "ok");
}
