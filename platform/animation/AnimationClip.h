#pragma once
// Animation data: clips (keyframe tracks on the child transforms of a rig, plus events at normalised
// times) and the state machines that play them. Both come from content/animations/ as JSON:
//
//   clips/LIBRARY.json      {"clips": {"Walk": CLIP, ...}}
//   controllers/NAME.json   {"clips": LIBRARY, "defaultState": "Idle", "parameters": {"speed": 0},
//                            "triggers": ["Shoot"], "states": {"Idle": STATE, ...},
//                            "anyState": [TRANSITION, ...]}
//
//   CLIP        {"length": s, "loop": bool, "rootMotion": [x, y, z] (units/s, own axes),
//                "tracks": [{"path": "LeftArm" | "Body/Head" | "", "position" | "rotation" (Euler degrees)
//                            | "scale" | "alpha": [[time s, value...], ...]}],
//                "events": [{"time": normalised 0..1, "op": "PunchOn", "arg"?: number | text}]}
//   STATE       {"clip": NAME, "speed"?: 1, "speedParameter"?: NAME, "transitions"?: [TRANSITION, ...]}
//   TRANSITION  {"to": STATE, "trigger"?: NAME, "exitTime"?: normalised, "duration"?: normalised,
//                "when"?: [{"parameter": NAME, "greater" | "less" | "equals" | "notEqual": number}]}
//
// A transition fires when its trigger is set (and is then consumed), its conditions hold and, with an
// exit time, the state has played that far. Its duration is a fraction of the destination's length.
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <vector>

#include "platform/core/Value.h"

namespace hc {

enum class TrackProperty { Position, Rotation, Scale, Alpha };

struct Keyframe {
  float time = 0.0f;      // seconds from the clip's start
  glm::vec4 value{0.0f};  // position/scale: xyz; rotation: a unit quaternion (x, y, z, w); alpha: x
};

struct ClipTrack {
  std::string path;  // child of the rig root, "" for the root itself
  TrackProperty property = TrackProperty::Position;
  std::vector<Keyframe> keys;  // by time, at least one
  glm::vec4 sample(float seconds) const;
};

struct ClipEvent {
  float time = 0.0f;  // normalised time in the clip's pass
  std::string op;     // an operation name, sent to the animated object as a named message
  Value arg;
};

struct AnimationClip {
  std::string name;
  float length = 1.0f;  // seconds, > 0
  bool loop = false;
  glm::vec3 rootMotion{0.0f};
  std::vector<ClipTrack> tracks;
  std::vector<ClipEvent> events;  // by time
};

struct TransitionCondition {
  enum Op { Greater, Less, Equals, NotEqual };
  std::string parameter;
  Op op = Greater;
  float threshold = 0.0f;
};

struct AnimatorTransition {
  std::string to;
  std::string trigger;     // empty: none needed
  float exitTime = -1.0f;  // < 0: none
  float duration = 0.1f;   // normalised to the destination's length
  std::vector<TransitionCondition> conditions;
};

struct AnimatorState {
  std::string name;
  std::string clip;
  float speed = 1.0f;
  std::string speedParameter;  // when set, the playback speed is also multiplied by this parameter
  std::vector<AnimatorTransition> transitions;
};

struct AnimatorController {
  std::string name;
  std::string clips;  // the clip library its states play
  std::string defaultState;
  std::vector<std::pair<std::string, float>> parameters;  // declared, with their defaults
  std::vector<std::string> triggers;
  std::vector<AnimatorState> states;
  std::vector<AnimatorTransition> anyState;

  const AnimatorState* state(std::string_view n) const;
  int stateIndex(std::string_view n) const;
};

// Readers of the JSON forms above; each returns an empty text on success, or what was wrong.
std::string parseClip(const nlohmann::json& j, const std::string& name, AnimationClip& out);
std::string parseController(const nlohmann::json& j, const std::string& name, AnimatorController& out);

}  // namespace hc
