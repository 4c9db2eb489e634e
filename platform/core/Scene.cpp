/*
 * Carries a scene's objects and components through waking, per-frame hooks, routines, scheduled
 * operations and destruction. Activation is the hub: refreshActive() works out whether an object
 * is active in its hierarchy, keeps the tag and name indexes in step, and wakes, enables or
 * disables its components, which enter or leave the hook lists. Nothing wakes until goLive();
 * before that, objects are merely stored. Hooks may change the scene while it is being walked, so
 * the loops go by index, removals leave nulls or cancelled marks, and the sweeping comes later.
 * destroy() just queues, and runDestroys() does the freeing.
 */
#include "platform/core/Scene.h"

#include <algorithm>

#include "platform/core/Engine.h"

namespace hc {

namespace {
// Slack for rounding in summed frame times: ten steps of 0.1 add up to 0.9999999999999999, and a
// wait due at 1.0 must still end on that step.
constexpr double kTimeEps = 1e-6;
}

Scene::Scene(Engine& engine, std::string name) : engine_(engine), name_(std::move(name)) {
  engine_.attachSystems(*this);
}

Scene::~Scene() {
  // The hooks run by shutdown() may still use the systems, so these are let go afterwards.
  if (!shutDown_) shutdown();
  systemOrder_.clear();
  systems_.clear();
}

// ---------------------------------------------------------------- objects

Object& Scene::create(std::string name, Object* parent, bool wakeNow) {
  auto o = std::make_unique<Object>(*this, std::move(name));
  Object& ref = *o;
  ref.order_ = nextOrder_++;
  // slot_ is the object's index in objects_. freeTree() empties that place by it, and
  // compactObjects() renumbers it whenever places move.
  ref.slot_ = objects_.size();
  ref.handle_ = ObjectHandle(&engine_.live(), engine_.live().add(&ref));
  objects_.push_back(std::move(o));
  ++liveCount_;
  if (parent) {
    ref.transform_.parent_ = parent->handle();
    parent->transform_.children_.push_back(ref.handle());
  }
  // An object under a sleeping parent stays asleep too, until goLive() or wake() reaches it. With
  // wakeNow false the caller can build a whole tree first and then call wake() on its root.
  if (live_ && wakeNow && (!parent || parent->live_)) {
    ref.live_ = true;
    refreshActive(ref, true);
  }
  return ref;
}

std::vector<Object*> Scene::roots() const {
  std::vector<Object*> out;
  for (const auto& o : objects_)
    if (o && !o->destroying_ && !o->transform_.parent()) out.push_back(o.get());
  return out;
}

void Scene::attach(Object& o, std::unique_ptr<Component> c, const ComponentType& type) {
  Component& ref = *c;
  ref.object_ = &o;
  ref.type_ = &type;
  ref.handle_ = Handle<Component>(&engine_.live(), engine_.live().add(&ref));
  o.components_.push_back(std::move(c));
  // On a sleeping or inactive object the component is just stored; refreshActive() wakes it later.
  if (o.live_ && o.activeInHierarchy_) {
    wakeComponent(ref);
    // awake() may have disabled the component or switched its object off, so both are checked
    // afresh.
    if (ref.enabled_ && o.activeInHierarchy_) enableComponent(ref);
  }
}

// ---------------------------------------------------------------- activation

void Scene::refreshActive(Object& o, bool hooks) {
  Object* p = o.transform_.parent();
  bool want = o.activeSelf_ && (!p || p->activeInHierarchy_) && !o.destroying_;
  // Stops the recursion where nothing changes: when a parent is switched off, a child that was
  // already off by its own flag is left alone with its whole subtree.
  if (want == o.activeInHierarchy_) return;
  o.activeInHierarchy_ = want;
  // The indexes hold active objects only, which is why the tag and name searches don't see
  // inactive ones. Updating them before the hooks lets an awake() find its own object.
  if (want)
    indexAdd(o);
  else
    indexRemove(o);
  if (hooks && o.live_) {
    // By index, with the size read afresh, because a hook may attach components and so move the
    // array.
    for (size_t i = 0; i < o.components_.size(); ++i) {
      Component& c = *o.components_[i];
      if (c.destroyed_) continue;
      if (want) {
        wakeComponent(c);
        if (!o.activeInHierarchy_) break;  // its awake() switched the object off again
        if (c.enabled_) enableComponent(c);
      } else {
        // Deactivation drops the component's routines but leaves its scheduled operations alone;
        // those go on until cancelled or until the component is destroyed.
        disableComponent(c);
        stopRoutines(c);
      }
    }
  }
  // Children follow; a hook above may have flipped this object again, so read the flag afresh.
  for (size_t i = 0; i < o.transform_.children_.size(); ++i)
    if (Object* ch = o.transform_.children_[i].get()) refreshActive(*ch, hooks);
}

void Scene::wakeComponent(Component& c) {
  if (c.awoken_ || c.destroyed_) return;
  // Set before the call, so that an awake() which toggles its own object isn't entered a second
  // time.
  c.awoken_ = true;
  c.awake();
}

void Scene::enableComponent(Component& c) {
  if (c.live_ || c.destroyed_ || !c.enabled_ || !c.object_->activeInHierarchy_ || !c.object_->live_) return;
  c.live_ = true;
  listAdd(c);
  c.onEnable();
  // start() is left to runStarts(), so it comes after the awake() and onEnable() of this
  // component. The queued flag stays set if the component is disabled and enabled again meanwhile,
  // which keeps it from being queued twice.
  if (!c.started_ && !c.startQueued_) {
    c.startQueued_ = true;
    startQueue_.push_back(c.handle_);
  }
}

void Scene::disableComponent(Component& c) {
  if (!c.live_) return;
  // Cleared first, so that an onDisable() which leads back here finds nothing more to do.
  c.live_ = false;
  listRemove(c);
  c.onDisable();
}

void Scene::listAdd(Component& c) {
  // The list number k is also the bit number in Hook: the first four hooks have lists, the trigger
  // and collision hooks don't.
  for (int k = 0; k < 4; ++k) {
    if (!(c.type_->hooks & (1u << k))) continue;
    c.listSlot_[k] = static_cast<int>(lists_[k].size());
    lists_[k].push_back(&c);
  }
}

void Scene::listRemove(Component& c) {
  for (int k = 0; k < 4; ++k) {
    int slot = c.listSlot_[k];
    if (slot < 0) continue;
    // Nulled rather than erased, since a pass may be walking this list: erasing would shift the
    // next component into a place already visited, and it would miss its turn. The dirty flag has
    // the next pass close the gaps.
    lists_[k][static_cast<size_t>(slot)] = nullptr;
    c.listSlot_[k] = -1;
    listDirty_[k] = true;
  }
}

void Scene::goLive() {
  // All objects are marked live before the first hook runs, so an awake() that switches on another
  // object also wakes that one's components. roots() returns a copy, which lets hooks create
  // objects during the walk.
  live_ = true;
  for (const auto& o : objects_)
    if (o) o->live_ = true;
  for (Object* r : roots()) refreshActive(*r, true);
  for (SceneSystem* s : systemOrder_) s->sceneStarted();
}

void Scene::wake(Object& root) {
  // Before goLive() there is nothing to do, as that call marks and wakes the whole scene.
  if (!live_) return;
  std::vector<Object*> stack{&root};
  while (!stack.empty()) {
    Object* o = stack.back();
    stack.pop_back();
    o->live_ = true;
    for (const auto& ch : o->transform_.children_)
      if (Object* c = ch.get()) stack.push_back(c);
  }
  refreshActive(root, true);
}

// ---------------------------------------------------------------- indexes

void Scene::indexAdd(Object& o) {
  auto add = [&](Index& idx, const std::string& key) {
    auto it = idx.find(key);
    if (it == idx.end()) it = idx.emplace(key, std::set<Object*, ByOrder>{}).first;
    it->second.insert(&o);
  };
  add(byTag_, o.tag_);
  add(byName_, o.name_);
}

void Scene::indexRemove(Object& o) {
  // The key stays behind with an empty set when its last object goes, so a search that takes the
  // first entry must test for an empty set as well as a missing key.
  if (auto it = byTag_.find(o.tag_); it != byTag_.end()) it->second.erase(&o);
  if (auto it = byName_.find(o.name_); it != byName_.end()) it->second.erase(&o);
}

void Scene::retag(Object& o, std::string_view oldTag) {
  // An inactive object isn't indexed; it is entered under its new tag when next activated. The old
  // tag has to be passed in because tag_ already holds the new one.
  if (!o.activeInHierarchy_) return;
  if (auto it = byTag_.find(oldTag); it != byTag_.end()) it->second.erase(&o);
  auto it = byTag_.find(o.tag_);
  if (it == byTag_.end()) it = byTag_.emplace(o.tag_, std::set<Object*, ByOrder>{}).first;
  it->second.insert(&o);
}

void Scene::rename(Object& o, std::string_view oldName) {
  if (!o.activeInHierarchy_) return;
  if (auto it = byName_.find(oldName); it != byName_.end()) it->second.erase(&o);
  auto it = byName_.find(o.name_);
  if (it == byName_.end()) it = byName_.emplace(o.name_, std::set<Object*, ByOrder>{}).first;
  it->second.insert(&o);
}

Object* Scene::findWithTag(std::string_view tag) const {
  auto it = byTag_.find(tag);
  if (it == byTag_.end() || it->second.empty()) return nullptr;
  return *it->second.begin();
}

Object* Scene::findWithTag(const NameKey& tag) const {
  auto it = byTag_.find(tag);
  if (it == byTag_.end() || it->second.empty()) return nullptr;
  return *it->second.begin();
}

Object* Scene::find(const NameKey& name) const {
  if (name.text().find('/') != std::string::npos) return find(std::string_view(name.text()));
  auto it = byName_.find(name);
  if (it == byName_.end() || it->second.empty()) return nullptr;
  return *it->second.begin();
}

Object* Scene::find(std::string_view name) const {
  size_t slash = name.find('/');
  if (slash == std::string_view::npos) {
    auto it = byName_.find(name);
    if (it == byName_.end() || it->second.empty()) return nullptr;
    return *it->second.begin();
  }
  // For "Canvas/Panel/Title", "Canvas" picks the active objects of that name and "Panel/Title" is
  // looked up below each one that is a root. Several roots may share a name, so a miss under one
  // goes on to the next.
  auto it = byName_.find(name.substr(0, slash));
  if (it == byName_.end()) return nullptr;
  for (Object* r : it->second) {
    if (r->transform_.parent()) continue;
    Object* o = r->transform_.find(name.substr(slash + 1));
    if (o && o->activeInHierarchy_) return o;
  }
  return nullptr;
}

std::vector<Object*> Scene::findAllWithTag(std::string_view tag) const {
  auto it = byTag_.find(tag);
  if (it == byTag_.end()) return {};
  return {it->second.begin(), it->second.end()};
}

std::vector<Object*> Scene::findAllNamed(std::string_view name) const {
  auto it = byName_.find(name);
  if (it == byName_.end()) return {};
  return {it->second.begin(), it->second.end()};
}

// Scans every object in the scene and, unlike the tag and name searches, returns inactive ones
// too.
std::vector<Object*> Scene::findWithComponent(const ComponentType& type) const {
  std::vector<Object*> out;
  for (const auto& o : objects_)
    if (o && !o->destroying_ && o->get(type)) out.push_back(o.get());
  return out;
}

// ---------------------------------------------------------------- the frame

void Scene::runStarts() {
  // The size is read each turn, so a component enabled by another's start() gets its own start()
  // in this same pass.
  for (size_t i = 0; i < startQueue_.size(); ++i) {
    Component* c = startQueue_[i].get();
    if (!c || c->started_) continue;
    c->startQueued_ = false;
    if (!c->isActiveAndEnabled()) continue;  // queued again when it is next enabled
    c->started_ = true;
    c->start();
  }
  startQueue_.clear();
}

// One pass over a hook list. Gaps are closed before the walk and slots renumbered: A, null, C
// becomes A, C, with C's slot going from 2 to 1. The count is then fixed, so a component enabled
// during the pass waits for the next one, while one disabled ahead of its turn shows as null and
// is skipped. Components whose start() hasn't run are passed over.
#define HC_RUN_LIST(k, call)                                                                \
  do {                                                                                      \
    auto& list = lists_[k];                                                                 \
    if (listDirty_[k]) {                                                                    \
      std::erase(list, nullptr);                                                            \
      for (size_t i = 0; i < list.size(); ++i) list[i]->listSlot_[k] = static_cast<int>(i); \
      listDirty_[k] = false;                                                                \
    }                                                                                       \
    size_t n = list.size();                                                                 \
    for (size_t i = 0; i < n; ++i) {                                                        \
      Component* c = list[i];                                                               \
      if (c && c->started_) c->call;                                                        \
    }                                                                                       \
  } while (0)

void Scene::runFixedUpdate() { HC_RUN_LIST(kFixed, fixedUpdate()); }
void Scene::runUpdate() { HC_RUN_LIST(kUpdate, update()); }
void Scene::runLateUpdate() { HC_RUN_LIST(kLate, lateUpdate()); }
void Scene::runGui(Overlay& overlay) { HC_RUN_LIST(kGui, onGui(overlay)); }
#undef HC_RUN_LIST

void Scene::runSystemsFixed(float dt) {
  for (SceneSystem* s : systemOrder_) s->fixedStep(dt);
}
void Scene::runSystemsFrame(float dt) {
  for (SceneSystem* s : systemOrder_) s->frame(dt);
}
void Scene::runSystemsLate(float dt) {
  for (SceneSystem* s : systemOrder_) s->lateFrame(dt);
}

// ---------------------------------------------------------------- routines

void Scene::startRoutine(Component& owner, Routine r) {
  // From here the coroutine frame belongs to the scene: each path below must either destroy it or
  // put it on routines_.
  Routine::handle_type h = r.release();
  if (!h) return;
  if (!owner.object_->activeInHierarchy_) {
    engine_.log().error("Coroutine couldn't be started because the game object '" + owner.object_->name() +
                        "' is inactive!");
    h.destroy();
    return;
  }
  RoutineEntry e{h, &owner, owner.handle_, 0.0};
  double now = engine_.time();
  // A routine's first stretch may start another routine, so the outer one's state is saved here
  // and put back after the resume.
  Routine::handle_type outer = running_;
  const Component* outerOwner = runningOwner_;
  bool outerCancelled = runningCancelled_;
  running_ = h;
  runningOwner_ = &owner;
  runningCancelled_ = false;
  h.resume();
  bool cancelled = runningCancelled_;
  running_ = outer;
  runningOwner_ = outerOwner;
  runningCancelled_ = outerCancelled;
  // A frame can't be destroyed while it is executing, so a stop requested during the first stretch
  // is only noted and carried out here.
  if (h.done() || cancelled) {
    h.destroy();
    return;
  }
  e.wakeAt = now + h.promise().delay;
  routines_.push_back(e);
}

void Scene::stopRoutines(const Component& owner) {
  for (auto& e : routines_) {
    // Skipping cancelled entries matters: their frames may already be destroyed, and they stay on
    // the list until runRoutines() sweeps it.
    if (e.cancelled || e.owner != &owner) continue;
    e.cancelled = true;
    if (e.h == running_)
      runningCancelled_ = true;  // destroyed once it suspends
    else
      e.h.destroy();
  }
  // A routine of this owner still running its first stretch is not on the list yet.
  if (running_ && runningOwner_ == &owner) runningCancelled_ = true;
}

void Scene::runRoutines(double now) {
  // Fixed before the loop, so a routine started by another one during this pass isn't resumed
  // again until the next.
  size_t n = routines_.size();
  for (size_t i = 0; i < n; ++i) {
    if (routines_[i].cancelled || routines_[i].wakeAt > now + kTimeEps) continue;
    if (!routines_[i].ownerHandle) {
      routines_[i].cancelled = true;
      routines_[i].h.destroy();
      continue;
    }
    Routine::handle_type h = routines_[i].h;
    running_ = h;
    runningOwner_ = routines_[i].owner;
    runningCancelled_ = false;
    h.resume();
    running_ = {};
    runningOwner_ = nullptr;
    // routines_ may have grown during the resume: index again.
    if (h.done() || runningCancelled_) {
      routines_[i].cancelled = true;
      h.destroy();
    } else {
      // Counted from this pass, not from the time the wait was due: a wait due at 1.0 and resumed
      // at 1.02 that then asks for 1 second ends at 2.02.
      routines_[i].wakeAt = now + h.promise().delay;
    }
    runningCancelled_ = false;
  }
  std::erase_if(routines_, [](const RoutineEntry& e) { return e.cancelled; });
}

// ---------------------------------------------------------------- scheduled operations

void Scene::schedule(Component& owner, const OpDesc& op, double at, double interval) {
  // The handle tells whether the owner still exists; the raw pointer serves only for comparing
  // owners. The operation is held by address, so its type description must outlive the entry.
  scheduled_.push_back({owner.handle_, &owner, &op, at, interval});
}

void Scene::cancelScheduled(const Component& owner, std::string_view op) {
  // An empty name matches every operation of the owner. Entries are only marked, because
  // runInvokes() may be in the middle of the array.
  for (auto& s : scheduled_)
    if (s.ownerPtr == &owner && (op.empty() || s.op->name == op)) s.cancelled = true;
}

bool Scene::isScheduled(const Component& owner, std::string_view op) const {
  for (const auto& s : scheduled_)
    if (!s.cancelled && s.ownerPtr == &owner && (op.empty() || s.op->name == op)) return true;
  return false;
}

void Scene::runInvokes(double now) {
  size_t n = scheduled_.size();
  for (size_t i = 0; i < n; ++i) {
    if (scheduled_[i].cancelled || scheduled_[i].at > now + kTimeEps) continue;
    Component* c = scheduled_[i].owner.get();
    if (!c || c->destroyed_) {
      scheduled_[i].cancelled = true;
      continue;
    }
    const OpDesc* op = scheduled_[i].op;
    // Settled before the call, so the operation can cancel or schedule itself again. Repeats step
    // from the due time and don't drift: due at 1.0 with interval 0.5 and run at 1.02, the next is
    // due at 1.5. After a long frame there is still one call per pass, and later passes catch up.
    if (scheduled_[i].interval > 0)
      scheduled_[i].at += scheduled_[i].interval;
    else
      scheduled_[i].cancelled = true;
    // No entry is touched after this call, which may grow scheduled_ and move it.
    op->call(*c, {});
  }
  std::erase_if(scheduled_, [](const Scheduled& s) { return s.cancelled; });
}

// ---------------------------------------------------------------- destruction

void Scene::destroy(Object& o, double delay) {
  if (o.destroying_) return;
  // The object stays in full use until runDestroys() reaches this time; destroying_ isn't set yet,
  // so a second request is queued as well.
  destroys_.push_back({o.handle(), {}, engine_.time() + delay});
}

void Scene::destroy(Component& c) {
  if (c.destroyed_) return;
  destroys_.push_back({{}, c.handle_, engine_.time()});
}

void Scene::runDestroys(double now) {
  bool any = false;
  // The size is read each turn, so a destroy queued by an onDestroy() hook and already due is
  // carried out in this pass. The handles are copied out because such a hook can move the array.
  for (size_t i = 0; i < destroys_.size(); ++i) {
    if (destroys_[i].at > now + kTimeEps) continue;
    ObjectHandle oh = destroys_[i].object;
    Handle<Component> ch = destroys_[i].component;
    destroys_[i].at = -1;  // done
    if (Object* o = oh.get())
      destroyNow(*o);
    else if (Component* c = ch.get())
      destroyComponentNow(*c);
    any = true;
  }
  if (any) std::erase_if(destroys_, [](const PendingDestroy& d) { return d.at < 0; });
  compactObjects();
}

void Scene::destroyComponentNow(Component& c) {
  if (c.destroyed_) return;
  disableComponent(c);
  // onDestroy() pairs with awake(): a component that never woke gets neither.
  if (c.awoken_) c.onDestroy();
  stopRoutines(c);
  cancelScheduled(c, {});
  c.destroyed_ = true;
  Object& o = *c.object_;
  engine_.live().remove(c.handle_.id());
  auto it = std::find_if(o.components_.begin(), o.components_.end(), [&](const auto& p) { return p.get() == &c; });
  // Erasing frees the component, so c must not be used beyond this point.
  if (it != o.components_.end()) o.components_.erase(it);
}

void Scene::destroyNow(Object& root) {
  if (root.destroying_) return;
  std::vector<Object*> tree;
  std::vector<Object*> stack{&root};
  while (!stack.empty()) {
    Object* o = stack.back();
    stack.pop_back();
    if (o->destroying_) continue;
    tree.push_back(o);
    for (const auto& ch : o->transform_.children_)
      if (Object* c = ch.get()) stack.push_back(c);
  }
  // Hooks first, on the whole tree, while every object still exists.
  for (Object* o : tree)
    for (size_t i = 0; i < o->components_.size(); ++i) disableComponent(*o->components_[i]);
  for (Object* o : tree)
    for (size_t i = 0; i < o->components_.size(); ++i) {
      Component& c = *o->components_[i];
      if (c.awoken_ && !c.destroyed_) c.onDestroy();
      stopRoutines(c);
      cancelScheduled(c, {});
    }
  for (Object* o : tree) {
    o->destroying_ = true;
    if (o->activeInHierarchy_) {
      indexRemove(*o);
      o->activeInHierarchy_ = false;
    }
  }
  // Only the root is unhooked from its parent; the links inside the tree go with the objects.
  if (Object* p = root.transform_.parent()) std::erase(p->transform_.children_, root.handle());
  for (Object* o : tree) freeTree(*o);
}

// Frees this one object, not its children; destroyNow() calls it for each object it gathered. The
// place in objects_ is left null so that the other objects' slots stay right.
void Scene::freeTree(Object& o) {
  for (auto& c : o.components_) {
    c->destroyed_ = true;
    engine_.live().remove(c->handle_.id());
  }
  engine_.live().remove(o.handle_.id());
  size_t slot = o.slot_;
  --liveCount_;
  ++nullSlots_;
  objects_[slot].reset();
}

void Scene::compactObjects() {
  // Compacts once at least 64 places are empty and they make up at least half: 64 empty of 128 is
  // enough, 64 of 129 isn't.
  if (nullSlots_ < 64 || nullSlots_ * 2 < objects_.size()) return;
  std::erase(objects_, nullptr);
  for (size_t i = 0; i < objects_.size(); ++i) objects_[i]->slot_ = i;
  nullSlots_ = 0;
}

void Scene::shutdown() {
  if (shutDown_) return;
  // Set before the hooks, so the destructor or a nested call doesn't run them again.
  shutDown_ = true;
  for (const auto& o : objects_)
    if (o)
      for (auto& c : o->components_) disableComponent(*c);
  for (const auto& o : objects_)
    if (o)
      for (auto& c : o->components_)
        if (c->awoken_ && !c->destroyed_) c->onDestroy();
  // Done while the objects still exist, since destroying a frame runs the destructors of the
  // routine's locals. Cancelled entries are skipped because their frames are dealt with elsewhere.
  for (auto& e : routines_)
    if (!e.cancelled) e.h.destroy();
  routines_.clear();
  scheduled_.clear();
  destroys_.clear();
  startQueue_.clear();
  for (auto& l : lists_) l.clear();
  // Every handle is taken out of the engine's live table before objects_ is cleared, so the table
  // holds no entry for an object that is already gone.
  for (const auto& o : objects_)
    if (o) {
      for (auto& c : o->components_) {
        c->destroyed_ = true;
        engine_.live().remove(c->handle_.id());
      }
      engine_.live().remove(o->handle_.id());
    }
  byTag_.clear();
  byName_.clear();
  objects_.clear();
  liveCount_ = 0;
  live_ = false;
}

}  // namespace hc
