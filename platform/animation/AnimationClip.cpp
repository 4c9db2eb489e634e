/*
 * Turns JSON documents into animation clips and animator controllers, and samples a clip's tracks
 * at a given time. The parsers return an empty text on success or a message on the first error;
 * inner helpers give the reason and their callers put the place in front, as in a track number.
 * The two public parsers reset their output first, so after a failure it holds only what was read
 * before the error. Names in a controller are checked last, because a transition may point at a
 * state read after it.
 */
#include "platform/animation/AnimationClip.h"

#include <algorithm>
#include <glm/gtc/quaternion.hpp>
#include <nlohmann/json.hpp>

namespace hc {

using nlohmann::json;

namespace {

// Keys store a quaternion as x, y, z, w, while the glm constructor takes w first.
glm::quat toQuat(const glm::vec4& v) { return glm::quat(v.w, v.x, v.y, v.z); }

// Euler degrees applied z, then x, then y, as the engine's transforms read them.
glm::vec4 eulerKey(float x, float y, float z) {
  // The rightmost factor acts first, hence the order y, x, z in the product. Angles of (0, 90, 0)
  // give about (0, 0.707, 0, 0.707) as x, y, z, w.
  glm::quat q = glm::angleAxis(glm::radians(y), glm::vec3(0, 1, 0)) *
                glm::angleAxis(glm::radians(x), glm::vec3(1, 0, 0)) *
                glm::angleAxis(glm::radians(z), glm::vec3(0, 0, 1));
  return {q.x, q.y, q.z, q.w};
}

// Every number in the document within the float range (a bigger one would read as infinite); walked
// without recursion, however deep the document.
std::string numbersFit(const json& root) {
  // Holds pointers into the document, which stays unchanged during the walk, so nothing is copied.
  std::vector<const json*> todo{&root};
  while (!todo.empty()) {
    const json* j = todo.back();
    todo.pop_back();
    if (j->is_number_float() || j->is_number_integer()) {
      double d = j->get<double>();
      // The range test is negated so that NaN, which fails both comparisons, is refused as well. A
      // value such as 1e39 fits a double but fails here.
      if (!(d >= -3.4028234663852886e38 && d <= 3.4028234663852886e38))
        return "the number " + j->dump() + " is beyond the float range";
    } else if (j->is_structured()) {
      for (const json& c : *j) todo.push_back(&c);
    }
  }
  return {};
}

std::string kind(const json& j) {
  switch (j.type()) {
    case json::value_t::null:
      return "null";
    case json::value_t::boolean:
      return "a bool";
    case json::value_t::string:
      return "a text";
    case json::value_t::array:
      return "a list";
    case json::value_t::object:
      return "an object";
    // Signed, unsigned and floating numbers all land here, as the messages do not tell them apart.
    default:
      return "a number";
  }
}

std::string need(const json& j, const char* key, json::value_t t, const char* what) {
  // The check must come before the lookup: reading a missing key from a const json object is
  // undefined.
  if (!j.contains(key)) return std::string("missing \"") + key + "\"";
  const json& v = j[key];
  // Passing number_float asks for a number of whatever kind, so both 1 and 1.0 are accepted. Other
  // types must match exactly.
  bool ok = t == json::value_t::number_float ? v.is_number() : v.type() == t;
  if (!ok) return std::string("\"") + key + "\": expected " + what + ", got " + kind(v);
  return {};
}

// Reports a misspelt key instead of silently ignoring it. The value must already be known to be an
// object, since iterator keys exist only for objects.
std::string unknownKeys(const json& j, std::initializer_list<const char*> known) {
  for (auto it = j.begin(); it != j.end(); ++it) {
    bool found = false;
    for (const char* k : known) found |= it.key() == k;
    if (!found) return "unknown key \"" + it.key() + "\"";
  }
  return {};
}

// Reads one track into a fresh ClipTrack. The path may be left out, but exactly one property must
// be present.
std::string parseTrack(const json& t, ClipTrack& out) {
  if (!t.is_object()) return "expected an object, got " + kind(t);
  if (auto e = unknownKeys(t, {"path", "position", "rotation", "scale", "alpha"}); !e.empty()) return e;
  if (t.contains("path")) {
    if (!t["path"].is_string()) return "\"path\": expected a text";
    out.path = t["path"].get<std::string>();
  }
  // The index found in this list is cast to TrackProperty, so the order here must match that enum.
  const char* props[] = {"position", "rotation", "scale", "alpha"};
  int found = -1;
  for (int i = 0; i < 4; ++i)
    if (t.contains(props[i])) {
      if (found >= 0)
        return "a track animates one property; it has both \"" + std::string(props[found]) + "\" and \"" + props[i] +
               "\"";
      found = i;
    }
  if (found < 0) return "no property: expected \"position\", \"rotation\", \"scale\" or \"alpha\"";
  out.property = static_cast<TrackProperty>(found);
  const json& keys = t[props[found]];
  // An alpha key is [time, value]; the other properties use [time, x, y, z].
  size_t width = out.property == TrackProperty::Alpha ? 2 : 4;
  // An empty list is refused because sampling and the clip length both read the first or last key
  // without checking.
  if (!keys.is_array() || keys.empty()) return std::string("\"") + props[found] + "\": expected a list of keys";
  // Starts below zero so that a first key at time 0 counts as an increase.
  float last = -1.0f;
  for (size_t k = 0; k < keys.size(); ++k) {
    const json& key = keys[k];
    std::string where = std::string("\"") + props[found] + "\" key " + std::to_string(k) + ": ";
    if (!key.is_array() || key.size() != width)
      return where + "expected [time, " + (width == 2 ? "value]" : "x, y, z]");
    for (const json& n : key)
      if (!n.is_number()) return where + "expected numbers, got " + kind(n);
    Keyframe kf;
    kf.time = key[0].get<float>();
    // Strictly increasing times keep the divisor in sample above zero: 0, 0.5, 0.5 fails at key 2.
    // The comparison is made on floats, so two times that round to the same float are refused too.
    if (kf.time < 0.0f || kf.time <= last) return where + "times must start at 0 or later and increase";
    last = kf.time;
    // Rotation keys become quaternions here, once. Alpha uses only the first component, and
    // position and scale leave the fourth at 0.
    if (out.property == TrackProperty::Rotation)
      kf.value = eulerKey(key[1].get<float>(), key[2].get<float>(), key[3].get<float>());
    else if (out.property == TrackProperty::Alpha)
      kf.value = glm::vec4(key[1].get<float>(), 0, 0, 0);
    else
      kf.value = glm::vec4(key[1].get<float>(), key[2].get<float>(), key[3].get<float>(), 0);
    out.keys.push_back(kf);
  }
  // Neighbouring rotation keys on the same hemisphere, so that each blend takes the short way round.
  for (size_t k = 1; k < out.keys.size() && out.property == TrackProperty::Rotation; ++k)
    if (glm::dot(out.keys[k].value, out.keys[k - 1].value) < 0.0f) out.keys[k].value = -out.keys[k].value;
  return {};
}

// Reads one transition, for a state's own list or for anyState. Whether its target, trigger and
// parameters exist is checked later by parseController.
std::string parseTransition(const json& t, AnimatorTransition& out) {
  if (!t.is_object()) return "expected an object, got " + kind(t);
  if (auto e = unknownKeys(t, {"to", "trigger", "exitTime", "duration", "when"}); !e.empty()) return e;
  if (auto e = need(t, "to", json::value_t::string, "a state name"); !e.empty()) return e;
  out.to = t["to"].get<std::string>();
  if (t.contains("trigger")) {
    if (!t["trigger"].is_string()) return "\"trigger\": expected a text";
    out.trigger = t["trigger"].get<std::string>();
  }
  if (t.contains("exitTime")) {
    // Negative values are refused because a negative exitTime is how the last check below
    // recognises that none was given.
    if (!t["exitTime"].is_number() || t["exitTime"].get<float>() < 0.0f)
      return "\"exitTime\": expected a number 0 or more";
    out.exitTime = t["exitTime"].get<float>();
  }
  if (t.contains("duration")) {
    if (!t["duration"].is_number() || t["duration"].get<float>() < 0.0f)
      return "\"duration\": expected a number 0 or more";
    out.duration = t["duration"].get<float>();
  }
  if (t.contains("when")) {
    if (!t["when"].is_array()) return "\"when\": expected a list of conditions";
    for (const json& c : t["when"]) {
      TransitionCondition cond;
      if (!c.is_object() || !c.contains("parameter") || !c["parameter"].is_string())
        return "\"when\": each condition names a \"parameter\"";
      cond.parameter = c["parameter"].get<std::string>();
      // As with track properties, the index becomes the enum value, so this order must match
      // TransitionCondition::Op.
      const char* ops[] = {"greater", "less", "equals", "notEqual"};
      int found = -1;
      for (int i = 0; i < 4; ++i)
        if (c.contains(ops[i])) found = i;
      // Exactly two keys means the parameter and one operator. {"parameter": "speed", "greater":
      // 1, "less": 5} has three and is refused, so it does not matter that the loop keeps the last
      // operator it finds; a range takes two conditions.
      if (found < 0 || c.size() != 2 || !c[ops[found]].is_number())
        return "\"when\": condition on \"" + cond.parameter +
               "\" needs one of greater, less, equals, notEqual with a number";
      cond.op = static_cast<TransitionCondition::Op>(found);
      cond.threshold = c[ops[found]].get<float>();
      out.conditions.push_back(cond);
    }
  }
  if (out.trigger.empty() && out.exitTime < 0.0f && out.conditions.empty())
    return "transition to \"" + out.to + "\" has no trigger, exit time or condition: it would fire every frame";
  return {};
}

}  // namespace

// Needs at least one key, which parseTrack guarantees. Times before the first key or after the
// last hold that key's value, with no extrapolation.
glm::vec4 ClipTrack::sample(float t) const {
  if (t <= keys.front().time) return keys.front().value;
  if (t >= keys.back().time) return keys.back().value;
  // Finds the first key later than t; with t strictly between the end keys, it has a neighbour
  // before it. For keys at 0, 1 and 3 and t = 2, a is the key at 1, b the key at 3 and f is 0.5.
  // At t = 1 exactly, f is 0 and the key's own value comes back.
  auto it = std::upper_bound(keys.begin(), keys.end(), t, [](float v, const Keyframe& k) { return v < k.time; });
  const Keyframe& b = *it;
  const Keyframe& a = *(it - 1);
  float f = (t - a.time) / (b.time - a.time);
  if (property == TrackProperty::Rotation) {
    // Spherical blending keeps the result a unit quaternion and turns at an even rate; the linear
    // blend below would do neither.
    glm::quat q = glm::slerp(toQuat(a.value), toQuat(b.value), f);
    return {q.x, q.y, q.z, q.w};
  }
  return a.value + (b.value - a.value) * f;
}

std::string parseClip(const json& j, const std::string& name, AnimationClip& out) {
  out = AnimationClip{};
  out.name = name;
  if (!j.is_object()) return "expected an object, got " + kind(j);
  // Runs before the conversions to float below, so they can rely on the range.
  if (auto e = numbersFit(j); !e.empty()) return e;
  if (auto e = unknownKeys(j, {"length", "loop", "rootMotion", "tracks", "events"}); !e.empty()) return e;
  if (j.contains("loop")) {
    if (!j["loop"].is_boolean()) return "\"loop\": expected a bool";
    out.loop = j["loop"].get<bool>();
  }
  if (j.contains("rootMotion")) {
    const json& r = j["rootMotion"];
    if (!r.is_array() || r.size() != 3 || !r[0].is_number() || !r[1].is_number() || !r[2].is_number())
      return "\"rootMotion\": expected 3 numbers";
    out.rootMotion = {r[0].get<float>(), r[1].get<float>(), r[2].get<float>()};
  }
  if (j.contains("tracks")) {
    if (!j["tracks"].is_array()) return "\"tracks\": expected a list";
    for (size_t i = 0; i < j["tracks"].size(); ++i) {
      ClipTrack t;
      if (auto e = parseTrack(j["tracks"][i], t); !e.empty()) return "track " + std::to_string(i) + ": " + e;
      out.tracks.push_back(std::move(t));
    }
  }
  // Finds the latest key over all tracks, used as the length when the document gives none. If
  // there are no tracks, or the only keys are at 0, the length stays at the struct's default.
  float lastKey = 0.0f;
  for (const auto& t : out.tracks) lastKey = std::max(lastKey, t.keys.back().time);
  if (j.contains("length")) {
    // An explicit length wins even when it is shorter than the last key.
    if (!j["length"].is_number() || j["length"].get<float>() <= 0.0f) return "\"length\": expected a number above 0";
    out.length = j["length"].get<float>();
  } else if (lastKey > 0.0f) {
    out.length = lastKey;
  }
  if (j.contains("events")) {
    if (!j["events"].is_array()) return "\"events\": expected a list";
    for (size_t i = 0; i < j["events"].size(); ++i) {
      const json& e = j["events"][i];
      std::string where = "event " + std::to_string(i) + ": ";
      if (!e.is_object()) return where + "expected an object";
      if (auto u = unknownKeys(e, {"time", "op", "arg"}); !u.empty()) return where + u;
      if (auto u = need(e, "time", json::value_t::number_float, "a number"); !u.empty()) return where + u;
      if (auto u = need(e, "op", json::value_t::string, "an operation name"); !u.empty()) return where + u;
      ClipEvent ev;
      ev.time = e["time"].get<float>();
      // Key times are not limited to 1, but event times are fractions of the clip: 0.5 is its
      // middle whatever the length.
      if (ev.time < 0.0f || ev.time > 1.0f) return where + "\"time\" is normalised: expected 0 to 1";
      ev.op = e["op"].get<std::string>();
      if (e.contains("arg")) {
        const json& a = e["arg"];
        // Integers are tested first because is_number accepts them too. So 3 is stored as an int
        // and 3.0 as a float.
        if (a.is_number_integer())
          ev.arg = a.get<int>();
        else if (a.is_number())
          ev.arg = a.get<float>();
        else if (a.is_string())
          ev.arg = a.get<std::string>();
        else if (a.is_boolean())
          ev.arg = a.get<bool>();
        else
          return where + "\"arg\": expected a number, text or bool";
      }
      out.events.push_back(std::move(ev));
    }
    // Events may be listed in a different order in the document. The stable sort keeps those with
    // equal times in the order they were written.
    std::stable_sort(out.events.begin(), out.events.end(),
                     [](const ClipEvent& a, const ClipEvent& b) { return a.time < b.time; });
  }
  return {};
}

// The pointer leads into the states vector, so adding or removing states can leave it dangling.
const AnimatorState* AnimatorController::state(std::string_view n) const {
  int i = stateIndex(n);
  return i < 0 ? nullptr : &states[static_cast<size_t>(i)];
}

// A linear search that returns the first match, or -1 when the name is unknown. The parser below
// also uses it to test that a state exists.
int AnimatorController::stateIndex(std::string_view n) const {
  for (size_t i = 0; i < states.size(); ++i)
    if (states[i].name == n) return static_cast<int>(i);
  return -1;
}

// Reads the states first, then the shared lists, and cross-checks names only once everything is
// in. The clip names in the states are not checked, as this document gives only the name of their
// library.
std::string parseController(const json& j, const std::string& name, AnimatorController& out) {
  out = AnimatorController{};
  out.name = name;
  if (!j.is_object()) return "expected an object, got " + kind(j);
  if (auto e = numbersFit(j); !e.empty()) return e;
  if (auto e = unknownKeys(j, {"clips", "defaultState", "parameters", "triggers", "states", "anyState"}); !e.empty())
    return e;
  if (auto e = need(j, "clips", json::value_t::string, "a clip library name"); !e.empty()) return e;
  out.clips = j["clips"].get<std::string>();
  if (auto e = need(j, "states", json::value_t::object, "an object of states"); !e.empty()) return e;
  for (auto it = j["states"].begin(); it != j["states"].end(); ++it) {
    AnimatorState s;
    s.name = it.key();
    const json& sj = it.value();
    std::string where = "state \"" + s.name + "\": ";
    if (!sj.is_object()) return where + "expected an object";
    if (auto e = unknownKeys(sj, {"clip", "speed", "speedParameter", "transitions"}); !e.empty()) return where + e;
    if (auto e = need(sj, "clip", json::value_t::string, "a clip name"); !e.empty()) return where + e;
    s.clip = sj["clip"].get<std::string>();
    if (sj.contains("speed")) {
      // Zero and negative speeds are accepted; only the type is checked.
      if (!sj["speed"].is_number()) return where + "\"speed\": expected a number";
      s.speed = sj["speed"].get<float>();
    }
    if (sj.contains("speedParameter")) {
      if (!sj["speedParameter"].is_string()) return where + "\"speedParameter\": expected a text";
      s.speedParameter = sj["speedParameter"].get<std::string>();
    }
    if (sj.contains("transitions")) {
      if (!sj["transitions"].is_array()) return where + "\"transitions\": expected a list";
      for (size_t i = 0; i < sj["transitions"].size(); ++i) {
        AnimatorTransition t;
        if (auto e = parseTransition(sj["transitions"][i], t); !e.empty())
          return where + "transition " + std::to_string(i) + ": " + e;
        s.transitions.push_back(std::move(t));
      }
    }
    out.states.push_back(std::move(s));
  }
  // The fallback for defaultState below takes the first state, so the list must not be empty.
  if (out.states.empty()) return "\"states\": a controller needs at least one state";
  if (j.contains("anyState")) {
    if (!j["anyState"].is_array()) return "\"anyState\": expected a list";
    for (size_t i = 0; i < j["anyState"].size(); ++i) {
      AnimatorTransition t;
      if (auto e = parseTransition(j["anyState"][i], t); !e.empty())
        return "anyState transition " + std::to_string(i) + ": " + e;
      out.anyState.push_back(std::move(t));
    }
  }
  if (j.contains("parameters")) {
    if (!j["parameters"].is_object()) return "\"parameters\": expected an object of name: default";
    for (auto it = j["parameters"].begin(); it != j["parameters"].end(); ++it) {
      if (!it.value().is_number() && !it.value().is_boolean())
        return "parameter \"" + it.key() + "\": expected a number or bool default";
      // Bools become 1 or 0 so that conditions compare plain numbers: a parameter that defaults to
      // true satisfies "equals": 1.
      float v = it.value().is_boolean() ? (it.value().get<bool>() ? 1.0f : 0.0f) : it.value().get<float>();
      out.parameters.emplace_back(it.key(), v);
    }
  }
  if (j.contains("triggers")) {
    if (!j["triggers"].is_array()) return "\"triggers\": expected a list of names";
    for (const json& t : j["triggers"]) {
      if (!t.is_string()) return "\"triggers\": expected a list of names";
      out.triggers.push_back(t.get<std::string>());
    }
  }
  if (j.contains("defaultState")) {
    if (!j["defaultState"].is_string()) return "\"defaultState\": expected a text";
    out.defaultState = j["defaultState"].get<std::string>();
  } else {
    // nlohmann::json keeps object keys sorted, so this is the first state by name, not the first
    // written. With "Walk" written before "Idle", the default is "Idle".
    out.defaultState = out.states.front().name;
  }
  // Every name a transition or the default uses must be a state here, and every trigger declared.
  auto checkTransitions = [&](const std::vector<AnimatorTransition>& ts, const std::string& from) -> std::string {
    for (const auto& t : ts) {
      // Transitions keep the target as a name, so this lookup only proves that the state exists.
      if (out.stateIndex(t.to) < 0) return from + ": transition to unknown state \"" + t.to + "\"";
      // An empty trigger means the transition relies on exit time or conditions, so there is
      // nothing to look up.
      if (!t.trigger.empty() && std::find(out.triggers.begin(), out.triggers.end(), t.trigger) == out.triggers.end())
        return from + ": transition on undeclared trigger \"" + t.trigger + "\"";
      for (const auto& c : t.conditions) {
        bool declared = false;
        for (const auto& p : out.parameters) declared |= p.first == c.parameter;
        if (!declared) return from + ": condition on undeclared parameter \"" + c.parameter + "\"";
      }
    }
    return {};
  };
  for (const auto& s : out.states)
    if (auto e = checkTransitions(s.transitions, "state \"" + s.name + "\""); !e.empty()) return e;
  if (auto e = checkTransitions(out.anyState, "anyState"); !e.empty()) return e;
  // Only a default named in the document can fail here; the fallback is taken from the list
  // itself.
  if (out.stateIndex(out.defaultState) < 0) return "\"defaultState\": unknown state \"" + out.defaultState + "\"";
  return {};
}

}  // namespace hc
