// The stored settings: types and defaults, flushing off the frame path, atomic files, corrupt files.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "platform/core/Log.h"
#include "platform/core/Settings.h"

using namespace hc;
namespace fs = std::filesystem;

namespace {
struct TempDir {
  fs::path path;
  TempDir() {
    path = fs::temp_directory_path() / ("hc-settings-" + std::to_string(::getpid()) + "-" + std::to_string(rand()));
    fs::create_directories(path);
  }
  ~TempDir() { fs::remove_all(path); }
};
}  // namespace

TEST(Settings, MissingKeysReadAsTheDefaultOfTheirType) {
  Log log(false);
  Settings s({}, log);
  EXPECT_EQ(s.getInt("Bullets"), 0);
  EXPECT_EQ(s.getFloat("TotalCash"), 0.0f);
  EXPECT_EQ(s.getString("SelectedItem"), "");
  s.setFloat("TotalCash", 300);
  s.setInt("SideMisssion1", 1);
  EXPECT_EQ(s.getFloat("TotalCash"), 300.0f);
  EXPECT_EQ(s.getInt("SideMission1"), 0) << "keys are exact strings";
  EXPECT_EQ(s.getInt("SideMisssion1"), 1);
}

TEST(Settings, FlushedValuesSurviveARestartAndSetsDoNotWriteEachTime) {
  TempDir d;
  Log log(false);
  fs::path file = d.path / "settings.json";
  {
    Settings s(file, log);
    for (int i = 0; i < 1000; ++i) s.setFloat("TotalCash", static_cast<float>(i));
    s.setString("SelectedItem", "Item3");
    s.setInt("Bullets", 20);
    EXPECT_EQ(s.writesDone(), 0u) << "sets never reach the disk by themselves";
    s.flushIfDue(10.0);
    s.flushIfDue(10.2);  // within the interval and clean: nothing more
    s.flush();
    EXPECT_EQ(s.writesDone(), 1u);
  }
  Settings again(file, log);
  EXPECT_EQ(again.getFloat("TotalCash"), 999.0f);
  EXPECT_EQ(again.getString("SelectedItem"), "Item3");
  EXPECT_EQ(again.getInt("Bullets"), 20);
  EXPECT_FALSE(fs::exists(d.path / "settings.json.tmp"));
}

TEST(Settings, ACorruptFileIsMovedAsideAndTheGameStartsFromDefaults) {
  TempDir d;
  fs::path file = d.path / "settings.json";
  const char* bad[] = {"{not json", "[1,2]", R"({"int": {"Bullets": "many"}})", R"({"int": {"Bullets": 99999999999}})"};
  for (const char* text : bad) {
    std::ofstream(file) << text;
    Log log(false);
    Settings s(file, log);
    EXPECT_EQ(s.getInt("Bullets"), 0) << text;
    EXPECT_FALSE(fs::exists(file)) << text;
    bool aside = false;
    for (const auto& e : fs::directory_iterator(d.path))
      if (e.path().filename().string().rfind("settings.json.corrupt-", 0) == 0) {
        aside = true;
        std::ifstream in(e.path());
        std::string kept((std::istreambuf_iterator<char>(in)), {});
        EXPECT_EQ(kept, text) << "the old file is kept as it was";
        fs::remove(e.path());
      }
    EXPECT_TRUE(aside) << text;
    ASSERT_EQ(log.texts().size(), 1u);
    EXPECT_NE(log.texts()[0].find("moved aside"), std::string::npos);
  }
}
