/*
 * Plays a controller's state machine on a rig. Loading binds each state's clip to the rig and
 * enters the first state. Each tick then advances the state's time, applies root motion, fires the
 * events passed, tests transitions, and samples and applies the pose. Every state change goes
 * through enter(), which raises a counter so that code running around an event can tell that the
 * state was replaced or restarted under it.
 */
#include "platform/animation/Animator.h"

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/animation/AnimationLibrary.h"
#include "platform/animation/AnimationSystem.h"
#include "platform/core/Engine.h"
#include "platform/core/Object.h"
#include "platform/core/Scene.h"
#include "platform/physics/CharacterController.h"

namespace hc {

namespace {
// A clip shorter than a frame at a huge speed must not spin the event loop.
constexpr int kMaxPassesPerTick = 8;
}  // namespace

void Animator::describe(TypeBuilder<Animator>& t) {
  t.field("controller", &Animator::controller).field("initialState", &Animator::initialState);
  t.field("rigPath", &Animator::rigPath).field("speed", &Animator::speed);
  t.field("applyRootMotion", &Animator::applyRootMotion).field("unscaledTime", &Animator::unscaledTime);
  t.op("Play", &Animator::Play).op("SetTrigger", &Animator::SetTrigger).op("ResetTrigger", &Animator::ResetTrigger);
  t.op("Rebind", &Animator::Rebind);
}

// Another component's awake may drive the machine before this one wakes: whoever comes first loads it.
void Animator::awake() {
  if (!loaded_) load();
}

void Animator::ensureLoaded() {
  if (!loaded_) load();
}

void Animator::onEnable() {
  if (auto* s = scene().system<AnimationSystem>()) s->add(*this);
}

void Animator::onDisable() {
  if (auto* s = scene().system<AnimationSystem>()) s->remove(*this);
}

// Order matters: bindRig() fills the list that enter() indexes and empties the pose, so the first
// state cuts in without a blend. The flag is set at the start, so a controller that fails is not
// retried until Rebind().
void Animator::load() {
  loaded_ = true;
  ctrl_ = controller.empty() ? nullptr : AnimationLibrary::of(engine()).controller(controller);
  if (!controller.empty() && !ctrl_)
    log().error("Animator on \"" + object().path() + "\": controller \"" + controller + "\" did not load");
  bindRig();
  resetParameters();
  triggers_.clear();
  current_ = -1;
  state_ = initialState;
  if (!ctrl_) return;
  std::string first = initialState.empty() ? ctrl_->defaultState : initialState;
  int i = findState(first, "initialState");
  // An unknown initialState is warned about and the controller's default is used instead.
  if (i < 0) i = ctrl_->stateIndex(ctrl_->defaultState);
  enter(i, 0.0f);
}

void Animator::bindRig() {
  rig_.clear(true);
  states_.clear();
  if (!ctrl_) return;
  Object* root = rigPath.empty() ? &object() : object().transform().find(rigPath);
  if (!root) {
    log().error("Animator on \"" + object().path() + "\": rigPath \"" + rigPath + "\" names no child");
    root = &object();
  }
  AnimationLibrary& lib = AnimationLibrary::of(engine());
  std::vector<std::string> missing;
  // One entry per controller state in the same order, so an index from stateIndex() is valid in
  // both lists. The entries point into data the animation library owns.
  for (const auto& s : ctrl_->states) {
    StateRun run;
    run.state = &s;
    run.clip = lib.clip(ctrl_->clips, s.clip);
    if (run.clip) run.targets = rig_.bindClip(*root, *run.clip, &missing);
    states_.push_back(std::move(run));
  }
  // Several clips may miss the same child; sorting puts the duplicates side by side so each path
  // is warned about once.
  std::sort(missing.begin(), missing.end());
  missing.erase(std::unique(missing.begin(), missing.end()), missing.end());
  for (const auto& m : missing)
    log().warn("Animator on \"" + object().path() + "\": controller \"" + controller + "\" animates \"" + m +
               "\", which the rig does not have");
  pose_.clear();
  fadeFrom_.clear();
}

void Animator::resetParameters() {
  params_.clear();
  if (ctrl_) params_ = ctrl_->parameters;
}

// Warns once per name until Rebind() clears the list, and returns -1 for an unknown state.
int Animator::findState(const std::string& name, const char* caller) {
  int i = ctrl_ ? ctrl_->stateIndex(name) : -1;
  if (i < 0 && ctrl_ && std::find(warned_.begin(), warned_.end(), name) == warned_.end()) {
    warned_.push_back(name);
    log().warn(std::string("Animator on \"") + object().path() + "\": " + caller + ": controller \"" + controller +
               "\" has no state \"" + name + "\"");
  }
  return i;
}

// Entering the current state restarts it and still raises the counter, so a restart counts as a
// change. With no fade time, or no pose shown yet, the change is a cut.
void Animator::enter(int index, float fadeSeconds) {
  if (index < 0) return;
  if (fadeSeconds > 0.0f && !pose_.empty()) {
    // Blend from the pose last shown, whatever mix of states made it.
    fadeFrom_ = pose_;
    fadeElapsed_ = 0.0f;
    fadeLength_ = fadeSeconds;
  } else {
    fadeLength_ = 0.0f;
  }
  current_ = index;
  time_ = 0.0f;
  ++epoch_;
  state_ = states_[static_cast<size_t>(index)].state->name;
}

// Asking for the state already playing does nothing, so this may be called every frame;
// CrossFade() restarts it instead. Without a controller only the name is recorded.
void Animator::Play(const std::string& state) {
  ensureLoaded();
  if (!ctrl_) {
    state_ = state;
    return;
  }
  int i = findState(state, "Play");
  if (i < 0 || i == current_) return;
  enter(i, 0.0f);
}

void Animator::CrossFade(const std::string& state, float normalizedDuration) {
  ensureLoaded();
  if (!ctrl_) {
    state_ = state;
    return;
  }
  int i = findState(state, "CrossFade");
  if (i < 0) return;
  const AnimationClip* c = states_[static_cast<size_t>(i)].clip;
  // The fade is a fraction of the destination's length: 0.25 into a 2 s clip blends for 0.5 s.
  enter(i, std::max(0.0f, normalizedDuration) * (c ? c->length : 0.0f));
}

// A trigger is held at most once, so setting it twice before it is consumed fires one transition.
void Animator::SetTrigger(const std::string& name) {
  ensureLoaded();
  if (!triggerSet(name)) triggers_.push_back(name);
}

void Animator::ResetTrigger(const std::string& name) {
  triggers_.erase(std::remove(triggers_.begin(), triggers_.end(), name), triggers_.end());
}

bool Animator::triggerSet(const std::string& name) const {
  return std::find(triggers_.begin(), triggers_.end(), name) != triggers_.end();
}

float* Animator::param(const std::string& name) {
  for (auto& p : params_)
    if (p.first == name) return &p.second;
  return nullptr;
}

const float* Animator::param(const std::string& name) const {
  for (const auto& p : params_)
    if (p.first == name) return &p.second;
  return nullptr;
}

void Animator::SetFloat(const std::string& name, float v) {
  ensureLoaded();
  if (float* p = param(name)) {
    *p = v;
    return;
  }
  // The prefix keeps parameter names apart from state names, which share the warned list.
  if (ctrl_ && std::find(warned_.begin(), warned_.end(), "parameter " + name) == warned_.end()) {
    warned_.push_back("parameter " + name);
    log().warn("Animator on \"" + object().path() + "\": controller \"" + controller + "\" has no parameter \"" + name +
               "\"");
  }
  // An undeclared parameter is still stored, so later reads and conditions see its value.
  params_.emplace_back(name, v);
}

float Animator::GetFloat(const std::string& name) const {
  const float* p = param(name);
  return p ? *p : 0.0f;
}

void Animator::SetBool(const std::string& name, bool v) { SetFloat(name, v ? 1.0f : 0.0f); }

void Animator::Rebind() {
  warned_.clear();
  load();
}

// Not wrapped for loops: 5 s into a 2 s clip gives 2.5. An exit time of 0.9 therefore holds back
// only the first pass and stays satisfied afterwards.
float Animator::normalizedTime() const {
  if (current_ < 0) return 0.0f;
  const AnimationClip* c = states_[static_cast<size_t>(current_)].clip;
  return c ? time_ / c->length : 0.0f;
}

// Never negative, so time does not run backwards. A speed parameter that is unset reads as 0 and
// holds the state still.
float Animator::stateSpeed(const StateRun& s) const {
  float v = s.state->speed;
  if (!s.state->speedParameter.empty()) v *= GetFloat(s.state->speedParameter);
  return std::max(0.0f, v);
}

bool Animator::ready(const AnimatorTransition& t) const {
  if (!t.trigger.empty() && !triggerSet(t.trigger)) return false;
  if (t.exitTime >= 0.0f && normalizedTime() < t.exitTime) return false;
  for (const auto& c : t.conditions) {
    float v = GetFloat(c.parameter);
    switch (c.op) {
      case TransitionCondition::Greater:
        if (!(v > c.threshold)) return false;
        break;
      case TransitionCondition::Less:
        if (!(v < c.threshold)) return false;
        break;
      case TransitionCondition::Equals:
        // Exact comparison, which suits the 0 and 1 that SetBool() stores.
        if (v != c.threshold) return false;
        break;
      case TransitionCondition::NotEqual:
        if (v == c.threshold) return false;
        break;
    }
  }
  return true;
}

// List order is priority: the first ready transition wins, and only its trigger is consumed.
// Triggers of the others stay set for a later tick.
bool Animator::tryTransitions(const std::vector<AnimatorTransition>& ts, bool anyState) {
  for (const auto& t : ts) {
    if (!ready(t)) continue;
    int to = ctrl_->stateIndex(t.to);
    // An any-state transition into the state already playing only restarts it when a trigger asks.
    if (anyState && to == current_ && t.trigger.empty()) continue;
    if (!t.trigger.empty()) ResetTrigger(t.trigger);
    const AnimationClip* c = states_[static_cast<size_t>(to)].clip;
    enter(to, t.duration * (c ? c->length : 0.0f));
    return true;
  }
  return false;
}

void Animator::fireEvents(const StateRun& s, float from, float to) {
  const AnimationClip& clip = *s.clip;
  if (clip.events.empty() || !(to > from)) return;
  // Compared after each message. The state index would not do, since a receiver may restart the
  // same state.
  uint64_t epoch = epoch_;
  Object& self = object();
  auto fire = [&](const ClipEvent& e) {
    // As a named message: an event nobody on this object handles is silent (one rig serves figures
    // whose components handle different events).
    self.sendMessage(e.op, e.arg);
    // The receiver may have switched state, or this animator off: the old pass ends here.
    return epoch == epoch_ && isActiveAndEnabled() && !self.destroying();
  };
  if (!clip.loop) {
    // A clip that holds its last frame fires each event once, the one at 1 when it reaches its end.
    for (const auto& e : clip.events) {
      float t = std::min(e.time, 1.0f);
      // The range includes from and excludes to, so an event on the border of two ticks fires
      // once, in the later one. Time 1 is the exception: a tick from 0.9 to exactly 1.0 fires it
      // at once, and the next line keeps the tick starting at 1.0 from repeating it.
      bool hit = t >= from && (t < to || (t == 1.0f && to >= 1.0f && from < 1.0f));
      if (t == 1.0f && from >= 1.0f) hit = false;
      if (hit && !fire(e)) return;
    }
    return;
  }
  // Each pass shifts the events by a whole number. From 0.9 to 1.1 covers passes 0 and 1, so an
  // event at 0.05 is tested at 1.05 and fires.
  int first = static_cast<int>(std::floor(from));
  int last = std::min(static_cast<int>(std::floor(to)), first + kMaxPassesPerTick);
  for (int pass = first; pass <= last; ++pass)
    for (const auto& e : clip.events) {
      float t = static_cast<float>(pass) + e.time;
      if (t >= from && t < to && !fire(e)) return;
    }
}

void Animator::applyRoot(glm::vec3 localVelocity, float step) {
  // A figure with a character mover walks through it (walls stop it, gravity keeps it on the ground),
  // along the ground whichever way it is tilted; anything else is carried along its own axes.
  CharacterController* mover = object().get<CharacterController>();
  if (mover && mover->isActiveAndEnabled()) {
    glm::vec3 v = transform().rotation() * localVelocity;
    glm::vec3 flat(v.x, 0.0f, v.z);
    float len = glm::length(flat);
    // Flattening shortens a tilted velocity, so the full length is restored: 2 units/s forward,
    // pitched by 60 degrees, flattens to 1 and is scaled back to 2. Near vertical there is no
    // direction to scale, hence the guard.
    if (len > 1e-6f) flat *= glm::length(localVelocity) / len;
    // SimpleMove takes a velocity over the frame's step; this animator's own speed may differ from it.
    float frame = dt();
    if (frame > 0.0f) mover->SimpleMove(flat * (step / frame));
    return;
  }
  transform().translate(localVelocity * step, true);
}

void Animator::tick(float dt) {
  if (!ctrl_ || current_ < 0) return;
  // The animator's own speed scales both playback and fading; the state's speed, applied below,
  // affects only playback and root motion.
  float step = std::max(0.0f, dt * speed);
  StateRun& s = states_[static_cast<size_t>(current_)];
  if (!s.clip) return;
  float from = time_ / s.clip->length;
  time_ += step * stateSpeed(s);
  float to = time_ / s.clip->length;
  if (applyRootMotion && step > 0.0f && s.clip->rootMotion != glm::vec3(0.0f))
    applyRoot(s.clip->rootMotion * stateSpeed(s), step);
  // If an event changes the state, the transitions are skipped this tick, so the state the event
  // chose is shown before anything can replace it.
  uint64_t epoch = epoch_;
  fireEvents(s, from, to);
  if (!isActiveAndEnabled() || object().destroying()) return;
  if (epoch == epoch_) {
    // Any-state transitions may cut into a blend; the state's own wait until the blend is over.
    if (!tryTransitions(ctrl_->anyState, true) && fadeLength_ <= 0.0f)
      tryTransitions(states_[static_cast<size_t>(current_)].state->transitions, false);
  }
  if (fadeLength_ > 0.0f) {
    fadeElapsed_ += step;
    // The tick that completes the fade samples the new state alone, so the blend weight below
    // stays under 1.
    if (fadeElapsed_ >= fadeLength_) fadeLength_ = 0.0f;
  }
  // Looked up again, because an event or transition may have changed the state since the tick
  // began.
  const StateRun& now = states_[static_cast<size_t>(current_)];
  if (!now.clip) return;
  if (fadeLength_ > 0.0f) {
    rig_.sample(*now.clip, now.targets, time_, scratch_);
    rig_.blend(fadeFrom_, scratch_, fadeElapsed_ / fadeLength_, pose_);
  } else {
    rig_.sample(*now.clip, now.targets, time_, pose_);
  }
  rig_.apply(pose_);
}

}  // namespace hc
