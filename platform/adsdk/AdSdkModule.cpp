#include "platform/adsdk/AdSdkModule.h"

#include "platform/adsdk/AdSimulation.h"
#include "platform/adsdk/Advertisement.h"
#include "platform/adsdk/MobileAds.h"
#include "platform/core/Engine.h"
#include "platform/core/Registry.h"

namespace hc {

void installAdSdk(Engine& engine) {
  if (engine.service<adsdk::AdSimulation>()) return;  // once per engine: the frame hook holds it
  auto& sim = engine.makeService<adsdk::AdSimulation>(engine);
  // The two services the game calls live inside the simulation; the engine only lends them out.
  engine.setService<adsdk::MobileAds>(&sim.mobileAds());
  engine.setService<adsdk::Advertisement>(&sim.advertisement());
  engine.addFrameHook([&sim](Engine&) { sim.tick(); });
}

}  // namespace hc
