#include "platform/render/RenderModule.h"

#include "platform/core/Registry.h"
#include "platform/render/MeshRenderer.h"

namespace hc {

void registerRenderComponents(ComponentRegistry& r) { r.add<MeshRenderer>("MeshRenderer"); }

}  // namespace hc
