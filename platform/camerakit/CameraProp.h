#pragma once
// Exposes an object's renderer and its world bounds to the cameras (a follow camera fits itself to the
// height of what it looks at). Works headless: the bounds come from the renderer's data, not from a GPU.
#include <optional>

#include "platform/core/Component.h"
#include "platform/core/Handle.h"
#include "platform/render/MeshRenderer.h"

namespace hc {

class CameraProp : public Component {
 public:
  // Designer-set; none means the first renderer on this object, else the first one below it.
  Handle<MeshRenderer> renderer;

  MeshRenderer* targetRenderer() const;
  // The renderer's world bounds, or nothing when there is no renderer.
  std::optional<Bounds> worldBounds() const;
  // Height of those bounds (0 without a renderer).
  float height() const;

  static void describe(TypeBuilder<CameraProp>& t);

 private:
  mutable Handle<MeshRenderer> found_;
};

}  // namespace hc
