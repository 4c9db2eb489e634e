#pragma once
// Shared statics of the game (MissionsManager.targetAchieved, ...). They outlive scene loads for one run of
// the application and start at their defaults in every new engine, so each test starts clean. A class keeps
// its statics in a small struct; engine.statics<S>() gives the run's one instance.
//
//   struct MissionsManagerStatics { float targetAchieved = 0; bool isFailed = false; };
//   engine().statics<MissionsManagerStatics>().targetAchieved += 1;
//
// For the console, each static is described once by name ("MissionsManager.targetAchieved").
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <vector>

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

class StaticsRegistry {
 public:
  template <class S, class F>
  void add(std::string name, F S::*member);
  const StaticDesc* find(std::string_view name) const;
  const std::vector<StaticDesc>& all() const { return items_; }
  static StaticsRegistry& instance();

 private:
  std::vector<StaticDesc> items_;
};

}  // namespace hc
