// Contact pairs: Bullet's manifold reports become trigger enter / stay / exit and collision enter, delivered
// to the components of both sides after each step.
#include <algorithm>

#include "platform/core/Object.h"
#include "platform/core/Registry.h"
#include "platform/core/Scene.h"
#include "platform/physics/BulletBridge.h"
#include "platform/physics/Collider.h"

namespace hc {

namespace {

using Kind = PhysicsEntry::Kind;

bool isDynamicBody(const PhysicsEntry& e) { return e.kind == Kind::Body && !e.kinematic; }

uint32_t otherOf(uint64_t key, uint32_t id) {
  uint32_t hi = static_cast<uint32_t>(key >> 32), lo = static_cast<uint32_t>(key & 0xffffffffu);
  return hi == id ? lo : hi;
}

}  // namespace

void ContactPairs::link(uint64_t k) {
  for (uint32_t id : {static_cast<uint32_t>(k >> 32), static_cast<uint32_t>(k & 0xffffffffu)})
    if (PhysicsEntry* e = world_.find(id)) e->pairKeys.push_back(k);
}

void ContactPairs::unlink(uint64_t k) {
  for (uint32_t id : {static_cast<uint32_t>(k >> 32), static_cast<uint32_t>(k & 0xffffffffu)})
    if (PhysicsEntry* e = world_.find(id)) {
      auto& keys = e->pairKeys;
      if (auto it = std::find(keys.begin(), keys.end(), k); it != keys.end()) {
        *it = keys.back();
        keys.pop_back();
      }
    }
}

ContactPairs::TriggerPair* ContactPairs::findTrigger(uint64_t k) {
  auto it = triggerIndex_.find(k);
  return it == triggerIndex_.end() ? nullptr : &triggerPairs_[it->second];
}

void ContactPairs::eraseTrigger(uint32_t i) {
  const uint64_t k = key(triggerPairs_[i].a, triggerPairs_[i].b);
  if (i + 1 != triggerPairs_.size()) {
    triggerPairs_[i] = triggerPairs_.back();
    triggerIndex_[key(triggerPairs_[i].a, triggerPairs_[i].b)] = i;
  }
  triggerPairs_.pop_back();
  triggerIndex_.erase(k);
}

void ContactPairs::started(const btPersistentManifold* m) {
  PhysicsEntry* a = PhysicsWorld::Impl::entryOf(m->getBody0());
  PhysicsEntry* b = PhysicsWorld::Impl::entryOf(m->getBody1());
  uint64_t k = key(a->id, b->id);
  if (a->isTrigger() || b->isTrigger()) {
    TriggerPair* found = findTrigger(k);
    if (!found) {
      triggerIndex_.emplace(k, static_cast<uint32_t>(triggerPairs_.size()));
      TriggerPair& fresh = triggerPairs_.emplace_back();
      fresh.a = std::min(a->id, b->id);
      fresh.b = std::max(a->id, b->id);
      link(k);
      found = &fresh;
    }
    TriggerPair& p = *found;
    if (p.manifolds++ == 0 && !p.delivered && !quiet) events_.push_back({EventKind::TriggerEnter, p.a, p.b, nullptr});
    return;
  }
  if (!isDynamicBody(*a) && !isDynamicBody(*b)) return;
  CollisionPair& p = collisionPairs_[k];
  if (p.manifolds == 0) link(k);
  if (p.manifolds++ == 0 && !quiet) events_.push_back({EventKind::CollisionEnter, a->id, b->id, m});
}

void ContactPairs::ended(const btPersistentManifold* m) {
  PhysicsEntry* a = PhysicsWorld::Impl::entryOf(m->getBody0());
  PhysicsEntry* b = PhysicsWorld::Impl::entryOf(m->getBody1());
  uint64_t k = key(a->id, b->id);
  if (a->isTrigger() || b->isTrigger()) {
    if (TriggerPair* p = findTrigger(k); p && p->manifolds > 0) --p->manifolds;
    return;
  }
  auto it = collisionPairs_.find(k);
  if (it != collisionPairs_.end() && --it->second.manifolds <= 0) {
    collisionPairs_.erase(it);
    unlink(k);
  }
  // A collision that started and ended within one step is still reported: its event is already queued
  // and carries its own copy of the contact once read below.
  for (auto& ev : events_)
    if (ev.manifold == m) ev.manifold = nullptr;
}

void ContactPairs::forget(PhysicsEntry& e, bool deliverExits) {
  // The trigger pairs it was in: the side that stays is told the other one left.
  std::vector<uint32_t> owed;
  std::vector<uint64_t> keys;
  keys.swap(e.pairKeys);
  for (uint64_t k : keys) {
    uint32_t other = otherOf(k, e.id);
    if (auto it = triggerIndex_.find(k); it != triggerIndex_.end()) {
      if (triggerPairs_[it->second].delivered) owed.push_back(other);
      eraseTrigger(it->second);
    }
    collisionPairs_.erase(k);
    if (PhysicsEntry* o = world_.find(other)) std::erase(o->pairKeys, k);
  }
  if (!deliverExits || world_.scene.shuttingDown()) return;
  for (uint32_t otherId : owed)
    if (PhysicsEntry* other = world_.find(otherId); other && !other->removed)
      deliver(*other, e, EventKind::TriggerExit, -1, -1, glm::vec3(0.0f), false);
}

void ContactPairs::deliver(PhysicsEntry& self, PhysicsEntry& other, EventKind kind, int selfPart, int otherPart,
                           glm::vec3 point, bool stay) {
  auto partOf = [](PhysicsEntry& e, int part) -> Collider* {
    if (e.kind == Kind::Body) {
      if (part >= 0 && static_cast<size_t>(part) < e.parts.size())
        if (Collider* c = e.parts[static_cast<size_t>(part)].get()) return c;
      for (auto& h : e.parts)
        if (Collider* c = h.get()) return c;
      return nullptr;
    }
    return e.collider.get();
  };
  Collider* selfCollider = partOf(self, selfPart);
  Object* targets[2] = {selfCollider ? &selfCollider->object() : self.placed.get(), nullptr};
  Object* bodyObj = self.kind == Kind::Body || self.kind == Kind::Character ? self.placed.get() : self.bodyObject.get();
  if (bodyObj && bodyObj != targets[0]) targets[1] = bodyObj;
  const unsigned hook = kind == EventKind::TriggerExit      ? kHookTriggerExit
                        : kind == EventKind::CollisionEnter ? kHookCollisionEnter
                        : stay                              ? kHookTriggerStay
                                                            : kHookTriggerEnter;
  // Most contacts reach nobody that takes them (colliders and bodies do not): those end here.
  auto takes = [hook](const Object* o) {
    if (!o || !o->activeInHierarchy()) return false;
    for (const auto& c : o->components())
      if (c->type().hooks & hook) return true;
    return false;
  };
  if (!takes(targets[0]) && !takes(targets[1])) return;

  Collider* otherCollider = partOf(other, otherPart);
  Contact contact;
  contact.other = otherCollider ? otherCollider->object().handle() : other.placed;
  contact.collider = otherCollider ? otherCollider->handleAs<Component>() : Handle<Component>();
  contact.otherBody = other.kind == Kind::Body || other.kind == Kind::Character ? other.placed : other.bodyObject;
  contact.point = point;
  glm::vec3 vs(0.0f), vo(0.0f);
  if (PhysicsEntry* sb = self.ownerBody ? world_.find(self.ownerBody) : nullptr)
    if (btRigidBody* b = sb->rigid()) vs = toGlm(b->getLinearVelocity());
  if (PhysicsEntry* ob = other.ownerBody ? world_.find(other.ownerBody) : nullptr)
    if (btRigidBody* b = ob->rigid()) vo = toGlm(b->getLinearVelocity());
  contact.relativeVelocity = vs - vo;

  for (Object* o : targets) {
    if (!o || !o->activeInHierarchy()) continue;
    // By index: a callback may add components to the object.
    for (size_t i = 0; i < o->components().size(); ++i) {
      Component* c = o->components()[i].get();
      if (!(c->type().hooks & hook) || !c->isActiveAndEnabled()) continue;
      switch (kind) {
        case EventKind::TriggerEnter:
          stay ? c->onTriggerStay(contact) : c->onTriggerEnter(contact);
          break;
        case EventKind::TriggerExit:
          c->onTriggerExit(contact);
          break;
        case EventKind::CollisionEnter:
          c->onCollisionEnter(contact);
          break;
      }
    }
  }
}

void ContactPairs::dispatch() {
  // Read what the manifolds say before any callback can change the world.
  std::vector<Event> todo;
  todo.swap(events_);
  for (Event& ev : todo) {
    if (ev.kind != EventKind::CollisionEnter || !ev.manifold) continue;
    const btPersistentManifold* m = ev.manifold;
    if (m->getNumContacts() > 0) {
      const btManifoldPoint& pt = m->getContactPoint(0);
      ev.point = toGlm(pt.getPositionWorldOnB());
      bool swapped = PhysicsWorld::Impl::entryOf(m->getBody0())->id != ev.a;
      ev.partA = swapped ? pt.m_index1 : pt.m_index0;
      ev.partB = swapped ? pt.m_index0 : pt.m_index1;
    }
    ev.manifold = nullptr;
  }
  if (world_.scene.shuttingDown()) return;
  auto live = [&](uint32_t id) -> PhysicsEntry* {
    PhysicsEntry* e = world_.find(id);
    return e && !e->removed ? e : nullptr;
  };
  const uint64_t step = world_.stepCount;
  for (const Event& ev : todo) {
    PhysicsEntry* a = live(ev.a);
    PhysicsEntry* b = live(ev.b);
    if (!a || !b) continue;
    if (ev.kind == EventKind::TriggerEnter) {
      TriggerPair* p = findTrigger(key(ev.a, ev.b));
      if (!p || p->delivered) continue;
      p->delivered = true;
      p->enteredStep = step;
      deliver(*a, *b, EventKind::TriggerEnter, -1, -1, ev.point, false);
      if ((a = live(ev.a)) && (b = live(ev.b))) deliver(*b, *a, EventKind::TriggerEnter, -1, -1, ev.point, false);
    } else if (ev.kind == EventKind::CollisionEnter) {
      deliver(*a, *b, EventKind::CollisionEnter, ev.partA, ev.partB, ev.point, false);
      if ((a = live(ev.a)) && (b = live(ev.b)))
        deliver(*b, *a, EventKind::CollisionEnter, ev.partB, ev.partA, ev.point, false);
    }
  }
  // Stays and exits: decided first, delivered after, so that callbacks may change the pairs.
  struct Due {
    uint32_t a, b;
    bool exit;
  };
  std::vector<Due> due;
  due.reserve(triggerPairs_.size());
  for (size_t i = 0; i < triggerPairs_.size();) {
    const TriggerPair& p = triggerPairs_[i];
    if (p.manifolds <= 0) {
      if (p.delivered) due.push_back({p.a, p.b, true});
      uint64_t k = key(p.a, p.b);
      eraseTrigger(static_cast<uint32_t>(i));  // the last pair moves here
      unlink(k);
      continue;
    }
    if (p.delivered && p.enteredStep < step) due.push_back({p.a, p.b, false});
    ++i;
  }
  for (const Due& d : due) {
    PhysicsEntry* a = live(d.a);
    PhysicsEntry* b = live(d.b);
    if (!a || !b) continue;
    if (!d.exit) {
      const TriggerPair* p = findTrigger(key(d.a, d.b));
      if (!p || !p->delivered) continue;
    }
    EventKind k = d.exit ? EventKind::TriggerExit : EventKind::TriggerEnter;
    deliver(*a, *b, k, -1, -1, glm::vec3(0.0f), !d.exit);
    if ((a = live(d.a)) && (b = live(d.b))) deliver(*b, *a, k, -1, -1, glm::vec3(0.0f), !d.exit);
  }
}

}  // namespace hc
