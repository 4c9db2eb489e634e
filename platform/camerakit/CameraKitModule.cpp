#include "platform/camerakit/CameraKitModule.h"

#include "platform/core/Engine.h"
#include "platform/core/Registry.h"

namespace hc {

void registerCameraKitComponents(ComponentRegistry& /*r*/) {}

}  // namespace hc
