#include "population/BoatTarget.h"

#include "missions/contract/MissionStatics.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Engine.h"
#include "platform/core/Object.h"
#include "platform/physics/Collider.h"

namespace hc {

void BoatTarget::describe(TypeBuilder<BoatTarget>& t) {
  t.field("hits", &BoatTarget::hits).field("isDown", &BoatTarget::isDown);
  t.op("ApplyDamage", &BoatTarget::ApplyDamage);
}

void BoatTarget::ApplyDamage(float) { hit(); }

void BoatTarget::onTriggerEnter(const Contact& c) {
  if (Object* o = c.other.get(); o && o->compareTag("Punch")) hit();
}

void BoatTarget::hit() {
  if (isDown) return;
  engine().spawn("Spark", transform().position() + glm::vec3(0, 2.5f, 0));
  if (++taken_ < hits) return;
  isDown = true;
  // One objective on the boat screen, and one target for the scene's mission manager, which records the
  // finish in the chain (as a boatsman's death counts for both the gang screen and the manager).
  engine().statics<BoatMissionCanvasStatics>().achieved += 1;
  engine().statics<MissionsManagerStatics>().targetAchieved += 1.0f;
  if (auto* s = object().get<AudioSource>()) s->Play();
  for (Collider* c : object().getAll<Collider>()) c->setEnabled(false);
  startRoutine(sink());
}

// Down it goes, in game time, and is gone once under the water.
Routine BoatTarget::sink() {
  const glm::vec3 from = transform().position();
  for (double t = 0; t < kSinkTime; t += dt()) {
    transform().setPosition(from - glm::vec3(0, kSinkDepth * static_cast<float>(t / kSinkTime), 0));
    co_await nextFrame();
  }
  object().setActive(false);
}

}  // namespace hc
