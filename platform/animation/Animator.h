#pragma once
// An animation controller: a state machine from content (see AnimationClip.h) whose states play clips on
// the rig under its object. The game drives it with Play, CrossFade, triggers and float parameters; clips
// follow the game speed, and their events call operations by name on this object, once per pass.
//
// Play(state) jumps to a state and leaves the current one running when it is already that state (so a
// component may call it every frame); CrossFade blends into the state over a fraction of its length and
// starts it afresh even when it is the current one (each attack press swings again). Events fire for the
// state being entered or played, never for the pose fading out. With no controller the machine still
// keeps its state name, so gameplay reads the same without content.
#include <glm/vec3.hpp>
#include <string>
#include <vector>

#include "platform/animation/RigBinding.h"
#include "platform/core/Component.h"

namespace hc {

class AnimationSystem;
struct AnimatorController;

class Animator : public Component {
 public:
  std::string controller;        // the state machine's name in content (animations/controllers/NAME.json)
  std::string initialState;      // the state the machine starts in; empty: the controller's default
  std::string rigPath;           // the child that clip paths start from; empty: this object
  float speed = 1.0f;            // playback speed on top of the game speed
  bool applyRootMotion = false;  // the clips' root motion moves this object (a walk that carries it)
  bool unscaledTime = false;     // plays on real time: a menu that animates while the game is paused

  void Play(const std::string& state);
  void CrossFade(const std::string& state, float normalizedDuration);
  void SetTrigger(const std::string& name);
  void ResetTrigger(const std::string& name);
  void SetFloat(const std::string& name, float v);
  float GetFloat(const std::string& name) const;
  void SetBool(const std::string& name, bool v);
  bool GetBool(const std::string& name) const { return GetFloat(name) != 0.0f; }
  // Back to the initial state with the rig at rest, parameters at their defaults and triggers cleared.
  void Rebind();

  const std::string& currentState() const { return state_; }
  // Time in the current state in passes of its clip (1.5: half-way through the second pass).
  float normalizedTime() const;
  bool inTransition() const { return fadeLength_ > 0.0f; }
  bool triggerSet(const std::string& name) const;
  bool hasController() const { return ctrl_ != nullptr; }

  // One step of `dt` seconds of game time (the animation system calls it after the components' update).
  void tick(float dt);

  void awake() override;
  void onEnable() override;
  void onDisable() override;
  static void describe(TypeBuilder<Animator>& t);

 private:
  friend class AnimationSystem;
  struct StateRun {
    const AnimatorState* state = nullptr;
    const AnimationClip* clip = nullptr;
    std::vector<int> targets;
  };
  void load();
  void ensureLoaded();
  void applyRoot(glm::vec3 localVelocity, float step);
  void bindRig();
  void enter(int index, float fadeSeconds);
  int findState(const std::string& name, const char* caller);
  float stateSpeed(const StateRun& s) const;
  bool ready(const AnimatorTransition& t) const;
  bool tryTransitions(const std::vector<AnimatorTransition>& ts, bool anyState);
  void fireEvents(const StateRun& s, float from, float to);
  float* param(const std::string& name);
  const float* param(const std::string& name) const;
  void resetParameters();

  const AnimatorController* ctrl_ = nullptr;
  std::vector<StateRun> states_;
  RigBinding rig_;
  RigBinding::Pose pose_, fadeFrom_, scratch_;
  int current_ = -1;
  float time_ = 0.0f;  // seconds in the current state, at its own speed
  float fadeElapsed_ = 0.0f, fadeLength_ = 0.0f;
  uint64_t epoch_ = 0;  // bumps on every state entry, so an event that changes state ends the old pass
  std::string state_;
  std::vector<std::pair<std::string, float>> params_;
  std::vector<std::string> triggers_;  // set and not yet consumed
  std::vector<std::string> warned_;
  int systemSlot_ = -1;
  bool loaded_ = false;
};

}  // namespace hc
