/*
 * Registers the listener with the audio service while it is enabled; without a service it does
 * nothing.
 */
#include "platform/audio/AudioListener.h"

#include "platform/audio/AudioService.h"
#include "platform/core/Engine.h"

namespace hc {

void AudioListener::onEnable() {
  if (auto* a = engine().service<AudioService>()) a->addListener(*this);
}

void AudioListener::onDisable() {
  if (auto* a = engine().service<AudioService>()) a->removeListener(*this);
}

}  // namespace hc
