// The log file: it rotates at its size, keeps two older files (the previous run's log among them), and
// takes the lines written every frame or step (debug lines) only when asked for.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "platform/core/Log.h"

namespace fs = std::filesystem;

namespace hc {
namespace {

class LogFile : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = fs::path(::testing::TempDir()) /
          ("log-" + std::to_string(::getpid()) + "-" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir);
    fs::create_directories(dir);
  }
  void TearDown() override { fs::remove_all(dir); }
  static std::string read(const fs::path& p) {
    std::ifstream in(p);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }
  fs::path file(const char* name) const { return dir / name; }
  fs::path dir;
};

TEST_F(LogFile, RotatesAtItsSizeAndKeepsTwoOlderFiles) {
  constexpr size_t kBytes = 4096;
  {
    Log log(false);
    std::string error;
    ASSERT_TRUE(log.setFile(file("game.log").string(), error, kBytes)) << error;
    for (int i = 0; i < 2000; ++i) log.info("line " + std::to_string(i) + " of a long run of play, said once");
  }
  for (const char* name : {"game.log", "game.1.log", "game.2.log"}) {
    ASSERT_TRUE(fs::exists(file(name))) << name;
    EXPECT_LE(fs::file_size(file(name)), kBytes) << name;
  }
  EXPECT_FALSE(fs::exists(file("game.3.log")));
  EXPECT_NE(read(file("game.log")).find("line 1999 of"), std::string::npos) << "the newest lines are in the file";

  // The next run starts a fresh file and keeps the last one's as the first backup.
  const std::string last = read(file("game.log"));
  Log next(false);
  std::string error;
  ASSERT_TRUE(next.setFile(file("game.log").string(), error, kBytes)) << error;
  next.info("a new run");
  EXPECT_EQ(read(file("game.1.log")), last);
  EXPECT_EQ(read(file("game.log")).find("line 1999"), std::string::npos);
}

TEST_F(LogFile, DebugLinesReachTheFileOnlyWhenAskedFor) {
  for (bool asked : {false, true}) {
    const fs::path path = file(asked ? "asked.log" : "quiet.log");
    {
      Log log(false);
      log.setFileDebug(asked);
      std::string error;
      ASSERT_TRUE(log.setFile(path.string(), error)) << error;
      for (int frame = 0; frame < 600; ++frame) log.debug("Upward force: (0.0, 12.7, 0.0) @" + std::to_string(frame));
      log.info("Remaining Bullets: 19");
      EXPECT_EQ(log.count("Upward force: (0.0, 12.7, 0.0) @599"), 1) << "the console and the tests still see them";
    }
    const std::string text = read(path);
    EXPECT_NE(text.find("Remaining Bullets: 19"), std::string::npos);
    EXPECT_EQ(text.find("Upward force") != std::string::npos, asked) << (asked ? "asked for" : "by default");
  }
}

}  // namespace
}  // namespace hc
