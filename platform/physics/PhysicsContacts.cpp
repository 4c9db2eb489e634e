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

// A pair key packs two entry ids, one in each 32-bit half; this gives the half that is not `id`.
// With 7 high and 3 low, asking for 7 gives 3. An id in neither half gets the high one.
uint32_t otherOf(uint64_t key, uint32_t id) {
  uint32_t hi = static_cast<uint32_t>(key >> 32), lo = static_cast<uint32_t>(key & 0xffffffffu);
  return hi == id ? lo : hi;
}

}  // namespace

// A body is named by the collider of the part that touched. When `part` is -1, out of range or its
// collider is gone, the first part still alive stands in, and failing that the placed object with
// no collider.
PhysicsEntry::Named PhysicsEntry::named(int part) const {
  if (kind == Kind::Body) {
    const Collider* c =
        part >= 0 && static_cast<size_t>(part) < parts.size() ? parts[static_cast<size_t>(part)].get() : nullptr;
    for (size_t i = 0; !c && i < parts.size(); ++i) c = parts[i].get();
    return c ? Named{c->object().handle(), c->handleAs<Collider>()} : Named{placed, {}};
  }
  if (const Collider* c = collider.get()) return {c->object().handle(), collider};
  return {placed, {}};
}

// Both entries keep the key, so that forget finds an entry's pairs without searching every pair.
// Ids that no longer resolve are skipped.
void ContactPairs::link(uint64_t k) {
  for (uint32_t id : {static_cast<uint32_t>(k >> 32), static_cast<uint32_t>(k & 0xffffffffu)})
    if (PhysicsEntry* e = world_.find(id)) e->pairKeys.push_back(k);
}

void ContactPairs::unlink(uint64_t k) {
  for (uint32_t id : {static_cast<uint32_t>(k >> 32), static_cast<uint32_t>(k & 0xffffffffu)})
    if (PhysicsEntry* e = world_.find(id)) {
      auto& keys = e->pairKeys;
      // The order of the keys does not matter, so the last one fills the gap; a key that is
      // already gone changes nothing.
      if (auto it = std::find(keys.begin(), keys.end(), k); it != keys.end()) {
        *it = keys.back();
        keys.pop_back();
      }
    }
}

// The pointer leads into triggerPairs_, where adding or erasing a pair may move things: do not
// hold it across either.
ContactPairs::TriggerPair* ContactPairs::findTrigger(uint64_t k) {
  auto it = triggerIndex_.find(k);
  return it == triggerIndex_.end() ? nullptr : &triggerPairs_[it->second];
}

// Keeps the list dense: the last pair moves into slot i and its index entry follows. Of four
// pairs, erasing slot 1 leaves the former slot 3 there. The entries' pairKeys are not touched; the
// callers see to those.
void ContactPairs::eraseTrigger(uint32_t i) {
  const uint64_t k = key(triggerPairs_[i].a, triggerPairs_[i].b);
  if (i + 1 != triggerPairs_.size()) {
    triggerPairs_[i] = triggerPairs_.back();
    triggerIndex_[key(triggerPairs_[i].a, triggerPairs_[i].b)] = i;
  }
  triggerPairs_.pop_back();
  triggerIndex_.erase(k);
}

// Manifolds are counted per pair, and only the rise from 0 to 1 can queue an event; a further
// manifold between the same two entries just adds to the count.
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
    // A pair that fell to 0 and touches again before the next dispatch is still marked delivered,
    // so it gets no second enter. While `quiet` is set the pair is counted but nothing is queued.
    if (p.manifolds++ == 0 && !p.delivered && !quiet) events_.push_back({EventKind::TriggerEnter, p.a, p.b, nullptr});
    return;
  }
  // Collisions need at least one body that is not kinematic; a character against a static
  // collider, for one, makes no pair.
  if (!isDynamicBody(*a) && !isDynamicBody(*b)) return;
  CollisionPair& p = collisionPairs_[k];
  if (p.manifolds == 0) link(k);
  if (p.manifolds++ == 0 && !quiet) events_.push_back({EventKind::CollisionEnter, a->id, b->id, m});
}

void ContactPairs::ended(const btPersistentManifold* m) {
  PhysicsEntry* a = PhysicsWorld::Impl::entryOf(m->getBody0());
  PhysicsEntry* b = PhysicsWorld::Impl::entryOf(m->getBody1());
  uint64_t k = key(a->id, b->id);
  // At 0 a trigger pair stays listed until dispatch removes it and sends the exit. A touch
  // regained before then causes neither an exit nor an enter.
  if (a->isTrigger() || b->isTrigger()) {
    if (TriggerPair* p = findTrigger(k); p && p->manifolds > 0) --p->manifolds;
    return;
  }
  // Collisions report no exit, so their pair can go as soon as its last manifold ends.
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
      // An exit is owed only where the enter was delivered; a pair still waiting for its enter
      // goes silently.
      if (triggerPairs_[it->second].delivered) owed.push_back(other);
      eraseTrigger(it->second);
    }
    collisionPairs_.erase(k);
    if (PhysicsEntry* o = world_.find(other)) std::erase(o->pairKeys, k);
  }
  // Every pair of this entry is erased before the first callback runs, so callbacks find none of
  // them half removed.
  if (!deliverExits || world_.scene.shuttingDown()) return;
  for (uint32_t otherId : owed)
    if (PhysicsEntry* other = world_.find(otherId); other && !other->removed)
      deliver(sideOf(*other, -1), sideOf(e, -1), kHookTriggerExit, glm::vec3(0.0f), 0);
}

// Marks the components that take contact hooks as bits: if only the second and fourth do, takers
// is 0b1010. The count and the last component's id are noted so that deliver can tell when the
// list has changed. Components past the 32nd have no bit.
void ContactPairs::look(Reached& r) {
  constexpr unsigned kContactHooks = kHookTriggerEnter | kHookTriggerStay | kHookTriggerExit | kHookCollisionEnter;
  const auto& components = r.object->components();
  r.count = static_cast<uint32_t>(components.size());
  r.last = components.empty() ? SlotId{} : components.back()->handle().id();
  r.takers = 0;
  for (uint32_t i = 0; i < r.count && i < 32; ++i)
    if (components[i]->type().hooks & kContactHooks) r.takers |= 1u << i;
}

// A side reaches the object the contact names and, when it is a different one, the body's object.
// A collider on a child object thus reports to both, while a single object is not told twice.
ContactPairs::Side ContactPairs::sideOf(const PhysicsEntry& e, int part) const {
  Side s;
  s.named = e.named(part);
  const bool carrier = e.kind == Kind::Body || e.kind == Kind::Character;
  s.body = carrier ? e.placed : e.bodyObject;
  s.reached[0].object = s.named.object.get();
  if (Object* bodyObj = s.body.get(); bodyObj != s.reached[0].object) s.reached[1].object = bodyObj;
  for (Reached& r : s.reached)
    if (r.object) look(r);
  if (e.ownerBody == e.id)
    s.moving = e.rigid();
  else if (const PhysicsEntry* owner = e.ownerBody ? world_.find(e.ownerBody) : nullptr)
    s.moving = owner->rigid();
  return s;
}

// A kept side is built again when its slot now belongs to another id or the entry's sideVersion
// differs. The slot must already exist in kept_, which deliverBoth sees to.
const ContactPairs::Side& ContactPairs::triggerSide(const PhysicsEntry& e) {
  Kept& k = kept_[e.id & PhysicsWorld::Impl::kSlotMask];
  if (k.id != e.id || k.made != e.sideVersion) {
    k.side = sideOf(e, -1);
    k.id = e.id;
    k.made = e.sideVersion;
  }
  return k.side;
}

// `keep` is the id of the entry whose kept side may be brought up to date here, or 0 when the side
// was built for this call alone.
void ContactPairs::deliver(const Side& self, const Side& other, unsigned hook, glm::vec3 point, uint32_t keep) {
  // Callbacks may remove either entry (and the side kept in it): what the loop needs of this side is copied
  // first, and the other side is read only to make up the contact, for the first component that takes it
  // and before it is called (most contacts reach nobody that takes them: colliders and bodies do not).
  Reached reached[2] = {self.reached[0], self.reached[1]};
  const btRigidBody* moving = self.moving;
  Contact contact;
  bool made = false;
  auto call = [&](Component* c) {
    // Asked at each call, because an earlier callback may have disabled this component.
    if (!(c->type().hooks & hook) || !c->isActiveAndEnabled()) return;
    if (!made) {
      contact.other = other.named.object;
      contact.collider = other.named.collider;
      contact.otherBody = other.body;
      contact.point = point;
      // A side with no moving body counts as standing still. A body going 5 along x into a static
      // wall gets 5 on its own side, and the wall's side gets -5.
      glm::vec3 vs = moving ? toGlm(moving->getLinearVelocity()) : glm::vec3(0.0f);
      glm::vec3 vo = other.moving ? toGlm(other.moving->getLinearVelocity()) : glm::vec3(0.0f);
      contact.relativeVelocity = vs - vo;
      made = true;
    }
    switch (hook) {
      case kHookTriggerEnter:
        c->onTriggerEnter(contact);
        break;
      case kHookTriggerStay:
        c->onTriggerStay(contact);
        break;
      case kHookTriggerExit:
        c->onTriggerExit(contact);
        break;
      case kHookCollisionEnter:
        c->onCollisionEnter(contact);
        break;
      default:
        break;
    }
  };
  for (int k = 0; k < 2; ++k) {
    Reached& r = reached[k];
    Object* o = r.object;
    if (!o || !o->activeInHierarchy()) continue;
    const auto& components = o->components();
    // Another count or another last component means the takers bits no longer fit the list.
    const bool same = components.size() == r.count && (r.count == 0 || components.back()->handle().id() == r.last);
    if (!same) {
      look(r);
      const uint32_t slot = keep & PhysicsWorld::Impl::kSlotMask;
      if (keep && slot < kept_.size() && kept_[slot].id == keep) kept_[slot].side.reached[k] = r;
    }
    // In the object's order: the components that take contacts, then any a callback adds meanwhile (by
    // index: the list may grow under us).
    if (r.count > 32) {
      // The bits cannot cover this many components, so each is asked in turn.
      for (size_t i = 0; i < o->components().size(); ++i) call(o->components()[i].get());
      continue;
    }
    // Each round clears the lowest set bit: 0b1010 calls component 1, then component 3.
    for (uint32_t bits = r.takers; bits; bits &= bits - 1) call(o->components()[std::countr_zero(bits)].get());
    for (size_t i = r.count; i < o->components().size(); ++i) call(o->components()[i].get());
  }
}

// Tells a about b, then b about a. Both are looked up again for each turn, since callbacks in the
// first may remove either, and then the second turn is dropped.
void ContactPairs::deliverBoth(uint32_t ida, uint32_t idb, EventKind kind, bool stay, int partA, int partB,
                               glm::vec3 point) {
  auto live = [&](uint32_t id) -> PhysicsEntry* {
    PhysicsEntry* e = world_.find(id);
    return e && !e->removed ? e : nullptr;
  };
  // A stay arrives as TriggerEnter with `stay` set.
  const unsigned hook = kind == EventKind::TriggerExit      ? kHookTriggerExit
                        : kind == EventKind::CollisionEnter ? kHookCollisionEnter
                        : stay                              ? kHookTriggerStay
                                                            : kHookTriggerEnter;
  // Trigger contacts use the kept sides; collisions name the compound parts that touched.
  const bool kept = kind != EventKind::CollisionEnter;
  // Grown before the turns, because triggerSide returns references into kept_ that growing could
  // leave dangling.
  if (kept_.size() < world_.entries.size()) kept_.resize(world_.entries.size());
  for (int turn = 0; turn < 2; ++turn) {
    PhysicsEntry* a = live(ida);
    PhysicsEntry* b = live(idb);
    if (!a || !b) return;
    PhysicsEntry& self = turn == 0 ? *a : *b;
    PhysicsEntry& other = turn == 0 ? *b : *a;
    if (kept)
      deliver(triggerSide(self), triggerSide(other), hook, point, self.id);
    else
      deliver(sideOf(self, turn == 0 ? partA : partB), sideOf(other, turn == 0 ? partB : partA), hook, point, 0);
  }
}

void ContactPairs::dispatch() {
  // Read what the manifolds say before any callback can change the world.
  std::vector<Event>& todo = delivering_;
  todo.clear();
  // Contacts reported while callbacks run gather in the emptied events_ and wait for the next
  // dispatch.
  todo.swap(events_);
  for (Event& ev : todo) {
    if (ev.kind != EventKind::CollisionEnter || !ev.manifold) continue;
    const btPersistentManifold* m = ev.manifold;
    if (m->getNumContacts() > 0) {
      const btManifoldPoint& pt = m->getContactPoint(0);
      ev.point = toGlm(pt.getPositionWorldOnB());
      // The point's indices follow the manifold's body order, so they are exchanged when ev.a is
      // its second body.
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
    if (!live(ev.a) || !live(ev.b)) continue;
    if (ev.kind == EventKind::TriggerEnter) {
      // An earlier callback may have removed the pair. The flag and step are written before
      // delivering, as `p` may not outlive the callbacks.
      TriggerPair* p = findTrigger(key(ev.a, ev.b));
      if (!p || p->delivered) continue;
      p->delivered = true;
      p->enteredStep = step;
      deliverBoth(ev.a, ev.b, EventKind::TriggerEnter, false, -1, -1, ev.point);
    } else if (ev.kind == EventKind::CollisionEnter) {
      deliverBoth(ev.a, ev.b, EventKind::CollisionEnter, false, ev.partA, ev.partB, ev.point);
    }
  }
  // Stays and exits: decided first, delivered after, so that callbacks may change the pairs. A stay is
  // still owed while its pair is in the list, delivered: found where it was unless a callback moved it.
  due_.clear();
  // A pair that touched and parted within one step had its enter above and gets its exit from this
  // same pass.
  for (size_t i = 0; i < triggerPairs_.size();) {
    const TriggerPair& p = triggerPairs_[i];
    if (p.manifolds <= 0) {
      if (p.delivered) due_.push_back({p.a, p.b, kExit});
      // Worked out before the erase, which overwrites the slot `p` refers to.
      uint64_t k = key(p.a, p.b);
      eraseTrigger(static_cast<uint32_t>(i));  // the last pair moves here
      unlink(k);
      continue;
    }
    // No stay in the step that delivered the enter: entered at step 10, a pair has its first stay
    // at 11 or later.
    if (p.delivered && p.enteredStep < step) due_.push_back({p.a, p.b, static_cast<uint32_t>(i)});
    ++i;
  }
  for (const Due& d : due_) {
    const bool exit = d.index == kExit;
    // Exits skip the lookup, since their pairs are already erased.
    if (!exit) {
      const TriggerPair* p =
          d.index < triggerPairs_.size() && triggerPairs_[d.index].a == d.a && triggerPairs_[d.index].b == d.b
              ? &triggerPairs_[d.index]
              : findTrigger(key(d.a, d.b));
      if (!p || !p->delivered) continue;
    }
    deliverBoth(d.a, d.b, exit ? EventKind::TriggerExit : EventKind::TriggerEnter, !exit, -1, -1, glm::vec3(0.0f));
  }
}

}  // namespace hc
