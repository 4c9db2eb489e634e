#pragma once
// An animation controller: a state machine whose states play clips, driven by the game through Play,
// CrossFade, triggers and float parameters.
#include <string>
#include <unordered_map>

#include "platform/core/Component.h"

namespace hc {

class Animator : public Component {
 public:
  std::string controller;    // the state machine's name in content
  std::string initialState;  // the state the machine starts in

  void Play(const std::string& state);
  void CrossFade(const std::string& state, float normalizedDuration);
  void SetTrigger(const std::string& name);
  void ResetTrigger(const std::string& name);
  void SetFloat(const std::string& name, float v);
  float GetFloat(const std::string& name) const;
  void SetBool(const std::string& name, bool v);
  // Back to the initial state, parameters cleared.
  void Rebind();

  const std::string& currentState() const { return state_; }

  void awake() override;
  static void describe(TypeBuilder<Animator>& t);

 private:
  std::string state_;
  std::unordered_map<std::string, float> floats_;
};

}  // namespace hc
