#include "platform/render/RenderModule.h"

#include "platform/core/Registry.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/RenderSettings.h"
#include "platform/render/SpriteRenderer.h"

namespace hc {

void registerRenderComponents(ComponentRegistry& r) {
  // Cameras first: renderers name the cameras that draw them.
  r.add<Camera>("Camera");
  r.add<MeshRenderer>("MeshRenderer");
  r.add<SpriteRenderer>("SpriteRenderer");
  r.add<Light>("Light");
  r.add<RenderSettings>("RenderSettings");
}

}  // namespace hc
