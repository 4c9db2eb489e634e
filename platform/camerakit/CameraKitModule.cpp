/*
 * Registers the two camera components by name, so that a ComponentRegistry lookup, such as the
 * content loader's, finds them.
 */
#include "platform/camerakit/CameraKitModule.h"

#include "platform/camerakit/CameraBumper.h"
#include "platform/camerakit/CameraProp.h"
#include "platform/core/Engine.h"
#include "platform/core/Registry.h"

namespace hc {

void registerCameraKitComponents(ComponentRegistry& r) {
  r.add<CameraBumper>("CameraBumper");
  r.add<CameraProp>("CameraProp");
}

}  // namespace hc
