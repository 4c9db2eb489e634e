/*
 * Ties the component to an entry in its scene's physics world. Enabling creates the entry with its
 * Bullet body and then takes over the colliders below it; disabling removes the entry and clears
 * the id. Velocity and force calls go straight to the Bullet body and do nothing, or read zero,
 * when there is none. The kinematic, drag and teleport setters write the field or transform first
 * and then have the world sync the entry, so the change need not wait for a step.
 */
#include "platform/physics/RigidBody.h"

#include "platform/core/Engine.h"
#include "platform/core/Object.h"
#include "platform/core/Scene.h"
#include "platform/physics/BulletBridge.h"
#include "platform/physics/Collider.h"

namespace hc {

namespace {

// The colliders of an object and its children, down to (not into) any child with a rigid body of its own.
void collidersUnder(Object& o, bool root, std::vector<Collider*>& out) {
  // The root is exempt because it holds the very body being enabled; without that the walk would
  // end before finding a single collider.
  if (!root && o.get<RigidBody>()) return;
  for (Collider* c : o.getAll<Collider>()) out.push_back(c);
  for (const auto& ch : o.transform().children())
    if (Object* child = ch.get()) collidersUnder(*child, false, out);
}

}  // namespace

void RigidBody::onEnable() {
  world = scene().system<PhysicsWorld>();
  if (!world) return;
  PhysicsWorld::Impl& w = world->impl();
  PhysicsEntry& e = w.addEntry(PhysicsEntry::Kind::Body);
  e.placed = object().handle();
  e.bodyObject = e.placed;
  e.root = e.placed;
  e.body = handleAs<RigidBody>();
  e.ownerBody = e.id;
  e.shape = std::make_unique<btCompoundShape>(false, 0);  // until its colliders join
  Transform& t = transform();
  // Bullet takes a mass of 0 to mean a static body, so the mass is kept at 0.0001 or more.
  btRigidBody::btRigidBodyConstructionInfo info(std::max(1e-4f, mass), nullptr, e.shape.get(),
                                                btVector3(0.1f, 0.1f, 0.1f));
  info.m_startWorldTransform = toBt(t.position(), t.rotation());
  info.m_friction = 0.6f;
  auto body = std::make_unique<btRigidBody>(info);
  e.object = std::move(body);
  // Remembers which version of the transform the start pose was read from.
  e.syncedVersion = t.version();
  w.insertObject(e);
  entryId = e.id;
  w.syncBody(e, 0.0f);

  // Colliders below it that stood alone as static ones now belong to it; the rest join at the next flush.
  std::vector<Collider*> cs;
  collidersUnder(object(), true, cs);
  for (Collider* c : cs) {
    if (!c->isActiveAndEnabled()) continue;
    if (c->entryId) {
      PhysicsEntry* old = w.find(c->entryId);
      if (old && old->kind == PhysicsEntry::Kind::Body) continue;  // a nested body's part
      // The standalone entry has to go before the collider is queued to join this body, and its id
      // is cleared so that it does not name a removed entry.
      w.removeEntry(c->entryId, true);
      c->entryId = 0;
    }
    w.pending.push_back(c->handleAs<Collider>());
  }
  // Flushed here so that the colliders just queued need not wait for the next step.
  w.flushPending();
}

// A second call does nothing, as the world is null by then. The measured velocity is cleared so
// that a body enabled again does not start with its old speed.
void RigidBody::onDisable() {
  if (world && entryId) world->impl().removeEntry(entryId, true);
  entryId = 0;
  world = nullptr;
  measuredVelocity = glm::vec3(0.0f);
}

glm::vec3 RigidBody::velocity() const {
  btRigidBody* b = bulletBody(*this);
  return b ? toGlm(b->getLinearVelocity()) : glm::vec3(0.0f);
}

void RigidBody::setVelocity(glm::vec3 v) {
  btRigidBody* b = bulletBody(*this);
  if (!b || isKinematic) return;
  b->setLinearVelocity(toBt(v));
  // Bullet does not move a sleeping body, so without waking it the new velocity would have no
  // effect yet.
  b->activate(true);
}

glm::vec3 RigidBody::angularVelocity() const {
  btRigidBody* b = bulletBody(*this);
  return b ? toGlm(b->getAngularVelocity()) : glm::vec3(0.0f);
}

void RigidBody::setAngularVelocity(glm::vec3 w) {
  btRigidBody* b = bulletBody(*this);
  if (!b || isKinematic) return;
  b->setAngularVelocity(toBt(w));
  b->activate(true);
}

float RigidBody::speed() const { return glm::length(velocity()); }

void RigidBody::addForce(glm::vec3 f, ForceMode mode) {
  btRigidBody* b = bulletBody(*this);
  // A kinematic body is moved by its transform only (the mirrored flag may lag a field write by a step).
  if (!b || isKinematic || b->isKinematicObject()) return;
  switch (mode) {
    case ForceMode::Force:
      b->applyCentralForce(toBt(f));
      break;
    case ForceMode::Acceleration:
      // The step divides a force by the mass, so multiplying by it first cancels it: 10 on a mass
      // of 2 becomes a force of 20, and over 0.02 s adds 0.2 to the velocity.
      b->applyCentralForce(toBt(f * std::max(1e-4f, mass)));
      break;
    case ForceMode::Impulse:
      b->applyCentralImpulse(toBt(f));
      break;
    case ForceMode::VelocityChange:
      // Written to the velocity itself, so the mass plays no part and a read straight after sees
      // the change.
      b->setLinearVelocity(b->getLinearVelocity() + toBt(f));
      break;
  }
  b->activate(true);
}

// Turns the vector from the body's axes into world axes, which addForce expects; the mode passes
// through unchanged.
void RigidBody::addRelativeForce(glm::vec3 f, ForceMode mode) { addForce(transform().rotation() * f, mode); }

void RigidBody::addTorque(glm::vec3 torque, ForceMode mode) {
  btRigidBody* b = bulletBody(*this);
  if (!b || isKinematic || b->isKinematicObject()) return;
  switch (mode) {
    case ForceMode::Force:
      b->applyTorque(toBt(torque));
      break;
    case ForceMode::Acceleration:
      // Changes the velocity now instead of queueing a torque, which would need the inertia: 50
      // over a step of 0.02 s adds 1 radian per second. The angular factor is applied by hand
      // because a direct velocity write bypasses it, and locked axes would turn.
      b->setAngularVelocity(b->getAngularVelocity() + toBt(torque * Engine::kFixedStep) * b->getAngularFactor());
      break;
    case ForceMode::Impulse:
      b->applyTorqueImpulse(toBt(torque));
      break;
    case ForceMode::VelocityChange:
      b->setAngularVelocity(b->getAngularVelocity() + toBt(torque) * b->getAngularFactor());
      break;
  }
  b->activate(true);
}

void RigidBody::setKinematic(bool on) {
  isKinematic = on;
  // Outside the world only the field changes.
  if (world && entryId)
    if (PhysicsEntry* e = world->impl().find(entryId)) world->impl().syncBody(*e, 0.0f);
}

void RigidBody::setDrag(float d) {
  drag = d;
  if (world && entryId)
    if (PhysicsEntry* e = world->impl().find(entryId)) world->impl().syncBody(*e, 0.0f);
}

void RigidBody::teleport(glm::vec3 position) { teleport(position, transform().rotation()); }

void RigidBody::teleport(glm::vec3 position, glm::quat rotation) {
  // The transform is written before the sync, so that the body takes up the new pose and not the
  // old one.
  transform().setPosition(position);
  transform().setRotation(rotation);
  if (world && entryId)
    if (PhysicsEntry* e = world->impl().find(entryId)) world->impl().syncBody(*e, 0.0f);
}

void RigidBody::wakeUp() {
  if (btRigidBody* b = bulletBody(*this)) b->activate(true);
}

bool RigidBody::isSleeping() const {
  btRigidBody* b = bulletBody(*this);
  // A body that Bullet has only marked as ready to sleep does not count yet, nor does one outside
  // the world.
  return b && b->getActivationState() == ISLAND_SLEEPING;
}

void RigidBody::describe(TypeBuilder<RigidBody>& t) {
  t.field("mass", &RigidBody::mass).field("drag", &RigidBody::drag).field("angularDrag", &RigidBody::angularDrag);
  t.field("isKinematic", &RigidBody::isKinematic).field("useGravity", &RigidBody::useGravity);
  t.field("freezeRotation", &RigidBody::freezeRotation);
  t.single();
}

}  // namespace hc
