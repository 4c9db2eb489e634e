/*
 * Looks up a scene's settings component and lists its fields by name for the type builder. The
 * lookup hands on whatever the scene finds, so callers must be ready for null.
 */
#include "platform/render/RenderSettings.h"

#include "platform/core/Object.h"
#include "platform/core/Scene.h"

namespace hc {

RenderSettings* RenderSettings::of(Scene& scene) { return scene.findComponent<RenderSettings>(); }

void RenderSettings::describe(TypeBuilder<RenderSettings>& t) {
  t.field("skyColor", &RenderSettings::skyColor).field("horizonColor", &RenderSettings::horizonColor);
  t.field("groundColor", &RenderSettings::groundColor).field("ambientColor", &RenderSettings::ambientColor);
  t.field("fog", &RenderSettings::fog).field("fogStart", &RenderSettings::fogStart);
  t.field("fogEnd", &RenderSettings::fogEnd);
}

}  // namespace hc
