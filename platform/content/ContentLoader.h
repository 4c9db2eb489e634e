#pragma once
// Scenes and templates from JSON files under the content folder:
//   scenes/NAME.json     {"objects": [OBJECT, ...]}
//   templates/NAME.json  OBJECT
// OBJECT is {"name", "tag", "active", "position", "rotation" (Euler degrees), "scale", "components": [...],
// "children": [OBJECT, ...]}, or a copy of a template: {"template": NAME, "name"?, "tag"?, "active"?,
// "position"?, "rotation"?, "scale"?, "set"?: [{"path": "Child/Path" or "", "component": TYPE,
// FIELD: VALUE, ...}]}. A component is {"type": TYPE, "enabled"?: bool, FIELD: VALUE, ...}.
// References between objects are paths of names from a root object of the same file ("HUD/CashText"); in a
// template the root is the template's own object.
//
// Everything read is checked: an unknown key, component, field, template or scene, a value of the wrong
// type or a path that names nothing gives one error line naming the file, the object path and the field,
// and nothing of that scene or copy is kept: a scene that fails to build leaves the current one running.
// Objects nest at most 64 levels deep, template copies included (real scenes use fewer than 10).
#include <filesystem>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>

#include "platform/core/Engine.h"

namespace hc {

class ContentLoader : public ContentSource {
 public:
  ContentLoader(std::filesystem::path root, Log& log);

  std::unique_ptr<Scene> buildScene(Engine& engine, const std::string& name) override;
  Object* instantiate(Scene& scene, const std::string& templateName, glm::vec3 position, glm::quat rotation) override;
  bool hasScene(const std::string& name) const override;
  bool hasTemplate(const std::string& name) const override;

  std::vector<std::string> sceneNames() const;
  std::vector<std::string> templateNames() const;
  const std::filesystem::path& root() const { return root_; }

  // A name that can stand for a file under the content folder (letters, digits, space, '_', '-').
  static bool validName(const std::string& name);

 private:
  struct Build;
  const nlohmann::json* templateJson(const std::string& name, std::string& error);
  const nlohmann::json* readJson(const std::filesystem::path& file, std::string& error);

  std::filesystem::path root_;
  Log& log_;
  // Parsed files, read again when the file changes on disk (so content can be edited while the game runs).
  struct Cached {
    std::filesystem::file_time_type stamp;
    uintmax_t size;
    nlohmann::json doc;
  };
  std::map<std::filesystem::path, Cached> cache_;
};

}  // namespace hc
