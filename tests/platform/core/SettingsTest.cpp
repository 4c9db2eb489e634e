// The stored settings: types and defaults, flushing off the frame path, values the file cannot hold,
// damaged files, the data folder's lock and its problems.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <limits>
#include <set>
#include <thread>

#include "platform/core/Log.h"
#include "platform/core/Settings.h"

using namespace hc;
namespace fs = std::filesystem;

namespace {
// A folder that lives as long as the variable. Declare it before the Settings that use it, so that
// they are closed before the folder and its contents are removed. The process id separates runs,
// the random number separates folders within a run.
struct TempDir {
  fs::path path;
  TempDir() {
    path = fs::temp_directory_path() / ("hc-settings-" + std::to_string(::getpid()) + "-" + std::to_string(rand()));
    fs::create_directories(path);
  }
  ~TempDir() { fs::remove_all(path); }
};

// Binary, so that the bytes compare exactly as they were written. A file that cannot be opened
// reads as an empty text.
std::string readFile(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

// Files in `dir` whose names start with `prefix`.
std::vector<fs::path> filesStarting(const fs::path& dir, const std::string& prefix) {
  std::vector<fs::path> out;
  // rfind from position 0 can match only at the start, which makes it a test for the prefix. The
  // folder is listed in no fixed order, so callers must not rely on which file comes first.
  for (const auto& e : fs::directory_iterator(dir))
    if (e.path().filename().string().rfind(prefix, 0) == 0) out.push_back(e.path());
  return out;
}

// Counts lines, not matches: a line that holds the text twice adds one.
int linesWith(const Log& log, const std::string& part) {
  int n = 0;
  for (const auto& t : log.texts()) n += t.find(part) != std::string::npos;
  return n;
}
}  // namespace

TEST(Settings, MissingKeysReadAsTheDefaultOfTheirType) {
  Log log(false);
  Settings s({}, log);
  EXPECT_EQ(s.getInt("Bullets"), 0);
  EXPECT_EQ(s.getFloat("TotalCash"), 0.0f);
  EXPECT_EQ(s.getString("SelectedItem"), "");
  s.setFloat("TotalCash", 300);
  // This key has three s in a row and the one read below has two, so they are two different
  // entries.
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
    // The block ends the first store before the second one opens the same file; while it lives it
    // holds the folder's lock.
    Settings s(file, log);
    for (int i = 0; i < 1000; ++i) s.setFloat("TotalCash", static_cast<float>(i));
    s.setString("SelectedItem", "Item3");
    s.setInt("Bullets", 20);
    EXPECT_EQ(s.writesDone(), 0u) << "sets never reach the disk by themselves";
    // The time comes from the caller, so the interval is tested without waiting for it.
    s.flushIfDue(10.0);
    s.flushIfDue(10.2);  // within the interval and clean: nothing more
    s.flush();
    // The 1002 sets end in a single write, and flushing again with nothing changed adds none.
    EXPECT_EQ(s.writesDone(), 1u);
  }
  Settings again(file, log);
  EXPECT_EQ(again.getFloat("TotalCash"), 999.0f);
  EXPECT_EQ(again.getString("SelectedItem"), "Item3");
  EXPECT_EQ(again.getInt("Bullets"), 20);
  // The text goes into a temporary file first, which must not be left behind.
  EXPECT_FALSE(fs::exists(d.path / "settings.json.tmp"));
}

TEST(Settings, AFileThatDoesNotParseIsMovedAsideUnderANameOfItsOwn) {
  TempDir d;
  fs::path file = d.path / "settings.json";
  // Two damaged starts within the same second: both files are kept.
  const char* bad[] = {"{not json", "[1,2]", "", "{\"int\": {\"Bullets\": 3}"};
  for (const char* text : bad) {
    std::ofstream(file) << text;
    Log log(false);
    Settings s(file, log);
    EXPECT_EQ(s.getInt("Bullets"), 0) << text;
    EXPECT_FALSE(fs::exists(file)) << text;
    // Once the damaged file is out of the way the store saves as usual; the notice tells of the
    // loss.
    EXPECT_TRUE(s.saving());
    EXPECT_NE(s.notice(), "");
    ASSERT_EQ(log.texts().size(), 1u);
    EXPECT_NE(log.texts()[0].find("moved aside"), std::string::npos);
  }
  auto aside = filesStarting(d.path, "settings.json.corrupt-");
  ASSERT_EQ(aside.size(), std::size(bad));
  // Sets that allow duplicates compare the contents whatever order the files are listed in, and
  // would show a file that was lost or kept twice.
  std::multiset<std::string> kept, written(std::begin(bad), std::end(bad));
  for (const auto& p : aside) kept.insert(readFile(p));
  EXPECT_EQ(kept, written) << "every old file is kept as it was";
}

// A file that parses but holds what the store cannot take: the rest loads, the file is copied aside as it
// was, and nothing is reset.
TEST(Settings, EntriesThatCannotBeLoadedAreReportedAndTheFileIsKept) {
  // Each row pairs a good entry, Bullets, with one that cannot be taken. 99999999999 is above the
  // int limit of 2147483647, and 1e39 parses as a double but is above the float limit.
  struct Case {
    const char* text;
    const char* problem;
  } cases[] = {
      {R"({"int": {"Bullets": 20, "Cash": "many"}, "float": {}, "string": {}})", "wrong type"},
      {R"({"int": {"Bullets": 20, "Big": 99999999999}})", "out of the int range"},
      {R"({"int": {"Bullets": 20}, "float": {"Life": null}})", "wrong type"},
      {R"({"int": {"Bullets": 20}, "float": {"Life": 1e39}})", "out of the float range"},
      {R"({"int": {"Bullets": 20, "Item1": 1}, "float": {"Item1": 2.5}})", "in both"},
      {R"({"int": {"Bullets": 20}, "extra": {"Item1": 1}})", "unknown section"},
      {R"({"int": {"Bullets": 20}, "string": 7})", "not an object"},
  };
  for (const Case& c : cases) {
    TempDir d;
    fs::path file = d.path / "settings.json";
    std::ofstream(file) << c.text;
    Log log(false);
    {
      Settings s(file, log);
      EXPECT_TRUE(s.saving()) << c.text;
      EXPECT_EQ(s.getInt("Bullets"), 20) << c.text;
      EXPECT_EQ(linesWith(log, c.problem), 1) << c.text;
      EXPECT_NE(s.notice(), "") << c.text;
      auto copies = filesStarting(d.path, "settings.json.unread-");
      ASSERT_EQ(copies.size(), 1u) << c.text;
      EXPECT_EQ(readFile(copies[0]), c.text);
      // A number beyond the float range must not slip in as infinity; rows without a Life read its
      // default.
      EXPECT_TRUE(std::isfinite(s.getFloat("Life")));
      // No flush follows. Closing the store at the end of the block writes the change, and the
      // next store reads it as 19.
      s.setInt("Bullets", 19);
    }
    Settings again(file, log);
    EXPECT_EQ(again.getInt("Bullets"), 19) << "the rewritten file loads clean: " << c.text;
    // Still the one copy from the first load: a second would mean that the rewritten file had
    // problems too.
    EXPECT_EQ(filesStarting(d.path, "settings.json.unread-").size(), 1u);
  }
  // An empty unknown section holds nothing to lose.
  TempDir d;
  std::ofstream(d.path / "settings.json") << R"({"int": {"Bullets": 20}, "extra": {}})";
  Log log(false);
  Settings s(d.path / "settings.json", log);
  EXPECT_EQ(s.getInt("Bullets"), 20);
  EXPECT_TRUE(log.texts().empty());
}

// Values the file cannot hold are refused at the set, once in the log per key, and never reach the disk.
TEST(Settings, ValuesThatCannotBeWrittenAreRefusedAtTheSet) {
  TempDir d;
  fs::path file = d.path / "settings.json";
  Log log(false);
  {
    Settings s(file, log);
    s.setString("Name", "Harbor");
    s.setFloat("TotalCash", 300);
    const float inf = std::numeric_limits<float>::infinity();
    // The text rows are bytes that are not valid UTF-8, and JSON has no form for infinity or for a
    // value that is not a number.
    struct Case {
      const char* what;
      std::function<bool()> set;
    } cases[] = {
        {"text byte FF", [&] { return s.setString("Name", "Harbor\xff"); }},
        {"overlong slash", [&] { return s.setString("Name", "\xc0\xaf"); }},
        {"surrogate", [&] { return s.setString("Name", "\xed\xa0\x80"); }},
        {"cut short", [&] { return s.setString("Name", "caf\xc3"); }},
        {"infinity", [&] { return s.setFloat("TotalCash", inf); }},
        {"minus infinity", [&] { return s.setFloat("TotalCash", -inf); }},
        {"not a number", [&] { return s.setFloat("TotalCash", std::nanf("")); }},
        {"key byte FF", [&] { return s.setInt("Bad\xff", 1); }},
    };
    for (const Case& c : cases) {
      size_t before = log.texts().size();
      EXPECT_FALSE(c.set()) << c.what;
      // The same set again is refused again, but quietly.
      EXPECT_FALSE(c.set()) << c.what;
      EXPECT_LE(log.texts().size(), before + 1) << c.what << ": once per key, not per set";
    }
    // Sixteen refused sets leave three lines, since the four rows for Name share one and so do the
    // three for TotalCash.
    EXPECT_EQ(linesWith(log, "was not changed"), 3) << "Name, TotalCash and the bad key";
    EXPECT_EQ(s.getString("Name"), "Harbor");
    EXPECT_EQ(s.getFloat("TotalCash"), 300.0f);
    // Characters of several bytes are fine as long as they are well formed, and the largest float
    // is still inside the range; both must come back exactly after the restart.
    EXPECT_TRUE(s.setString("Name", "Caf\xc3\xa9 \xf0\x9f\x9a\x95"));
    EXPECT_TRUE(s.setFloat("TotalCash", std::numeric_limits<float>::max()));
    EXPECT_TRUE(s.flush());
  }
  Settings again(file, log);
  EXPECT_EQ(again.getString("Name"), "Caf\xc3\xa9 \xf0\x9f\x9a\x95");
  EXPECT_EQ(again.getFloat("TotalCash"), std::numeric_limits<float>::max());
  // The prefix ends in a dot, so settings.json itself is not counted.
  EXPECT_TRUE(filesStarting(d.path, "settings.json.").size() == 1) << "only the lock beside the file";
}

TEST(Settings, ASecondGameOnTheSameDataFolderPlaysWithoutSaving) {
  TempDir d;
  fs::path file = d.path / "settings.json";
  Log log1(false), log2(false);
  // Held by pointer so that the test can end the first game while the second one's checks are
  // already done.
  auto first = std::make_unique<Settings>(file, log1);
  first->setInt("Bullets", 5);
  // The value must be on disk before the second store opens, as that one reads the file and not
  // the first store's memory.
  ASSERT_TRUE(first->flush());
  {
    Settings second(file, log2);
    EXPECT_FALSE(second.saving());
    EXPECT_EQ(second.getInt("Bullets"), 5) << "it still reads the progress";
    EXPECT_EQ(linesWith(log2, "Another Harbor City"), 1);
    EXPECT_NE(second.notice().find("without saving"), std::string::npos);
    // This change stays in the second store's memory. The file is looked at after that store has
    // closed, so its closing may not write either.
    second.setInt("Bullets", 99);
    EXPECT_FALSE(second.flush());
  }
  EXPECT_NE(readFile(file).find("\"Bullets\": 5"), std::string::npos);
  // Ending the first store gives up the lock that the third one needs.
  first.reset();
  Settings third(file, log2);
  EXPECT_TRUE(third.saving()) << "the folder is free once the first game ends";
}

TEST(Settings, ADataFolderThatCannotBeUsedIsSaidOnceAndNothingIsWritten) {
  TempDir d;
  std::ofstream(d.path / "plain-file") << "x";
  // A plain file stands where the data folder should be, once as the folder itself and once as its
  // parent, so the folder can neither be used nor made.
  for (fs::path dir : {d.path / "plain-file", d.path / "plain-file" / "below"}) {
    Log log(false);
    Settings s(dir / "settings.json", log);
    EXPECT_FALSE(s.saving()) << dir;
    EXPECT_EQ(log.texts().size(), 1u) << dir;
    EXPECT_NE(s.notice().find("not saved"), std::string::npos) << dir;
    s.setInt("Bullets", 3);
    EXPECT_EQ(s.getInt("Bullets"), 3) << "the run still plays with its progress in memory";
    EXPECT_FALSE(s.flush());
    // The failed flush adds no second line to the one from the start.
    EXPECT_EQ(log.texts().size(), 1u);
  }
}

TEST(Settings, AFailedWriteIsSaidOnceAndTriedAgain) {
  TempDir d;
  fs::path file = d.path / "settings.json";
  Log log(false);
  Settings s(file, log);
  // A folder takes the name the temporary file needs, so each write fails until it is removed.
  fs::create_directory(d.path / "settings.json.tmp");  // the temporary file cannot be made
  s.setInt("Bullets", 7);
  EXPECT_FALSE(s.flush());
  EXPECT_EQ(linesWith(log, "could not be written"), 1);
  EXPECT_NE(s.notice(), "");
  // Four more tries, a second apart by the time handed in. The short sleep gives a write off the
  // calling thread time to fail before the next one.
  for (double t = 10; t < 14; t += 1) {
    s.flushIfDue(t);
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  EXPECT_EQ(linesWith(log, "could not be written"), 1) << "said once while it lasts";
  // A failed write must not leave a partial settings file.
  EXPECT_FALSE(fs::exists(file));
  fs::remove(d.path / "settings.json.tmp");
  EXPECT_TRUE(s.flush()) << "the change kept in memory is written at the next try";
  // Success clears the notice and is logged once, so the player is not left with an old warning.
  EXPECT_EQ(s.notice(), "");
  EXPECT_EQ(linesWith(log, "settings.json again"), 1);
  EXPECT_NE(readFile(file).find("\"Bullets\": 7"), std::string::npos);
}
