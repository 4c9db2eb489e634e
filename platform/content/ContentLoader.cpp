/*
 * Reads scenes and templates from JSON files and builds their objects. buildScene() and
 * instantiate() get a parsed document from readJson(), which caches it, and walk it with a Build:
 * object() creates objects and components, goes to templateCopy() where an entry copies a
 * template, and component field values join a waiting list. applyFields() runs once after the
 * whole walk, so a field can refer to an object that comes later. Errors found during the build
 * throw BuildError, which the two entry points catch, log and turn into null.
 */
#include "platform/content/ContentLoader.h"

#include <fstream>
#include <glm/gtx/euler_angles.hpp>
#include <sstream>

#include "platform/core/Registry.h"
#include "platform/core/Scene.h"

namespace hc {

using nlohmann::json;
namespace fs = std::filesystem;

namespace {

constexpr int kMaxLevels = 64;

// Thrown by Build::fail. It does not derive from std::exception, so a handler for that type would
// miss it.
struct BuildError {
  std::string text;
};

// Paths of one file's objects to the objects built from them.
class FileResolver : public RefResolver {
 public:
  std::map<std::string, Object*> byPath;
  Object* resolve(std::string_view ref, std::string& error) override {
    auto it = byPath.find(std::string(ref));
    if (it != byPath.end()) return it->second;
    error = "no object \"" + std::string(ref) + "\" in this file";
    return nullptr;
  }
};

// One field value waiting for applyFields(). `value` points into a document in the loader's cache
// and `resolver` at one held in Build::resolvers, so both must still be in place when the list is
// applied.
struct PendingField {
  Component* component;
  const FieldDesc* field;
  const json* value;
  std::string where;  // "file: object path: component T: field f"
  FileResolver* resolver;
};

// Takes degrees about x, y and z and combines them as Ry * Rx * Rz: the z turn acts first, then x,
// then y. Another order would change objects with more than one nonzero angle.
glm::quat eulerToQuat(glm::vec3 deg) {
  glm::vec3 r = glm::radians(deg);
  return glm::quat_cast(glm::eulerAngleYXZ(r.y, r.x, r.z));
}

bool readVec3(const json& j, glm::vec3& out) {
  if (!j.is_array() || j.size() != 3) return false;
  for (int i = 0; i < 3; ++i) {
    if (!j[i].is_number() || !codec::jsonFloat(j[i], out[i])) return false;
  }
  return true;
}

}  // namespace

struct ContentLoader::Build {
  Build(ContentLoader& l, Scene& s) : loader(l), scene(s) {}
  ContentLoader& loader;
  Scene& scene;
  // Held by pointer so that a resolver keeps its address while the vector grows; the waiting
  // fields refer to it by that address.
  std::vector<std::unique_ptr<FileResolver>> resolvers;
  std::vector<PendingField> fields;
  std::vector<Object*> roots;  // objects made with no parent, to be discarded when the copy fails
  int depth = 0;
  int levels = 0;  // objects nested in the one being built, templates included

  [[noreturn]] void fail(const std::string& text) { throw BuildError{text}; }

  // Builds one object (and its children) of the file `file` under `parent`; `prefix` is its parent's path.
  Object& object(const json& j, const std::string& file, Object* parent, const std::string& prefix, FileResolver& res) {
    if (!j.is_object())
      fail(file + ": " + (prefix.empty() ? "<root>" : prefix) + ": expected an object, got " + codec::jsonKind(j));
    // Far deeper than any real scene; past it, the file is wrong (and the build would run out of stack).
    if (levels >= kMaxLevels)
      fail(file + ": " + (prefix.empty() ? "<root>" : prefix) + ": objects nested deeper than " +
           std::to_string(kMaxLevels) + " levels");
    // Counts the level down again on every way out, the throwing ones and the template return
    // included.
    struct Level {
      int& n;
      explicit Level(int& l) : n(++l) {}
      ~Level() { --n; }
    } level(levels);
    // A template entry uses two levels, one for the entry itself and one for the template's root,
    // which templateCopy() builds by calling object() again.
    if (j.contains("template")) return templateCopy(j, file, parent, prefix, res);

    std::string name = "Object";
    if (auto it = j.find("name"); it != j.end()) {
      if (!it->is_string()) fail(file + ": " + prefix + ": name: expected a text");
      name = it->get<std::string>();
    }
    std::string path = prefix.empty() ? name : prefix + "/" + name;
    auto at = [&](const std::string& what) { return file + ": " + path + ": " + what; };

    Object& o = scene.create(name, parent, false);
    if (!parent) roots.push_back(&o);
    // On a repeated path the first object keeps it; a later one is still built, but a reference by
    // that path leads to the first.
    res.byPath.try_emplace(path, &o);
    for (const auto& [key, v] : j.items()) {
      if (key == "name") continue;
      if (key == "tag") {
        if (!v.is_string()) fail(at("tag: expected a text"));
        o.setTag(v.get<std::string>());
      } else if (key == "active") {
        if (!v.is_boolean()) fail(at("active: expected a bool"));
        o.setActive(v.get<bool>());
      } else if (key == "position" || key == "rotation" || key == "scale") {
        glm::vec3 x;
        if (!readVec3(v, x)) fail(at(key + ": expected 3 numbers"));
        if (key == "position")
          o.transform().setLocalPosition(x);
        else if (key == "rotation")
          o.transform().setLocalRotation(eulerToQuat(x));
        else
          o.transform().setLocalScale(x);
      } else if (key == "components") {
        if (!v.is_array()) fail(at("components: expected a list"));
        for (const json& c : v) component(c, o, at(""), res);
      } else if (key == "children") {
        // Only checked here. The children are built after the loop, when this object's own
        // settings and components are in place, whatever order the keys come in.
        if (!v.is_array()) fail(at("children: expected a list"));
      } else {
        fail(at("unknown key \"" + key + "\""));
      }
    }
    if (auto it = j.find("children"); it != j.end())
      for (const json& c : *it) object(c, file, &o, path, res);
    return o;
  }

  void component(const json& c, Object& o, const std::string& at, FileResolver& res) {
    if (!c.is_object()) fail(at + "a component must be an object");
    auto t = c.find("type");
    if (t == c.end() || !t->is_string()) fail(at + "a component needs a \"type\"");
    std::string typeName = t->get<std::string>();
    const ComponentType* type = ComponentRegistry::instance().find(typeName);
    if (!type) fail(at + "unknown component \"" + typeName + "\"");
    if (!type->create) fail(at + "component \"" + typeName + "\" cannot be placed on its own");
    if (!type->allowMultiple && o.get(*type)) fail(at + "a second " + typeName + " on one object");
    Component* comp = o.add(*type);
    std::string where = at + "component " + typeName + ": ";
    for (const auto& [key, v] : c.items()) {
      if (key == "type") continue;
      if (key == "enabled") {
        if (!v.is_boolean()) fail(where + "enabled: expected a bool");
        comp->setEnabled(v.get<bool>());
        continue;
      }
      const FieldDesc* f = type->field(key);
      if (!f) fail(where + "unknown field \"" + key + "\"");
      // The field's name is checked now but its value waits, because it may name an object that is
      // not built yet.
      fields.push_back({comp, f, &v, where + "field " + key, &res});
    }
  }

  // Builds the template under `parent`, then lays this entry's own keys over the copy's root. Keys
  // left out keep the template's values. The "set" values join the waiting list after the
  // template's own fields, so they are applied later and win.
  Object& templateCopy(const json& j, const std::string& file, Object* parent, const std::string& prefix,
                       FileResolver& outer) {
    const json& tn = j["template"];
    std::string where = file + ": " + (prefix.empty() ? "" : prefix + "/") + "<template>";
    if (!tn.is_string()) fail(where + ": template: expected a text");
    std::string name = tn.get<std::string>();
    if (++depth > 16) fail(where + ": templates nested too deep (a template that copies itself?)");
    std::string err;
    const json* tj = loader.templateJson(name, err);
    if (!tj) fail(where + ": " + err);
    std::string tfile = "templates/" + name + ".json";
    // Each copy gets its own resolver, so references inside the template lead to this copy's
    // objects even when a file copies the same template twice.
    auto own = std::make_unique<FileResolver>();
    FileResolver& res = *own;
    resolvers.push_back(std::move(own));
    Object& root = object(*tj, tfile, parent, "", res);
    --depth;

    std::string path = prefix.empty() ? root.name() : prefix + "/" + root.name();
    for (const auto& [key, v] : j.items()) {
      auto at = [&](const std::string& what) { return file + ": " + path + ": " + what; };
      if (key == "template") continue;
      glm::vec3 x;
      if (key == "name") {
        if (!v.is_string()) fail(at("name: expected a text"));
        root.setName(v.get<std::string>());
        // The new name changes the path used by later messages, by the names given to `outer` and
        // by "set".
        path = prefix.empty() ? root.name() : prefix + "/" + root.name();
      } else if (key == "tag") {
        if (!v.is_string()) fail(at("tag: expected a text"));
        root.setTag(v.get<std::string>());
      } else if (key == "active") {
        if (!v.is_boolean()) fail(at("active: expected a bool"));
        root.setActive(v.get<bool>());
      } else if (key == "position" || key == "rotation" || key == "scale") {
        if (!readVec3(v, x)) fail(at(key + ": expected 3 numbers"));
        if (key == "position")
          root.transform().setLocalPosition(x);
        else if (key == "rotation")
          root.transform().setLocalRotation(eulerToQuat(x));
        else
          root.transform().setLocalScale(x);
      } else if (key != "set") {
        fail(at("unknown key \"" + key + "\""));
      }
    }
    // The copy's objects can be named from the including file by their paths under the copy's name.
    std::string tprefix = res.byPath.empty() ? std::string() : tj->value("name", std::string("Object"));
    for (const auto& [p, obj] : res.byPath) {
      // With a template root "Car" copied under "Street" and renamed "Taxi", "Car" becomes
      // "Street/Taxi" and "Car/Wheel" becomes "Street/Taxi/Wheel". A path already in `outer` keeps
      // its object.
      std::string rest = p.size() > tprefix.size() ? p.substr(tprefix.size()) : std::string();
      outer.byPath.try_emplace(path + rest, obj);
    }
    if (auto s = j.find("set"); s != j.end()) overrides(*s, root, file, path, outer, res);
    return root;
  }

  // "set": field values over the template's own, for objects of the copy.
  void overrides(const json& s, Object& root, const std::string& file, const std::string& path, FileResolver& outer,
                 FileResolver&) {
    auto at = [&](const std::string& what) { return file + ": " + path + ": set: " + what; };
    if (!s.is_array()) fail(at("expected a list"));
    for (const json& e : s) {
      if (!e.is_object()) fail(at("expected objects"));
      std::string sub;
      if (auto p = e.find("path"); p != e.end()) {
        if (!p->is_string()) fail(at("path: expected a text"));
        sub = p->get<std::string>();
      }
      Object* target = sub.empty() ? &root : root.transform().find(sub);
      if (!target) fail(at("no object \"" + sub + "\" in the copy"));
      auto ct = e.find("component");
      if (ct == e.end() || !ct->is_string()) fail(at("needs a \"component\""));
      const ComponentType* type = ComponentRegistry::instance().find(ct->get<std::string>());
      // An unknown type and a missing component both end as null here and share the message below.
      Component* comp = type ? target->get(*type) : nullptr;
      if (!comp) fail(at("\"" + target->name() + "\" has no component " + ct->get<std::string>()));
      std::string where = at(ct->get<std::string>() + ": ");
      for (const auto& [key, v] : e.items()) {
        if (key == "path" || key == "component") continue;
        const FieldDesc* f = type->field(key);
        if (!f) fail(where + "unknown field \"" + key + "\"");
        // Overrides name objects of the including file.
        fields.push_back({comp, f, &v, where + "field " + key, &outer});
      }
    }
  }

  // Must run after the last object is built, when the resolvers are filled. It keeps the order of
  // the list, which is what lets an override follow the template value it replaces. An empty
  // string from fromJson means success; the first error ends the build.
  void applyFields() {
    for (const PendingField& p : fields) {
      std::string e = p.field->fromJson(*p.component, *p.value, *p.resolver);
      if (!e.empty()) fail(p.where + ": " + e);
    }
  }
};

ContentLoader::ContentLoader(fs::path root, Log& log) : root_(std::move(root)), log_(log) {}

// Names become file names, so only letters, digits, spaces, underscores and hyphens pass, up to
// 128 of them and with no space in front. Dots and slashes are refused, so "../x" cannot lead out
// of the content folder.
bool ContentLoader::validName(const std::string& name) {
  if (name.empty() || name.size() > 128 || name[0] == ' ') return false;
  for (char c : name)
    if (!(std::isalnum(static_cast<unsigned char>(c)) || c == ' ' || c == '_' || c == '-')) return false;
  return true;
}

bool ContentLoader::hasScene(const std::string& name) const {
  // With an error_code, a missing folder or file counts as not there instead of throwing.
  std::error_code ec;
  return validName(name) && fs::is_regular_file(root_ / "scenes" / (name + ".json"), ec);
}

bool ContentLoader::hasTemplate(const std::string& name) const {
  std::error_code ec;
  return validName(name) && fs::is_regular_file(root_ / "templates" / (name + ".json"), ec);
}

static std::vector<std::string> listNames(const fs::path& dir) {
  std::vector<std::string> out;
  std::error_code ec;
  // For a missing folder the iterator starts at its end, and the list comes back empty.
  for (const auto& e : fs::directory_iterator(dir, ec))
    if (e.path().extension() == ".json") out.push_back(e.path().stem().string());
  // Directory order is unspecified; sorting gives the same list each time.
  std::sort(out.begin(), out.end());
  return out;
}

std::vector<std::string> ContentLoader::sceneNames() const { return listNames(root_ / "scenes"); }
std::vector<std::string> ContentLoader::templateNames() const { return listNames(root_ / "templates"); }

// Returns the cached document while the file's write time and size are unchanged, else reads the
// file anew, so an edit takes effect at the next use. The caller only borrows the document: it
// lives in the cache entry, which is overwritten once a changed file has been read.
const json* ContentLoader::readJson(const fs::path& file, std::string& error) {
  std::error_code ec;
  auto stamp = fs::last_write_time(file, ec);
  uintmax_t size = fs::file_size(file, ec);
  if (auto it = cache_.find(file); it != cache_.end() && it->second.stamp == stamp && it->second.size == size)
    return &it->second.doc;
  std::ifstream in(file, std::ios::binary);
  if (!in) {
    error = "cannot read " + file.string();
    return nullptr;
  }
  std::stringstream buf;
  buf << in.rdbuf();
  try {
    // Parsed before the cache is touched, so a broken file leaves the old entry alone and is tried
    // again on the next call.
    json doc = json::parse(buf.str());
    Cached& c = cache_[file];
    c = {stamp, size, std::move(doc)};
    return &c.doc;
  } catch (const json::exception& e) {  // a number too big to hold is out_of_range
    error = "not valid JSON: " + std::string(e.what());
    return nullptr;
  }
}

const json* ContentLoader::templateJson(const std::string& name, std::string& error) {
  if (!validName(name)) {
    error = "\"" + name + "\" is not a template name";
    return nullptr;
  }
  if (!hasTemplate(name)) {
    error = "unknown template \"" + name + "\"";
    return nullptr;
  }
  std::string e;
  const json* j = readJson(root_ / "templates" / (name + ".json"), e);
  if (!j) error = "templates/" + name + ".json: " + e;
  return j;
}

// Builds a whole scene, or logs one message and returns null. The objects are not woken here,
// unlike in instantiate().
std::unique_ptr<Scene> ContentLoader::buildScene(Engine& engine, const std::string& name) {
  if (!validName(name)) {
    log_.error("\"" + name + "\" is not a scene name");
    return nullptr;
  }
  std::string file = "scenes/" + name + ".json";
  if (!hasScene(name)) {
    log_.error("Unknown scene \"" + name + "\": there is no " + file);
    return nullptr;
  }
  std::string err;
  const json* doc = readJson(root_ / file, err);
  if (!doc) {
    log_.error(file + ": " + err);
    return nullptr;
  }
  auto scene = std::make_unique<Scene>(engine, name);
  Build b{*this, *scene};
  try {
    if (!doc->is_object()) b.fail(file + ": expected {\"objects\": [...]}");
    for (const auto& [key, v] : doc->items())
      if (key != "objects") b.fail(file + ": unknown key \"" + key + "\"");
    auto objs = doc->find("objects");
    if (objs == doc->end() || !objs->is_array()) b.fail(file + ": expected {\"objects\": [...]}");
    // One resolver serves all the top-level objects, whose prefix is empty, so a reference from
    // one to another starts with the bare object name.
    auto res = std::make_unique<FileResolver>();
    FileResolver& r = *res;
    b.resolvers.push_back(std::move(res));
    for (const json& o : *objs) b.object(o, file, nullptr, "", r);
    b.applyFields();
  } catch (const BuildError& e) {
    log_.error(e.text);
    // The half-built scene goes with its unique_ptr, so its objects need no discarding one by one.
    return nullptr;
  }
  return scene;
}

// Adds one copy of a template to an existing scene. If the build fails, the objects it made are
// discarded again and the caller gets null.
Object* ContentLoader::instantiate(Scene& scene, const std::string& templateName, glm::vec3 position,
                                   glm::quat rotation) {
  Build b{*this, scene};
  Object* root = nullptr;
  try {
    std::string err;
    const json* tj = templateJson(templateName, err);
    if (!tj) b.fail(err);
    auto res = std::make_unique<FileResolver>();
    FileResolver& r = *res;
    b.resolvers.push_back(std::move(res));
    root = &b.object(*tj, "templates/" + templateName + ".json", nullptr, "", r);
    b.applyFields();
  } catch (const BuildError& e) {
    log_.error(e.text);
    // Only the objects made without a parent: each one takes its whole tree with it.
    for (Object* o : b.roots) scene.discard(*o);
    return nullptr;
  }
  // The caller's placement replaces the root's position and rotation from the template; its scale
  // stays.
  root->transform().setLocalPosition(position);
  root->transform().setLocalRotation(rotation);
  // Waking comes last, once fields, references and placement are set, so that components do not
  // start on half-filled data.
  scene.wake(*root);
  return root;
}

}  // namespace hc
