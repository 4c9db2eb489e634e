#include "platform/animation/Animator.h"

#include "platform/animation/AnimationModule.h"

namespace hc {

void Animator::describe(TypeBuilder<Animator>& t) {
  t.field("controller", &Animator::controller).field("initialState", &Animator::initialState);
  t.op("Play", &Animator::Play).op("SetTrigger", &Animator::SetTrigger).op("Rebind", &Animator::Rebind);
}

void Animator::awake() { state_ = initialState; }
void Animator::Play(const std::string& state) { state_ = state; }
void Animator::CrossFade(const std::string& state, float) { state_ = state; }
void Animator::SetTrigger(const std::string&) {}
void Animator::ResetTrigger(const std::string&) {}
void Animator::SetFloat(const std::string& name, float v) { floats_[name] = v; }
float Animator::GetFloat(const std::string& name) const {
  auto it = floats_.find(name);
  return it == floats_.end() ? 0.0f : it->second;
}
void Animator::SetBool(const std::string& name, bool v) { floats_[name] = v ? 1.0f : 0.0f; }
void Animator::Rebind() {
  state_ = initialState;
  floats_.clear();
}

void registerAnimationComponents(ComponentRegistry& r) { r.add<Animator>("Animator"); }

}  // namespace hc
