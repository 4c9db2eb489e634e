#include "app/GameModules.h"

#include <mutex>

#include "platform/audio/AudioModule.h"
#include "platform/audio/AudioService.h"
#include "platform/animation/AnimationModule.h"
#include "platform/core/Engine.h"
#include "platform/core/Registry.h"
#include "platform/ui/UiModule.h"

namespace hc {

void registerGame() {
  static std::once_flag once;
  std::call_once(once, [] {
    ComponentRegistry& r = ComponentRegistry::instance();
    registerUiComponents(r);
    registerAudioComponents(r);
    registerAnimationComponents(r);
    r.finish();
  });
}

void installServices(Engine& engine) {
  registerGame();
  engine.makeService<AudioService>(engine);
}

}  // namespace hc
