#pragma once
// A scene: the objects of one loaded scene, the indexes that make look-ups by tag and name cheap, the
// per-hook lists of components, the timed routines and scheduled operations, and the per-scene systems
// (physics world, navigation) that the platform modules attach.
#include <coroutine>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "platform/core/Object.h"
#include "platform/core/Routine.h"

namespace hc {

class Engine;

// A tag or an object's name with its hash worked out once: the key for look-ups that components make every
// frame (a static NameKey beside the component), so that each costs one table probe.
class NameKey {
 public:
  explicit NameKey(std::string text) : text_(std::move(text)), hash_(std::hash<std::string_view>{}(text_)) {}
  const std::string& text() const { return text_; }
  size_t hash() const { return hash_; }
  friend bool operator==(const std::string& a, const NameKey& b) { return a == b.text_; }

 private:
  std::string text_;
  size_t hash_;
};

// A per-scene world of a platform module, stepped by the engine at fixed points of the frame.
class SceneSystem {
 public:
  virtual ~SceneSystem() = default;
  virtual void sceneStarted() {}           // once, when the scene becomes the current one
  virtual void fixedStep(float /*dt*/) {}  // after the components' fixedUpdate, each physics step
  virtual void frame(float /*dt*/) {}      // after the components' update, each frame
  virtual void lateFrame(float /*dt*/) {}  // after lateUpdate
};

class Scene {
 public:
  Scene(Engine& engine, std::string name);
  ~Scene();
  Scene(const Scene&) = delete;
  Scene& operator=(const Scene&) = delete;

  const std::string& name() const { return name_; }
  Engine& engine() const { return engine_; }
  bool live() const { return live_; }
  // True from the start of shutdown(): systems use it to stop delivering callbacks to a dying scene.
  bool shuttingDown() const { return shutDown_; }

  // --- objects
  // A new object. In a live scene it wakes at once unless `wakeNow` is false (the loader builds a tree
  // asleep, fills its fields, then wakes it whole).
  Object& create(std::string name, Object* parent = nullptr, bool wakeNow = true);
  // Destroys the object and its children at the end of the frame (or `delay` seconds of game time later).
  void destroy(Object& o, double delay = 0.0);
  void destroy(Component& c);
  // Frees a tree that never woke (a copy that failed to build), with no hooks.
  void discard(Object& root) { destroyNow(root); }
  size_t objectCount() const { return liveCount_; }
  // Every object in scene order (a slot may be null after a destruction until the next compaction).
  const std::vector<std::unique_ptr<Object>>& objects() const { return objects_; }
  std::vector<Object*> roots() const;

  // --- look-ups of active objects, as components make them every frame
  Object* findWithTag(std::string_view tag) const;
  Object* find(std::string_view name) const;  // by name; "A/B" walks down from a root named A
  Object* findWithTag(const NameKey& tag) const;
  Object* find(const NameKey& name) const;
  std::vector<Object*> findAllWithTag(std::string_view tag) const;
  std::vector<Object*> findAllNamed(std::string_view name) const;
  // Every object, active or not, carrying a component of that type, in scene order.
  std::vector<Object*> findWithComponent(const ComponentType& type) const;
  template <class T>
  T* findComponent() const {
    for (Object* o : findWithComponent(typeOf<T>()))
      if (o->activeInHierarchy()) return o->get<T>();
    return nullptr;
  }

  // --- per-scene systems
  template <class T>
  T* system() const {
    auto it = systems_.find(std::type_index(typeid(T)));
    return it == systems_.end() ? nullptr : static_cast<T*>(it->second.get());
  }
  template <class T>
  T& addSystem(std::unique_ptr<T> s) {
    T& ref = *s;
    systems_[std::type_index(typeid(T))] = std::move(s);
    systemOrder_.push_back(&ref);
    return ref;
  }

  // --- the frame, in the engine's order (Engine::frame calls these)
  void runStarts();
  void runFixedUpdate();
  void runSystemsFixed(float dt);
  void runUpdate();
  void runSystemsFrame(float dt);
  void runLateUpdate();
  void runSystemsLate(float dt);
  void runRoutines(double now);
  void runInvokes(double now);
  void runGui(Overlay& overlay);
  void runDestroys(double now);

  // Makes the scene current: computes the active flags and wakes every active object in scene order.
  void goLive();
  // Wakes a tree built into a live scene (template copies).
  void wake(Object& root);
  // Tears every object down, calling onDisable and onDestroy; routines and operations are dropped.
  void shutdown();

  // --- routines and scheduled operations (through Component)
  void startRoutine(Component& owner, Routine r);
  void stopRoutines(const Component& owner);
  void schedule(Component& owner, const OpDesc& op, double at, double interval);
  void cancelScheduled(const Component& owner, std::string_view op);
  bool isScheduled(const Component& owner, std::string_view op) const;
  size_t routineCount() const { return routines_.size(); }

 private:
  friend class Object;
  friend class Component;
  friend class Transform;
  struct SvHash {
    using is_transparent = void;
    size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
    size_t operator()(const NameKey& k) const { return k.hash(); }
  };
  struct ByOrder {
    bool operator()(const Object* a, const Object* b) const { return a->order() < b->order(); }
  };
  using Index = std::unordered_map<std::string, std::set<Object*, ByOrder>, SvHash, std::equal_to<>>;
  struct RoutineEntry {
    Routine::handle_type h;
    const Component* owner;
    Handle<Component> ownerHandle;
    double wakeAt;
    bool cancelled = false;
  };
  struct Scheduled {
    Handle<Component> owner;
    const Component* ownerPtr;
    const OpDesc* op;
    double at;
    double interval;  // <= 0: once
    bool cancelled = false;
  };
  struct PendingDestroy {
    ObjectHandle object;
    Handle<Component> component;
    double at;
  };

  // activation and the indexes
  void refreshActive(Object& o, bool callHooks);
  void indexAdd(Object& o);
  void indexRemove(Object& o);
  void retag(Object& o, std::string_view oldTag);
  void rename(Object& o, std::string_view oldName);
  void wakeComponent(Component& c);
  void enableComponent(Component& c);
  void disableComponent(Component& c);
  void listAdd(Component& c);
  void listRemove(Component& c);
  void attach(Object& o, std::unique_ptr<Component> c, const ComponentType& type);
  void destroyNow(Object& o);
  void destroyComponentNow(Component& c);
  void freeTree(Object& o);
  void compactObjects();

  Engine& engine_;
  std::string name_;
  bool live_ = false;
  bool shutDown_ = false;
  std::vector<std::unique_ptr<Object>> objects_;
  size_t liveCount_ = 0;
  size_t nullSlots_ = 0;
  uint64_t nextOrder_ = 1;
  Index byTag_, byName_;

  static constexpr int kUpdate = 0, kLate = 1, kFixed = 2, kGui = 3;
  std::vector<Component*> lists_[4];
  bool listDirty_[4] = {};
  std::vector<Handle<Component>> startQueue_;

  std::vector<RoutineEntry> routines_;
  Routine::handle_type running_{};
  const Component* runningOwner_ = nullptr;
  bool runningCancelled_ = false;
  std::vector<Scheduled> scheduled_;
  std::vector<PendingDestroy> destroys_;

  std::unordered_map<std::type_index, std::unique_ptr<SceneSystem>> systems_;
  std::vector<SceneSystem*> systemOrder_;
};

}  // namespace hc
