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
  struct NoRefs : RefResolver {
    Object* resolve(std::string_view, std::string& error) override {
      error = "no objects here";
      return nullptr;
    }
  } none;
  std::string error = s->set(engine, vec3Text(markerPosition), none);
  if (!error.empty()) engine.log().error("SetPlayerPosition.playerLastPos: " + error);
}

Object* taggedToucher(const Contact& c, const char* tag) {
  if (Object* other = c.other.get(); other && other->compareTag(tag)) return other;
  if (Object* body = c.otherBody.get(); body && body->compareTag(tag)) return body;
  return nullptr;
}

bool touchedBy(const Contact& c, const char* tag) { return taggedToucher(c, tag) != nullptr; }

void playClick(Object& screen) {
  if (AudioSource* s = screen.get<AudioSource>()) s->Play();
}

}  // namespace hc
