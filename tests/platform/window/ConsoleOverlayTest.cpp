// The in-game console's lines and history, without drawing.
#include <gtest/gtest.h>

#include "platform/core/Log.h"
#include "platform/window/ConsoleOverlay.h"

namespace hc {
namespace {

TEST(ConsoleOverlay, EchoesCommandsAnswersAndLogLinesOnce) {
  Log log(false);
  ConsoleOverlay console(log);
  // The answer repeats, with a "log " prefix, the line the command has just logged. The console
  // must then show it once, not again from the log, and split the answer at its newline.
  console.setExecutor([&](const std::string& line) {
    log.info("written while " + line + " ran");
    return "log written while " + line + " ran\nok Main speed=1 objects=12";
  });
  log.info("HandleInterstitialLoaded event received");  // between commands
  // The trailing space is trimmed before the echo and the executor see the line. The earlier log
  // line still comes out above the echo, so submit() takes in waiting log lines first.
  console.submit("scene ");
  log.info("rewardready");
  console.pullLog();
  // A second pull with nothing new adds no line.
  console.pullLog();
  std::deque<std::string> expected = {"log HandleInterstitialLoaded event received", "> scene",
                                      "log written while scene ran", "ok Main speed=1 objects=12", "log rewardready"};
  EXPECT_EQ(console.lines(), expected);
}

TEST(ConsoleOverlay, HistoryWalksOlderAndNewer) {
  Log log(false);
  ConsoleOverlay console(log);
  console.setExecutor([](const std::string&) { return std::string("ok"); });
  for (const char* c : {"load Main", "step 10", "step 10", "scene"}) console.submit(c);
  EXPECT_EQ(console.historyOlder(), "scene");
  EXPECT_EQ(console.historyOlder(), "step 10") << "a repeated line is kept once";
  EXPECT_EQ(console.historyOlder(), "load Main");
  // At the oldest entry the walk stays put; past the newest it gives an empty line.
  EXPECT_EQ(console.historyOlder(), "load Main");
  EXPECT_EQ(console.historyNewer(), "step 10");
  EXPECT_EQ(console.historyNewer(), "scene");
  EXPECT_EQ(console.historyNewer(), "");
}

TEST(ConsoleOverlay, WithoutTheGameItSaysSo) {
  Log log(false);
  ConsoleOverlay console(log);
  // With no executor set, the command is still echoed, followed by one error line.
  console.submit("scene");
  ASSERT_EQ(console.lines().size(), 2u);
  EXPECT_EQ(console.lines().back().rfind("error ", 0), 0u);
}

}  // namespace
}  // namespace hc
