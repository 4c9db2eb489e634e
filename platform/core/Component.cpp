/*
 * Gives a component its shortcuts to the engine and hands its enabling, routines and scheduled
 * operations to the scene. Services are reached through object_, then its scene, then that scene's
 * engine, so these calls need a component that already belongs to an object.
 */
#include "platform/core/Component.h"

#include "platform/core/Engine.h"
#include "platform/core/Object.h"
#include "platform/core/Scene.h"

namespace hc {

Transform& Component::transform() const { return object_->transform(); }
Scene& Component::scene() const { return object_->scene(); }
Engine& Component::engine() const { return object_->scene().engine(); }
Log& Component::log() const { return engine().log(); }
Settings& Component::settings() const { return engine().settings(); }
Input& Component::input() const { return engine().input(); }
Random& Component::random() const { return engine().random(); }
float Component::dt() const { return engine().deltaTime(); }
double Component::time() const { return engine().time(); }

bool Component::isActiveAndEnabled() const { return enabled_ && !destroyed_ && object_->activeInHierarchy(); }

void Component::setEnabled(bool on) {
  if (enabled_ == on) return;
  enabled_ = on;
  // Until the object is live, only the flag changes and the scene is not told.
  if (!object_->live_) return;
  // Enabling under an inactive object keeps the flag without a call to the scene, while disabling
  // is passed on whatever the hierarchy's state.
  if (on && object_->activeInHierarchy())
    scene().enableComponent(*this);
  else if (!on)
    scene().disableComponent(*this);
}

void Component::startRoutine(Routine r) { scene().startRoutine(*this, std::move(r)); }
void Component::stopRoutines() { scene().stopRoutines(*this); }

// An interval of 0 marks a single run.
void Component::invoke(std::string_view op, double delay) { invokeRepeating(op, delay, 0.0); }

void Component::invokeRepeating(std::string_view op, double delay, double interval) {
  const OpDesc* d = type_->op(op);
  if (!d) {
    log().error("Invoke: " + type_->name + " has no operation " + std::string(op));
    return;
  }
  // The due time is absolute game time: a delay of 2 asked for at 10 falls due at 12, later in
  // real time when the game is slowed.
  scene().schedule(*this, *d, time() + delay, interval);
}

void Component::cancelInvoke(std::string_view op) { scene().cancelScheduled(*this, op); }
bool Component::isInvoking(std::string_view op) const { return scene().isScheduled(*this, op); }

}  // namespace hc
