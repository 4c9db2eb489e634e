/*
 * Hits only lower life, through damage_; the next update compares life with the limits and starts
 * whatever stages are due. The flags isDied, l1 and l2 keep a stage from running twice. The blast
 * is tested first, so a car taken from full life to zero in one frame blows up, smokes and burns
 * in that order.
 */
#include "population/DestroyNKill.h"

#include "missions/contract/MissionStatics.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Engine.h"
#include "platform/core/Object.h"
#include "platform/core/Scene.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/RigidBody.h"
#include "platform/render/MeshRenderer.h"
#include "platform/ui/Widgets.h"

namespace hc {

namespace {
void show(const ObjectHandle& h, bool on) {
  if (Object* o = h.get()) o->setActive(on);
}
}  // namespace

void DestroyNKill::describe(TypeBuilder<DestroyNKill>& t) {
  t.field("carObjects1", &DestroyNKill::carObjects1).field("carObjects2", &DestroyNKill::carObjects2);
  t.field("carObjects3", &DestroyNKill::carObjects3).field("a", &DestroyNKill::a);
  t.field("ECarHealth", &DestroyNKill::ECarHealth).field("life", &DestroyNKill::life);
  t.field("isDied", &DestroyNKill::isDied).field("flame", &DestroyNKill::flame).field("smoke", &DestroyNKill::smoke);
  t.field("blast", &DestroyNKill::blast).field("l1", &DestroyNKill::l1).field("l2", &DestroyNKill::l2);
  t.op("ApplyDamageCar", &DestroyNKill::ApplyDamageCar);
}

void DestroyNKill::start() {
  AudioSource* own = object().get<AudioSource>();
  a = own ? own->handleAs<AudioSource>() : Handle<AudioSource>();
  l1 = l2 = false;
  // The bar works on negated life: a start at 500 gives a minimum of -500, and the value climbs
  // toward 0 as damage is taken.
  if (Slider* bar = ECarHealth.get()) bar->minValue = -life;
  show(flame, false);
  show(smoke, false);
  show(blast, false);
  isDied = false;
}

void DestroyNKill::update() {
  if (Slider* bar = ECarHealth.get()) bar->value = -life;
  // Each stage is tested on its own, so one heavy hit can start several in the same frame.
  if (!isDied && life <= 0.0f) blowUp();
  // Both limits are strict: shots of 100 from 500 leave 400, which does not smoke yet, then 300,
  // which smokes, then 200, which burns.
  if (!l1 && life < kSmokeBelow) {
    l1 = true;
    show(smoke, true);
    dropParts(carObjects1);
  }
  if (!l2 && life < kFlameBelow) {
    l2 = true;
    show(flame, true);
    dropParts(carObjects2);
  }
}

void DestroyNKill::blowUp() {
  isDied = true;
  show(blast, true);
  if (AudioSource* s = a.get()) s->Play();
  if (auto* rb = object().get<RigidBody>()) rb->addForce(glm::vec3(0, kBlastImpulse, 0), ForceMode::Impulse);
  dropParts(carObjects3);
  // The driver appears only in this scene, and only if the car has a child marking where he gets
  // out.
  if (scene().name() == "CarBreaker") {
    Object* out = transform().find("GetOutPosition");
    if (out) engine().spawn("TempAI", out->transform().position());
  }
  engine().statics<MissionsManagerStatics>().targetAchieved += 1.0f;
}

// A loose part leaves the car and falls under its own body and box, sized to what it shows.
void DestroyNKill::dropParts(const std::vector<ObjectHandle>& parts) {
  for (const ObjectHandle& h : parts) {
    Object* part = h.get();
    // A part that already has a body is skipped, so one listed in two stages is dropped once and
    // does not get a second body.
    if (!part || part->get<RigidBody>()) continue;
    glm::vec3 size{0.5f};
    glm::vec3 center{0.0f};
    if (auto* mesh = part->get<MeshRenderer>()) {
      Bounds b = mesh->localBounds();
      // The lower limit keeps a flat part from getting a box without thickness: 1 by 0 by 2
      // becomes 1 by 0.05 by 2.
      size = glm::max(b.size(), glm::vec3(0.05f));
      center = b.center();
    }
    part->transform().setParent(nullptr);
    part->add<RigidBody>()->mass = kPartMass;
    auto* box = part->add<BoxCollider>();
    box->size = size;
    box->center = center;
    box->refresh();
  }
}

void DestroyNKill::onTriggerEnter(const Contact& c) { damage_.enter(*this, life, c); }

// The end of a contact must reach damage_ too, or the same hitter coming back would still count as
// touching and cost no life.
void DestroyNKill::onTriggerExit(const Contact& c) { damage_.exit(*this, c); }

void DestroyNKill::ApplyDamageCar(glm::vec3 point) { damage_.shot(*this, life, point); }

}  // namespace hc
