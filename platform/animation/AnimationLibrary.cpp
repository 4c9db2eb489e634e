/*
 * Loads clip libraries and controllers from JSON on first request and hands out pointers that the
 * library keeps owning. Each name ends up either in a map of loaded data or in a set of failed
 * names, and both are checked before the disk, so repeated requests cost one lookup. Loading a
 * controller also loads the clip library it names, because its states are checked against it. Data
 * added in code goes into the same maps and clears an earlier failure.
 */
#include "platform/animation/AnimationLibrary.h"

#include <fstream>
#include <nlohmann/json.hpp>

#include "platform/content/ContentLoader.h"
#include "platform/core/Engine.h"

namespace hc {

namespace {

// Fills error with a phrase that reads on after the file name, since the callers prefix it. The
// parsed value reaches out only on success.
bool readFile(const std::filesystem::path& file, nlohmann::json& out, std::string& error) {
  std::ifstream in(file);
  if (!in) {
    error = "cannot be read";
    return false;
  }
  try {
    out = nlohmann::json::parse(in);
  } catch (const nlohmann::json::exception& e) {  // a number too big to hold is out_of_range
    error = std::string("does not parse: ") + e.what();
    return false;
  }
  return true;
}

}  // namespace

AnimationLibrary& AnimationLibrary::of(Engine& engine) {
  if (auto* l = engine.service<AnimationLibrary>()) return *l;
  return engine.makeService<AnimationLibrary>(engine);
}

// A root that was set wins over the engine's content folder. An empty path means there is neither,
// which the loaders treat as a failure.
std::filesystem::path AnimationLibrary::root() const {
  if (!root_.empty()) return root_;
  if (auto* loader = dynamic_cast<ContentLoader*>(engine_.content())) return loader->root() / "animations";
  return {};
}

// The whole text is the key, so two different faults under one name are both logged while a repeat
// of either stays silent.
void AnimationLibrary::reportOnce(const std::string& text) {
  if (reported_.insert(text).second) engine_.log().error(text);
}

AnimationLibrary::Library* AnimationLibrary::library(const std::string& name) {
  if (auto it = libraries_.find(name); it != libraries_.end()) return it->second.get();
  if (missingLibraries_.count(name)) return nullptr;
  std::string file = "animations/clips/" + name + ".json";
  // Each failure goes through here, which records the name so that later calls return null without
  // reading the file again.
  auto fail = [&](const std::string& why) -> Library* {
    missingLibraries_.insert(name);
    reportOnce(file + ": " + why);
    return nullptr;
  };
  // Checked before the name becomes part of a path.
  if (!ContentLoader::validName(name)) return fail("\"" + name + "\" is not a clip library name");
  std::filesystem::path r = root();
  if (r.empty()) return fail("no content folder to read it from");
  nlohmann::json j;
  std::string error;
  if (!readFile(r / "clips" / (name + ".json"), j, error)) return fail(error);
  if (!j.is_object() || !j.contains("clips") || !j["clips"].is_object())
    return fail("expected {\"clips\": {NAME: CLIP, ...}}");
  // Built aside and stored only once every clip has parsed: one bad clip rejects the whole
  // library, and no half-filled one is ever cached.
  auto lib = std::make_unique<Library>();
  for (auto it = j["clips"].begin(); it != j["clips"].end(); ++it) {
    auto c = std::make_unique<AnimationClip>();
    if (auto e = parseClip(it.value(), it.key(), *c); !e.empty()) return fail("clip \"" + it.key() + "\": " + e);
    lib->clips.emplace(it.key(), std::move(c));
  }
  return libraries_.emplace(name, std::move(lib)).first->second.get();
}

const AnimationClip* AnimationLibrary::clip(const std::string& libraryName, const std::string& clipName) {
  Library* lib = library(libraryName);
  if (!lib) return nullptr;
  auto it = lib->clips.find(clipName);
  if (it == lib->clips.end()) {
    reportOnce("animations/clips/" + libraryName + ".json: no clip \"" + clipName + "\"");
    return nullptr;
  }
  return it->second.get();
}

const AnimatorController* AnimationLibrary::controller(const std::string& name) {
  if (auto it = controllers_.find(name); it != controllers_.end()) return it->second.get();
  if (missingControllers_.count(name)) return nullptr;
  std::string file = "animations/controllers/" + name + ".json";
  auto fail = [&](const std::string& why) -> const AnimatorController* {
    missingControllers_.insert(name);
    reportOnce(file + ": " + why);
    return nullptr;
  };
  if (!ContentLoader::validName(name)) return fail("\"" + name + "\" is not a controller name");
  std::filesystem::path r = root();
  if (r.empty()) return fail("no content folder to read it from");
  nlohmann::json j;
  std::string error;
  if (!readFile(r / "controllers" / (name + ".json"), j, error)) return fail(error);
  auto c = std::make_unique<AnimatorController>();
  if (auto e = parseController(j, name, *c); !e.empty()) return fail(e);
  // Every state's clip must exist, so that a bad name shows when the controller loads, not mid-game.
  for (const auto& s : c->states)
    if (!clip(c->clips, s.clip))
      return fail("state \"" + s.name + "\": no clip \"" + s.clip + "\" in library \"" + c->clips + "\"");
  return controllers_.emplace(name, std::move(c)).first->second.get();
}

// Creates the library if needed. From then on the map answers for that name, so a file of the same
// name not yet loaded will not be read. Replacing a clip frees the old one, which ends any pointer
// handed out for it.
void AnimationLibrary::addClip(const std::string& libraryName, AnimationClip c) {
  auto& lib = libraries_[libraryName];
  if (!lib) lib = std::make_unique<Library>();
  missingLibraries_.erase(libraryName);
  // Copied first, because the move below takes the name out of c along with the rest.
  std::string n = c.name;
  lib->clips[n] = std::make_unique<AnimationClip>(std::move(c));
}

void AnimationLibrary::addController(AnimatorController c) {
  missingControllers_.erase(c.name);
  std::string n = c.name;
  controllers_[n] = std::make_unique<AnimatorController>(std::move(c));
}

}  // namespace hc
