#pragma once
// Shared statics of the game (MissionsManager.targetAchieved, ...). They outlive scene loads for one run of
// the application and start at their defaults in every new engine, so each test starts clean. A class keeps
// its statics in a small struct; engine.statics<S>() gives the run's one instance. The struct describes its
// fields once, as components do, and its owner's module registers it under the class's name; the console's
// `static Class.field` and anything else that reads statics by name use that description.
//
//   struct MissionsManagerStatics {
//     float targetAchieved = 0;
//     bool isFailed = false;
//     static void describe(StaticsBuilder<MissionsManagerStatics>& s) {
//       s.field("targetAchieved", &MissionsManagerStatics::targetAchieved).field("isFailed", ...);
//     }
//   };
//   StaticsRegistry::instance().add<MissionsManagerStatics>("MissionsManager");   // in the owner's module
//   engine().statics<MissionsManagerStatics>().targetAchieved += 1;
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "platform/core/Registry.h"
// After the registry, which declares FieldCodec.
#include "platform/core/FieldCodecs.h"

namespace hc {

class Engine;

class StaticsStore {
 public:
  template <class S>
  S& get() {
    auto key = std::type_index(typeid(S));
    auto it = items_.find(key);
    if (it == items_.end()) it = items_.emplace(key, std::shared_ptr<void>(std::make_shared<S>())).first;
    return *static_cast<S*>(it->second.get());
  }

 private:
  std::unordered_map<std::type_index, std::shared_ptr<void>> items_;
};

struct StaticDesc {
  std::string name;  // "Class.field"
  std::function<std::string(Engine&, RefResolver&)> get;
  std::function<std::string(Engine&, std::string_view, RefResolver&)> set;  // empty text on success
};

template <class S>
class StaticsBuilder;

class StaticsRegistry {
 public:
  // Every field that S::describe names, as "className.field". Registering again is harmless.
  template <class S>
  void add(std::string_view className);
  // One static by its full name ("Class.field").
  template <class S, class F>
  void add(std::string name, F S::*member);
  const StaticDesc* find(std::string_view name) const;
  const std::vector<StaticDesc>& all() const { return items_; }
  static StaticsRegistry& instance();

 private:
  std::vector<StaticDesc> items_;
};

template <class S>
class StaticsBuilder {
 public:
  StaticsBuilder(StaticsRegistry& registry, std::string_view className) : registry_(registry), class_(className) {}
  template <class F>
  StaticsBuilder& field(std::string_view name, F S::*member) {
    registry_.add(class_ + "." + std::string(name), member);
    return *this;
  }

 private:
  StaticsRegistry& registry_;
  std::string class_;
};

template <class S>
void StaticsRegistry::add(std::string_view className) {
  StaticsBuilder<S> b(*this, className);
  S::describe(b);
}

}  // namespace hc
