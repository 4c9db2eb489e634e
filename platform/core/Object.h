#pragma once
// A scene object: a name, one tag, an active flag, a transform and the components it owns.
// The world is left-handed like the game's content: +x right, +y up, +z forward; a positive turn about +y
// turns from +z towards +x (to the right, clockwise seen from above). Euler angles are degrees, applied
// z, then x, then y.
#include <glm/gtc/quaternion.hpp>
#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Handle.h"
#include "platform/core/Value.h"

namespace hc {

class Scene;
class Engine;

class Transform {
 public:
  explicit Transform(Object& o) : object_(o) {}

  glm::vec3 localPosition() const { return localPos_; }
  glm::quat localRotation() const { return localRot_; }
  glm::vec3 localScale() const { return localScale_; }
  void setLocalPosition(glm::vec3 p);
  void setLocalRotation(glm::quat r);
  void setLocalScale(glm::vec3 s);

  glm::vec3 position() const;
  glm::quat rotation() const;
  glm::vec3 lossyScale() const;
  void setPosition(glm::vec3 p);
  void setRotation(glm::quat r);
  glm::vec3 eulerAngles() const;  // world rotation, degrees, each in [0, 360)
  void setEulerAngles(glm::vec3 degrees);
  glm::vec3 localEulerAngles() const;
  void setLocalEulerAngles(glm::vec3 degrees);

  glm::vec3 forward() const { return rotation() * glm::vec3(0, 0, 1); }
  glm::vec3 right() const { return rotation() * glm::vec3(1, 0, 0); }
  glm::vec3 up() const { return rotation() * glm::vec3(0, 1, 0); }
  glm::mat4 localToWorld() const;
  glm::vec3 transformPoint(glm::vec3 local) const;
  glm::vec3 inverseTransformPoint(glm::vec3 world) const;

  void translate(glm::vec3 delta, bool selfSpace = true);
  // Turns by Euler degrees about its own axes (selfSpace) or the world's.
  void rotate(glm::vec3 eulerDegrees, bool selfSpace = true);
  void lookAt(glm::vec3 worldTarget, glm::vec3 worldUp = {0, 1, 0});

  Object* parent() const;
  // Re-parents; keeps the world pose when `keepWorld`.
  void setParent(Object* parent, bool keepWorld = true);
  const std::vector<ObjectHandle>& children() const { return children_; }
  Object* child(size_t i) const;
  size_t childCount() const { return children_.size(); }
  // Direct child by name; "a/b" walks down.
  Object* find(std::string_view path) const;

  // Sets the world position and rotation at once (one change, one look at the parent).
  void setPositionAndRotation(glm::vec3 p, glm::quat r);

  // Grows whenever this transform or one above it moves; lets systems skip objects that did not move. A
  // move stamps only the transform moved (the newest stamp of the run); the version is the newest stamp on
  // the way up to the root, so moving a car does not walk the objects under it.
  uint64_t version() const {
    uint64_t v = stamp_;
    for (const Transform* t = parentTransform(); t; t = t->parentTransform()) v = v > t->stamp_ ? v : t->stamp_;
    return v;
  }

 private:
  friend class Object;
  friend class Scene;
  void touched();
  const Transform* parentTransform() const;
  Object& object_;
  glm::vec3 localPos_{0.0f};
  glm::quat localRot_{1, 0, 0, 0};
  glm::vec3 localScale_{1.0f};
  ObjectHandle parent_;
  std::vector<ObjectHandle> children_;
  uint64_t stamp_ = 0;
};

class Object {
 public:
  Object(Scene& scene, std::string name);
  ~Object();
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;

  const std::string& name() const { return name_; }
  void setName(std::string name);
  const std::string& tag() const { return tag_; }
  void setTag(std::string tag);
  bool compareTag(std::string_view t) const { return tag_ == t; }

  bool activeSelf() const { return activeSelf_; }
  bool activeInHierarchy() const { return activeInHierarchy_; }
  void setActive(bool on);

  Transform& transform() { return transform_; }
  const Transform& transform() const { return transform_; }
  Scene& scene() const { return scene_; }
  Engine& engine() const;
  ObjectHandle handle() const { return handle_; }
  uint64_t order() const { return order_; }
  bool destroying() const { return destroying_; }

  // The first component of type T (or derived from it), or null.
  template <class T>
  T* get() const {
    const ComponentType& want = typeOf<T>();
    for (const auto& c : components_)
      if (!c->destroyed_ && c->type_->isA(want)) return static_cast<T*>(c.get());
    return nullptr;
  }
  template <class T>
  std::vector<T*> getAll() const {
    std::vector<T*> out;
    const ComponentType& want = typeOf<T>();
    for (const auto& c : components_)
      if (!c->destroyed_ && c->type_->isA(want)) out.push_back(static_cast<T*>(c.get()));
    return out;
  }
  // First component of type T on this object or any descendant (active or not).
  template <class T>
  T* getInChildren() const {
    if (T* t = get<T>()) return t;
    for (const auto& ch : transform_.children())
      if (Object* o = ch.get())
        if (T* t = o->getInChildren<T>()) return t;
    return nullptr;
  }
  Component* get(const ComponentType& type) const;
  const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

  // Adds a component at run time; it wakes at once when the object is active in a live scene.
  template <class T>
  T* add() {
    return static_cast<T*>(add(typeOf<T>()));
  }
  Component* add(const ComponentType& type);

  // Sends a named message to every component here that has an operation of that name. Returns the
  // number of receivers. The receiver-required form logs an error line when there is none.
  int sendMessage(std::string_view op, const Value& arg = {});
  int sendMessageRequired(std::string_view op, const Value& arg = {});

  // Path of names from the root ("HUD/CashText").
  std::string path() const;

 private:
  friend class Scene;
  friend class Transform;
  friend class Component;
  Scene& scene_;
  std::string name_;
  std::string tag_ = "Untagged";
  bool activeSelf_ = true;
  bool activeInHierarchy_ = false;  // computed once the scene is live
  bool live_ = false;               // woken in a live scene
  bool destroying_ = false;
  uint64_t order_ = 0;
  size_t slot_ = 0;  // index in the scene's object list
  ObjectHandle handle_;
  Transform transform_;
  std::vector<std::unique_ptr<Component>> components_;
};

}  // namespace hc
