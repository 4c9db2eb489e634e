#include "platform/render/RenderModule.h"

#include "platform/core/Registry.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/RenderSettings.h"
#include "platform/render/SpriteRenderer.h"

namespace hc {

void registerRenderComponents(ComponentRegistry& r) {
  r.add<MeshRenderer>("MeshRenderer");
  r.add<SpriteRenderer>("SpriteRenderer");
  r.add<Camera>("Camera");
  r.add<Light>("Light");
  r.add<RenderSettings>("RenderSettings");
}

}  // namespace hc
