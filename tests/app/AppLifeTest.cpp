// The app's life on a phone, through the console's `app`: to the background the game pauses as the pause
// button does (no advert) and its progress is written at once; back, the pause panel waits for the player;
// a game already standing still stays as it was; low memory is said and the game plays on. That the
// progress is on disk once the app has gone is checked by killing the game (tests/app/game_process.py).
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "app/Console.h"
#include "platform/core/Engine.h"
#include "tests/support/TestWorld.h"

namespace hc {
namespace {

class AppLife : public ::testing::Test {
 protected:
  std::string run(const std::string& line) {
    auto out = console.run(line);
    return out.empty() ? "" : out.back();
  }
  test::TestWorld w;
  Console console{w.engine()};
};

TEST_F(AppLife, TheBackgroundPausesWithoutAnAdvertAndComingBackShowsThePausePanel) {
  ASSERT_EQ(run("load Main"), "ok Main");
  ASSERT_EQ(run("press StartCanvas/StartButton"), "ok");
  ASSERT_EQ(run("speed"), "ok 1");
  ASSERT_EQ(run("down W"), "ok");
  const std::vector<std::string> out = console.run("app background");
  ASSERT_EQ(out.back(), "ok");
  EXPECT_EQ(run("speed"), "ok 0");
  EXPECT_EQ(run("get PauseCanvas/PausePanel active"), "ok true");
  // The pause button asks for a rewarded video ("rewardnotready" when none is loaded); going away does not.
  for (const std::string& line : out) EXPECT_EQ(line.find("reward"), std::string::npos) << line;
  EXPECT_EQ(run("app background"), "ok") << "a second one changes nothing";
  ASSERT_EQ(run("app foreground"), "ok");
  run("step 5");
  EXPECT_EQ(run("speed"), "ok 0") << "the player comes back to the pause panel, not to a running game";
  EXPECT_EQ(run("get PauseCanvas/PausePanel active"), "ok true");
  ASSERT_EQ(run("press PauseCanvas/PausePanel/ResumeButton"), "ok");
  EXPECT_EQ(run("speed"), "ok 1");
}

TEST_F(AppLife, AGameStandingStillComesBackAsItWas) {
  ASSERT_EQ(run("load Main"), "ok Main");
  ASSERT_EQ(run("get StartCanvas active"), "ok true");
  ASSERT_EQ(run("speed"), "ok 0");
  ASSERT_EQ(run("app background"), "ok");
  ASSERT_EQ(run("app foreground"), "ok");
  EXPECT_EQ(run("get PauseCanvas/PausePanel active"), "ok false") << "the start screen stays, no pause panel";
  EXPECT_EQ(run("press StartCanvas/StartButton"), "ok");
  EXPECT_EQ(run("speed"), "ok 1");
}

TEST_F(AppLife, LowMemoryIsSaidAndTheGamePlaysOn) {
  ASSERT_EQ(run("load Main"), "ok Main");
  ASSERT_EQ(run("press StartCanvas/StartButton"), "ok");
  auto out = console.run("app lowmemory");
  ASSERT_FALSE(out.empty());
  EXPECT_EQ(out.back(), "ok");
  EXPECT_NE(std::find(out.begin(), out.end(), "log App: memory is low; what can be rebuilt was let go"), out.end());
  EXPECT_EQ(run("speed"), "ok 1");
  EXPECT_EQ(run("app sideways"), "error usage: app background|foreground|lowmemory");
}

}  // namespace
}  // namespace hc
