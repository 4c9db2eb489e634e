/*
 * Puts together the game's component types and the services each engine needs. Registration fills
 * the shared ComponentRegistry once per process, while installation works on the one engine it is
 * given. Installation runs registration first, so a caller may skip that call; main() makes it
 * anyway before building its engine, and the later one finds the work done.
 */
#include "app/GameModules.h"

#include <mutex>

#include "ads/AdsModule.h"
#include "economy/EconomyModule.h"
#include "jobs/JobsModule.h"
#include "missions/MissionsModule.h"
#include "platform/adsdk/AdSdkModule.h"
#include "platform/animation/AnimationModule.h"
#include "platform/audio/AudioModule.h"
#include "platform/audio/AudioService.h"
#include "platform/camerakit/CameraKitModule.h"
#include "platform/core/Engine.h"
#include "platform/core/Registry.h"
#include "platform/effects/EffectsModule.h"
#include "platform/navigation/NavigationModule.h"
#include "platform/physics/PhysicsModule.h"
#include "platform/render/RenderModule.h"
#include "platform/ui/UiModule.h"
#include "platform/vehicle/VehicleModule.h"
#include "player/PlayerModule.h"
#include "population/PopulationModule.h"
#include "shell/ShellModule.h"
#include "vehicles/VehiclesModule.h"

namespace hc {

void registerGame() {
  static std::once_flag once;
  // A thread that arrives while the list is running waits here until it ends, so no caller goes on
  // with a half-filled registry. If a registration throws, the flag stays unset and the next call
  // runs the list again from the top.
  std::call_once(once, [] {
    ComponentRegistry& r = ComponentRegistry::instance();
    // Engine layer first: gameplay types may name engine types as their bases.
    registerUiComponents(r);
    registerAudioComponents(r);
    registerAnimationComponents(r);
    registerEffectsComponents(r);
    registerRenderComponents(r);
    registerPhysicsComponents(r);
    registerNavigationComponents(r);
    registerVehicleComponents(r);
    registerCameraKitComponents(r);
    // Gameplay.
    registerShellComponents(r);
    registerAdsComponents(r);
    registerPlayerComponents(r);
    registerEconomyComponents(r);
    registerPopulationComponents(r);
    registerVehiclesComponents(r);
    registerJobsComponents(r);
    registerMissionsComponents(r);
    r.finish();
  });
}

void installServices(Engine& engine) {
  registerGame();
  engine.makeService<AudioService>(engine);
  installAnimation(engine);
  installEffects(engine);
  installPhysics(engine);
  installNavigation(engine);
  installPopulation(engine);
  installAdSdk(engine);
  installUi(engine);
}

}  // namespace hc
