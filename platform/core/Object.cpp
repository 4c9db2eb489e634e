/*
 * Implements the transform hierarchy and the objects that carry it. A transform stores only its
 * local pose; world values are worked out on demand by walking the parent handles, and world
 * setters convert back to local through the parent. Each change takes a fresh stamp, from which
 * version() tells whether anything up the chain moved. Objects leave indexing, activation and
 * component attachment to their scene, telling it after their own fields have changed, and deliver
 * named messages to their components.
 */
#include "platform/core/Object.h"

#include <algorithm>
#include <atomic>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtx/euler_angles.hpp>

#include "platform/core/Engine.h"
#include "platform/core/Scene.h"

namespace hc {

namespace {
// The matrix is Ry * Rx * Rz, so the z turn reaches a vector first. toEuler() has to extract in
// the same order for angles to survive a round trip.
glm::quat fromEuler(glm::vec3 deg) {
  glm::vec3 r = glm::radians(deg);
  return glm::quat_cast(glm::eulerAngleYXZ(r.y, r.x, r.z));
}
// Brings -90 to 270 and 725 to 5. Values within rounding of a full turn become 0, so a tiny
// negative angle does not read as almost 360.
float wrap360(float d) {
  d = std::fmod(d, 360.0f);
  if (d < 0) d += 360.0f;
  if (d >= 359.9999f) d = 0;
  return d;
}
glm::vec3 toEuler(glm::quat q) {
  float y, x, z;
  glm::extractEulerAngleYXZ(glm::mat4_cast(glm::normalize(q)), y, x, z);
  glm::vec3 d = glm::degrees(glm::vec3(x, y, z));
  return {wrap360(d.x), wrap360(d.y), wrap360(d.z)};
}
}  // namespace

// ---------------- Transform

namespace {
// Stamps of moves, newest last, for the whole run (several engines may share a process).
std::atomic<uint64_t> lastStamp{0};
}  // namespace

// fetch_add returns the old value, so the first stamp is 1, above the 0 of a transform that never
// moved. Only uniqueness and growth matter here, hence the relaxed order.
void Transform::touched() { stamp_ = lastStamp.fetch_add(1, std::memory_order_relaxed) + 1; }

// Null for a root, and also when the parent has been destroyed, since its handle then reads as
// none.
const Transform* Transform::parentTransform() const {
  Object* p = parent_.get();
  return p ? &p->transform_ : nullptr;
}

void Transform::setLocalPosition(glm::vec3 p) {
  localPos_ = p;
  touched();
}
// Normalizing here keeps rounding errors from building up when rotate() multiplies turns frame
// after frame.
void Transform::setLocalRotation(glm::quat r) {
  localRot_ = glm::normalize(r);
  touched();
}
void Transform::setLocalScale(glm::vec3 s) {
  localScale_ = s;
  touched();
}

Object* Transform::parent() const { return parent_.get(); }

glm::mat4 Transform::localToWorld() const {
  glm::mat4 m =
      glm::translate(glm::mat4(1.0f), localPos_) * glm::mat4_cast(localRot_) * glm::scale(glm::mat4(1.0f), localScale_);
  if (Object* p = parent()) return p->transform().localToWorld() * m;
  return m;
}

glm::vec3 Transform::position() const {
  if (Object* p = parent()) return p->transform().transformPoint(localPos_);
  return localPos_;
}

glm::quat Transform::rotation() const {
  if (Object* p = parent()) return p->transform().rotation() * localRot_;
  return localRot_;
}

// A plain per-axis product that ignores rotations, so it is only approximate when a turned child
// sits under a parent with uneven scale.
glm::vec3 Transform::lossyScale() const {
  if (Object* p = parent()) return p->transform().lossyScale() * localScale_;
  return localScale_;
}

// Points go up (or down) the chain one transform at a time, scale then rotation then offset: the same as the
// product of the chain's matrices, without building or inverting any.
glm::vec3 Transform::transformPoint(glm::vec3 local) const {
  glm::vec3 p = local;
  for (const Transform* t = this; t; t = t->parentTransform()) p = t->localPos_ + t->localRot_ * (t->localScale_ * p);
  return p;
}

glm::vec3 Transform::inverseTransformPoint(glm::vec3 world) const {
  // Filled from this transform up to the root, then undone root first. With a parent at x = 10 and
  // scale 2, world x = 14 becomes (14 - 10) / 2 = 2 in the parent's space.
  const Transform* chain[64];
  int n = 0;
  for (const Transform* t = this; t; t = t->parentTransform()) {
    if (n == 64) return glm::vec3(glm::inverse(localToWorld()) * glm::vec4(world, 1.0f));  // deeper than any rig
    chain[n++] = t;
  }
  glm::vec3 p = world;
  for (int i = n - 1; i >= 0; --i) {
    const Transform& t = *chain[i];
    p = (glm::inverse(t.localRot_) * (p - t.localPos_)) / t.localScale_;
  }
  return p;
}

void Transform::setPosition(glm::vec3 p) {
  if (Object* par = parent())
    setLocalPosition(par->transform().inverseTransformPoint(p));
  else
    setLocalPosition(p);
}

void Transform::setPositionAndRotation(glm::vec3 p, glm::quat r) {
  if (Object* par = parent()) {
    const Transform& pt = par->transform();
    // The fields are written directly because each setter would take a stamp of its own.
    localPos_ = pt.inverseTransformPoint(p);
    // World rotation is parent * local, so the local one is the parent's inverse times the world
    // one.
    localRot_ = glm::normalize(glm::inverse(pt.rotation()) * r);
  } else {
    localPos_ = p;
    localRot_ = glm::normalize(r);
  }
  touched();
}

void Transform::setRotation(glm::quat r) {
  if (Object* par = parent())
    setLocalRotation(glm::inverse(par->transform().rotation()) * r);
  else
    setLocalRotation(r);
}

glm::vec3 Transform::eulerAngles() const { return toEuler(rotation()); }
void Transform::setEulerAngles(glm::vec3 d) { setRotation(fromEuler(d)); }
glm::vec3 Transform::localEulerAngles() const { return toEuler(localRot_); }
void Transform::setLocalEulerAngles(glm::vec3 d) { setLocalRotation(fromEuler(d)); }

void Transform::translate(glm::vec3 delta, bool selfSpace) {
  // The delta is turned but not scaled: one unit along its own axis is one world unit whatever the
  // object's scale.
  setPosition(position() + (selfSpace ? rotation() * delta : delta));
}

void Transform::rotate(glm::vec3 eulerDegrees, bool selfSpace) {
  glm::quat q = fromEuler(eulerDegrees);
  // Multiplying on the right turns about the object's own axes, on the left about the world's.
  if (selfSpace)
    setLocalRotation(localRot_ * q);
  else
    setRotation(q * rotation());
}

void Transform::lookAt(glm::vec3 target, glm::vec3 worldUp) {
  glm::vec3 dir = target - position();
  // A target closer than about 1e-6 units gives no usable direction, so the rotation stays as it
  // is.
  if (glm::dot(dir, dir) < 1e-12f) return;
  dir = glm::normalize(dir);
  glm::vec3 up = worldUp;
  // Looking straight up or down makes the default up parallel to the direction, and their cross
  // product would vanish; +z stands in.
  if (std::abs(glm::dot(dir, glm::normalize(up))) > 0.9999f) up = glm::vec3(0, 0, 1);
  // Left-handed basis: right = up x forward.
  glm::vec3 right = glm::normalize(glm::cross(up, dir));
  glm::vec3 u = glm::cross(dir, right);
  glm::mat3 basis(right, u, dir);
  setRotation(glm::quat_cast(basis));
}

Object* Transform::child(size_t i) const { return i < children_.size() ? children_[i].get() : nullptr; }

Object* Transform::find(std::string_view path) const {
  size_t slash = path.find('/');
  std::string_view head = path.substr(0, slash);
  for (const auto& c : children_) {
    Object* o = c.get();
    if (!o || o->name() != head) continue;
    if (slash == std::string_view::npos) return o;
    // Siblings may share a name: if the first match lacks the rest of the path, the search goes on
    // to the next.
    if (Object* deeper = o->transform().find(path.substr(slash + 1))) return deeper;
  }
  return nullptr;
}

void Transform::setParent(Object* np, bool keepWorld) {
  Object* old = parent();
  if (np == old) return;
  // The walk starts at the new parent itself, so parenting an object to itself is refused too.
  for (Object* p = np; p; p = p->transform().parent())
    if (p == &object_) return;  // would make a loop
  // The world pose must be read before the links change, as it is computed through the old parent.
  glm::vec3 wp = position();
  glm::quat wr = rotation();
  glm::vec3 ws = lossyScale();
  if (old) std::erase(old->transform_.children_, object_.handle());
  parent_ = np ? np->handle() : ObjectHandle{};
  if (np) np->transform_.children_.push_back(object_.handle());
  if (keepWorld) {
    glm::vec3 ps = np ? np->transform().lossyScale() : glm::vec3(1.0f);
    // World scale 2 under a parent of scale 4 gives a local 0.5. The lower bound avoids dividing
    // by a zero parent scale.
    localScale_ = ws / glm::max(ps, glm::vec3(1e-6f));
    setRotation(wr);
    setPosition(wp);
  }
  // Needed even without keepWorld: the local pose is unchanged, but the world pose may differ
  // under the new parent.
  touched();
  object_.scene().refreshActive(object_, object_.live_);
}

// ---------------- Object

Object::Object(Scene& scene, std::string name) : scene_(scene), name_(std::move(name)), transform_(*this) {}

Object::~Object() = default;

Engine& Object::engine() const { return scene_.engine(); }

void Object::setName(std::string name) {
  if (name == name_) return;
  // The old name is saved first because the scene is given both: the object with its new name, and
  // the name it had.
  std::string old = std::move(name_);
  name_ = std::move(name);
  scene_.rename(*this, old);
}

void Object::setTag(std::string tag) {
  if (tag == tag_) return;
  std::string old = std::move(tag_);
  tag_ = std::move(tag);
  scene_.retag(*this, old);
}

void Object::setActive(bool on) {
  if (activeSelf_ == on) return;
  activeSelf_ = on;
  scene_.refreshActive(*this, live_);
}

Component* Object::get(const ComponentType& type) const {
  for (const auto& c : components_)
    if (!c->destroyed_ && c->type_->isA(type)) return c.get();
  return nullptr;
}

Component* Object::add(const ComponentType& type) {
  // Types without a create function cannot be added this way and give null.
  if (!type.create) return nullptr;
  auto c = type.create();
  // Taken before the move, since ownership passes to the scene's attach call.
  Component* raw = c.get();
  scene_.attach(*this, std::move(c), type);
  return raw;
}

int Object::sendMessage(std::string_view op, const Value& arg) {
  int receivers = 0;
  // A receiver called outside a frame may load a scene at once, and so free this object: stop there.
  const ObjectHandle self = handle_;
  // Indexing, not iterating: a receiver may add components to this object.
  for (size_t i = 0; i < components_.size(); ++i) {
    Component* c = components_[i].get();
    if (c->destroyed_) continue;
    auto it = c->type_->opIndex.find(op);
    if (it == c->type_->opIndex.end()) continue;
    const OpDesc& d = *it->second;
    // Counted before the argument is checked, so a receiver that rejects the argument's type logs
    // its own error but is not reported as missing.
    ++receivers;
    if (d.arg == ValueKind::None) {
      d.call(*c, {});
      // The handle is a local copy, so it can be asked even if this object is gone; no member may
      // be touched before that check.
      if (!self.get()) return receivers;
      continue;
    }
    Value v;
    if (!coerce(arg, d.arg, v)) {
      engine().log().error("SendMessage " + std::string(op) + " on \"" + path() + "\": " + c->type_->name + "." +
                           std::string(op) + " takes " + kindName(d.arg) + ", not " + kindName(kindOf(arg)));
      continue;
    }
    d.call(*c, v);
    if (!self.get()) return receivers;
  }
  return receivers;
}

int Object::sendMessageRequired(std::string_view op, const Value& arg) {
  int n = sendMessage(op, arg);
  // Zero receivers means no component was called, so this object is still there to reach the
  // engine.
  if (n == 0) engine().log().error("SendMessage " + std::string(op) + " has no receiver!");
  return n;
}

std::string Object::path() const {
  if (Object* p = transform_.parent()) return p->path() + "/" + name_;
  return name_;
}

}  // namespace hc
