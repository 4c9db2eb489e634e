/*
 * Turns the text that names an object into the object, and an object back into such text. A spec
 * is cut at its slashes, each segment is split into a name and an optional index, and the walk
 * goes down from the scene's objects through children, settling on one object per segment. The two
 * directions agree because both count same-named objects in the scene's order and skip those being
 * destroyed.
 */
#include "app/ConsoleResolver.h"

#include "platform/core/Engine.h"
#include "platform/core/Object.h"
#include "platform/core/Scene.h"

namespace hc {

namespace {

// Splits "Name#3" into the name and the 1-based index (0 when none is given).
bool splitIndex(std::string_view seg, std::string& name, int& index) {
  index = 0;
  size_t hash = seg.rfind('#');
  // A `#` with nothing after it stays part of the name, as `Lamp#` does. Otherwise the last one
  // counts, and `Lamp#0` or `Lamp#x` is refused.
  if (hash == std::string_view::npos || hash + 1 == seg.size()) {
    name = seg;
    return true;
  }
  int n = 0;
  if (!parseInt(seg.substr(hash + 1), n) || n < 1) return false;
  name = seg.substr(0, hash);
  index = n;
  return true;
}

}  // namespace

Object* Console::findObject(std::string_view spec, std::string& error) const {
  Scene* scene = engine_.scene();
  if (!scene) return error = "no scene is loaded", nullptr;
  std::vector<std::string_view> segs;
  for (size_t start = 0;;) {
    size_t slash = spec.find('/', start);
    segs.push_back(spec.substr(start, slash == std::string_view::npos ? std::string_view::npos : slash - start));
    if (slash == std::string_view::npos) break;
    start = slash + 1;
  }
  // A given index counts inactive objects too. Without one, the first active candidate wins, then
  // the first of any.
  auto pick = [&](const std::vector<Object*>& candidates, int index) -> Object* {
    if (index > 0)
      return static_cast<size_t>(index) <= candidates.size() ? candidates[static_cast<size_t>(index) - 1] : nullptr;
    for (Object* o : candidates)
      if (o->activeInHierarchy()) return o;
    return candidates.empty() ? nullptr : candidates.front();
  };
  Object* current = nullptr;
  for (size_t s = 0; s < segs.size(); ++s) {
    std::string name;
    int index;
    // An empty segment is refused, so a leading, trailing or doubled slash is an error.
    if (!splitIndex(segs[s], name, index) || name.empty())
      return error = "bad object name \"" + std::string(spec) + "\"", nullptr;
    std::vector<Object*> candidates;
    if (s == 0) {
      // A lone name matches at any depth, while the first name of a path must be a root.
      for (const auto& o : scene->objects())
        if (o && !o->destroying() && o->name() == name && (segs.size() == 1 || !o->transform().parent()))
          candidates.push_back(o.get());
    } else {
      for (const auto& h : current->transform().children())
        if (Object* c = h.get(); c && c->name() == name) candidates.push_back(c);
    }
    // The choice is final: if the `B` wanted is under the second `A`, `A/B` can miss it and
    // `A#2/B` is needed.
    current = pick(candidates, index);
    if (!current) return error = "no object \"" + std::string(spec) + "\"", nullptr;
  }
  return current;
}

// Needs a loaded scene. The index is added only when the name is shared.
std::string Console::nameOf(const Object& o) const {
  int count = 0, mine = 0;
  for (const auto& x : engine_.scene()->objects()) {
    if (!x || x->destroying() || x->name() != o.name()) continue;
    ++count;
    if (x.get() == &o) mine = count;
  }
  return count > 1 ? o.name() + "#" + std::to_string(mine) : o.name();
}

}  // namespace hc
