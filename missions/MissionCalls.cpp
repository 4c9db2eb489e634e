/*
 * Passes requests from mission code on to the ad manager, the shared statics and a screen's audio
 * source.
 */
#include "missions/MissionCalls.h"

#include "ads/contract/AdsManagerInstance.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Component.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Object.h"
#include "platform/core/Scene.h"
#include "platform/core/Statics.h"
#include "platform/core/Value.h"
#include "shell/contract/PlayerReturn.h"

namespace hc {

void requestInterstitial(Component& from) {
  // Without an ad manager nothing is asked, and the caller carries on.
  if (AdsManagerApi* ads = adsManager(from.engine())) ads->ShowInterstitial();
}

void rememberPlayerPosition(Engine& engine, glm::vec3 markerPosition) {
  // One position is kept, so the latest marker replaces the one before.
  engine.statics<SetPlayerPositionStatics>().playerLastPos = markerPosition;
}

void playClick(Object& screen) {
  if (AudioSource* s = screen.get<AudioSource>()) s->Play();
}

}  // namespace hc
