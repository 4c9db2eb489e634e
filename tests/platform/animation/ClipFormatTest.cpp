// What a content author sees when a clip or a state machine file is wrong: one line that says where.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "platform/animation/AnimationClip.h"

namespace hc {
namespace {

using nlohmann::json;

TEST(ClipFormat, BadClipsSayWhatIsWrong) {
  // Each pair is a clip and a fragment its error must contain, so the rest of the message may
  // change freely. The 1e39 case is a valid JSON number that fits a double, but a float ends near
  // 3.4e38, so it has to be caught when the value is narrowed.
  const std::pair<const char*, const char*> cases[] = {
      {R"({"length": 0})", "\"length\": expected a number above 0"},
      {R"({"tracks": [{"path": "Arm"}]})", "track 0: no property"},
      {R"({"tracks": [{"path": "Arm", "rotation": [[0, 1, 2, 3]], "position": [[0, 1, 2, 3]]}]})",
       "animates one property"},
      {R"({"tracks": [{"path": "Arm", "rotation": [[0.5, 0, 0, 0], [0.2, 0, 0, 0]]}]})",
       "key 1: times must start at 0 or later and increase"},
      {R"({"tracks": [{"path": "Arm", "alpha": [[0, 1, 2]]}]})", "\"alpha\" key 0: expected [time, value]"},
      {R"({"events": [{"time": 1.5, "op": "PunchOn"}]})", "event 0: \"time\" is normalised"},
      {R"({"events": [{"time": 0.5}]})", "event 0: missing \"op\""},
      {R"({"loops": true})", "unknown key \"loops\""},
      {R"({"tracks": [{"path": "Arm", "scale": [[0, 1e39, 1, 1]]}]})", "the number 1e+39 is beyond the float range"},
  };
  for (auto [text, error] : cases) {
    AnimationClip c;
    // The result is the error text, and an empty string means success, as the good clip below
    // shows.
    std::string e = parseClip(json::parse(text), "Bad", c);
    EXPECT_NE(e.find(error), std::string::npos) << text << " gave: " << e;
  }
  // This clip gives no length, so it has to come from the keys: the last is at 0.8, and that
  // becomes the length in seconds. The event's 0.5 is a fraction of it, not a time in seconds.
  AnimationClip ok;
  EXPECT_EQ(parseClip(json::parse(R"({"tracks": [{"path": "Arm", "rotation": [[0, 0, 0, 0], [0.8, -90, 0, 0]]}],
                                       "events": [{"time": 0.5, "op": "Shoot", "arg": 2}]})"),
                      "Good", ok),
            "");
  EXPECT_FLOAT_EQ(ok.length, 0.8f) << "without a length, the last key's time";
}

TEST(ClipFormat, BadStateMachinesSayWhatIsWrong) {
  // A transition needs something to hold it back: a trigger, a condition or an exit time. The one
  // with just a "to" is refused for that reason, while those with a trigger or a condition get
  // past that check and fail because the name was not declared.
  const std::pair<const char*, const char*> cases[] = {
      {R"({"states": {"Idle": {"clip": "Idle"}}})", "missing \"clips\""},
      {R"({"clips": "C", "states": {}})", "a controller needs at least one state"},
      {R"({"clips": "C", "states": {"Idle": {"clip": "Idle", "transitions": [{"to": "Run", "exitTime": 1}]}}})",
       "state \"Idle\": transition to unknown state \"Run\""},
      {R"({"clips": "C", "states": {"Idle": {"clip": "Idle", "transitions": [{"to": "Idle", "trigger": "Shoot"}]}}})",
       "undeclared trigger \"Shoot\""},
      {R"({"clips": "C", "states": {"Idle": {"clip": "Idle", "transitions": [{"to": "Idle"}]}}})",
       "would fire every frame"},
      {R"({"clips": "C", "states": {"Idle": {"clip": "Idle", "transitions": [{"to": "Idle", "when": [{"parameter": "speed", "greater": 1}]}]}}})",
       "undeclared parameter \"speed\""},
      {R"({"clips": "C", "defaultState": "Walk", "states": {"Idle": {"clip": "Idle"}}})",
       "\"defaultState\": unknown state \"Walk\""},
      {R"({"clips": "C", "states": {"Idle": {"clip": "Idle", "speed": -1e39}}})", "beyond the float range"},
  };
  for (auto [text, error] : cases) {
    // A fresh controller for each case, so nothing parsed from one text can affect the next.
    AnimatorController c;
    std::string e = parseController(json::parse(text), "Bad", c);
    EXPECT_NE(e.find(error), std::string::npos) << text << " gave: " << e;
  }
}

}  // namespace
}  // namespace hc
