/*
 * Helpers that reach their targets by object name, static name, tag or component, and quietly do
 * nothing when the target is absent.
 */
#include "missions/MissionCalls.h"

#include "platform/audio/AudioSource.h"
#include "platform/core/Component.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Object.h"
#include "platform/core/Scene.h"
#include "platform/core/Statics.h"
#include "platform/core/Value.h"

namespace hc {

void requestInterstitial(Component& from) {
  if (Object* ads = from.scene().find("AdsManager")) ads->sendMessage("ShowInterstitial");
}

void rememberPlayerPosition(Engine& engine, glm::vec3 markerPosition) {
  const StaticDesc* s = StaticsRegistry::instance().find("SetPlayerPosition.playerLastPos");
  if (!s) return;
  // The setter requires a resolver for object references. A position contains none, so this one
  // refuses every lookup with an error.
  struct NoRefs : RefResolver {
    Object* resolve(std::string_view, std::string& error) override {
      error = "no objects here";
      return nullptr;
    }
  } none;
  // The static is written through its text form, which spares this code the owning type. An empty
  // string back means success; otherwise the message is logged.
  std::string error = s->set(engine, vec3Text(markerPosition), none);
  if (!error.empty()) engine.log().error("SetPlayerPosition.playerLastPos: " + error);
}

bool touchedBy(const Contact& c, const char* tag) {
  Object* other = c.other.get();
  Object* body = c.otherBody.get();
  return (other && other->compareTag(tag)) || (body && body->compareTag(tag));
}

void playClick(Object& screen) {
  if (AudioSource* s = screen.get<AudioSource>()) s->Play();
}

}  // namespace hc
