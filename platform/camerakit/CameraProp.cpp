/*
 * Finds the renderer that stands for an object and reads its world bounds. worldBounds() and
 * height() both go through targetRenderer(), which tries the set renderer, then the remembered
 * one, then a new search whose result it remembers.
 */
#include "platform/camerakit/CameraProp.h"

#include "platform/core/Object.h"

namespace hc {

namespace {
bool below(const Object* o, const Object* root) {
  for (; o; o = o->transform().parent())
    if (o == root) return true;
  return false;
}
}  // namespace

MeshRenderer* CameraProp::targetRenderer() const {
  if (MeshRenderer* r = renderer.get()) return r;
  // The one found last time serves while it still hangs below this object.
  if (MeshRenderer* r = found_.get(); r && below(&r->object(), &object())) return r;
  MeshRenderer* r = object().getInChildren<MeshRenderer>();
  // When the search finds nothing an empty handle is stored, so the next call searches again.
  found_ = r ? r->handleAs<MeshRenderer>() : Handle<MeshRenderer>();
  return r;
}

std::optional<Bounds> CameraProp::worldBounds() const {
  if (MeshRenderer* r = targetRenderer()) return r->worldBounds();
  return std::nullopt;
}

float CameraProp::height() const {
  auto b = worldBounds();
  return b ? b->size().y : 0.0f;
}

void CameraProp::describe(TypeBuilder<CameraProp>& t) { t.field("renderer", &CameraProp::renderer); }

}  // namespace hc
