#pragma once
// The run's animation data: clip libraries and state machines read from content/animations/ on first use
// and kept for the whole run (they outlive scene loads), plus any made in code. One per engine.
#include <filesystem>
#include <map>
#include <memory>
#include <set>
#include <string>

#include "platform/animation/AnimationClip.h"

namespace hc {

class Engine;

class AnimationLibrary {
 public:
  explicit AnimationLibrary(Engine& engine) : engine_(engine) {}

  // The engine's library, made on first use.
  static AnimationLibrary& of(Engine& engine);

  // Where the files are; by default the "animations" folder of the engine's content.
  void setRoot(std::filesystem::path root) { root_ = std::move(root); }
  std::filesystem::path root() const;

  // A clip of a library, or null; what was wrong is logged once per name.
  const AnimationClip* clip(const std::string& library, const std::string& clip);
  const AnimatorController* controller(const std::string& name);

  // Data made in code (tests, tools); replaces anything of the same name.
  void addClip(const std::string& library, AnimationClip c);
  void addController(AnimatorController c);

 private:
  struct Library {
    std::map<std::string, std::unique_ptr<AnimationClip>, std::less<>> clips;
  };
  Library* library(const std::string& name);
  void reportOnce(const std::string& text);

  Engine& engine_;
  std::filesystem::path root_;
  std::map<std::string, std::unique_ptr<Library>, std::less<>> libraries_;
  std::set<std::string> missingLibraries_;
  std::map<std::string, std::unique_ptr<AnimatorController>, std::less<>> controllers_;
  std::set<std::string> missingControllers_;
  std::set<std::string> reported_;
};

}  // namespace hc
