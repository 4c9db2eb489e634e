#pragma once
// A component: one behaviour on a scene object. The engine calls its hooks (each optional):
//   awake()          when its object is first active in the hierarchy (at creation, or at first activation)
//   onEnable()       each time it becomes active and enabled; onDisable() when that ends
//   start()          once, before the first frame in which it is active and enabled
//   fixedUpdate()    every physics step        update() / lateUpdate()  every frame
//   onTriggerEnter/Stay/Exit, onCollisionEnter  contacts from the physics world
//   onGui()          overlay drawing, every frame after the frame's logic
//   onDestroy()      before it is freed
// Only types that override update, lateUpdate, fixedUpdate or onGui are put on those lists.
#include <glm/vec3.hpp>
#include <string>
#include <string_view>

#include "platform/core/Handle.h"
#include "platform/core/Registry.h"
#include "platform/core/Routine.h"
#include "platform/core/Value.h"

namespace hc {

class Object;
class Scene;
class Engine;
class Transform;
class Log;
class Settings;
class Input;
class Random;

// What a contact tells each side about the other.
struct Contact {
  ObjectHandle other;          // the object of the other side's collider
  Handle<Component> collider;  // the other side's collider component
  ObjectHandle otherBody;      // the object of the other side's rigid body (none for static colliders)
  glm::vec3 point{0.0f};       // a contact point (collisions)
  glm::vec3 relativeVelocity{0.0f};
};

// The immediate-mode overlay that onGui draws into (the window draws it; headless records it).
class Overlay {
 public:
  virtual ~Overlay() = default;
  // A text label in screen pixels, (x, y) from the top-left corner.
  virtual void label(float x, float y, float w, float h, std::string_view text) = 0;
};

class Component {
 public:
  Component() = default;
  Component(const Component&) = delete;
  Component& operator=(const Component&) = delete;
  virtual ~Component() = default;

  virtual void awake() {}
  virtual void onEnable() {}
  virtual void start() {}
  virtual void fixedUpdate() {}
  virtual void update() {}
  virtual void lateUpdate() {}
  virtual void onDisable() {}
  virtual void onDestroy() {}
  virtual void onTriggerEnter(const Contact&) {}
  virtual void onTriggerStay(const Contact&) {}
  virtual void onTriggerExit(const Contact&) {}
  virtual void onCollisionEnter(const Contact&) {}
  virtual void onGui(Overlay&) {}

  Object& object() const { return *object_; }
  Transform& transform() const;
  Scene& scene() const;
  Engine& engine() const;
  const ComponentType& type() const { return *type_; }

  bool enabled() const { return enabled_; }
  void setEnabled(bool on);
  bool isActiveAndEnabled() const;
  bool started() const { return started_; }

  Handle<Component> handle() const { return handle_; }
  template <class T>
  Handle<T> handleAs() const {
    return Handle<T>(handle_.table(), handle_.id());
  }

  // --- conveniences every component uses
  Log& log() const;
  Settings& settings() const;
  Input& input() const;
  Random& random() const;
  float dt() const;     // this frame's time step, scaled by the game speed
  double time() const;  // game time since the run started

  // Timed routines (dropped when the object is deactivated or destroyed).
  void startRoutine(Routine r);
  void stopRoutines();
  // Operations of this component scheduled by name (once after a delay, or repeating).
  void invoke(std::string_view op, double delay);
  void invokeRepeating(std::string_view op, double delay, double interval);
  void cancelInvoke(std::string_view op = {});
  bool isInvoking(std::string_view op = {}) const;

 private:
  friend class Scene;
  friend class Object;
  Object* object_ = nullptr;
  const ComponentType* type_ = nullptr;
  Handle<Component> handle_;
  bool enabled_ = true;
  bool awoken_ = false;
  bool started_ = false;
  bool live_ = false;  // onEnable has run and onDisable has not
  bool startQueued_ = false;
  bool destroyed_ = false;
  int listSlot_[4] = {-1, -1, -1, -1};
};

namespace detail {
template <class T>
unsigned hooksOf() {
  unsigned h = 0;
  if constexpr (!std::is_same_v<decltype(&T::update), void (Component::*)()>) h |= kHookUpdate;
  if constexpr (!std::is_same_v<decltype(&T::lateUpdate), void (Component::*)()>) h |= kHookLateUpdate;
  if constexpr (!std::is_same_v<decltype(&T::fixedUpdate), void (Component::*)()>) h |= kHookFixedUpdate;
  if constexpr (!std::is_same_v<decltype(&T::onGui), void (Component::*)(Overlay&)>) h |= kHookGui;
  using ContactHook = void (Component::*)(const Contact&);
  if constexpr (!std::is_same_v<decltype(&T::onTriggerEnter), ContactHook>) h |= kHookTriggerEnter;
  if constexpr (!std::is_same_v<decltype(&T::onTriggerStay), ContactHook>) h |= kHookTriggerStay;
  if constexpr (!std::is_same_v<decltype(&T::onTriggerExit), ContactHook>) h |= kHookTriggerExit;
  if constexpr (!std::is_same_v<decltype(&T::onCollisionEnter), ContactHook>) h |= kHookCollisionEnter;
  return h;
}
}  // namespace detail

}  // namespace hc
