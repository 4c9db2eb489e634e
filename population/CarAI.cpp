/*
 * Start collects the road points and draws the first; after that each update tries the horn and
 * then measures the distance to the current point. Arrival sets reached, and the same update
 * clears it and hands the next drawn point to the lane agent, which does the driving. The point
 * list is filled only in start, so a road tagged later is not among the choices.
 */
#include "population/CarAI.h"

#include <glm/geometric.hpp>

#include "platform/audio/AudioSource.h"
#include "platform/core/Engine.h"
#include "platform/core/Object.h"
#include "platform/core/Random.h"
#include "platform/core/Scene.h"
#include "platform/navigation/LaneAgent.h"
#include "platform/navigation/LaneTraffic.h"

namespace hc {

namespace {
const NameKey kPlayer("Player"), kCarCamera("MoxMainCamera");
}

void CarAI::describe(TypeBuilder<CarAI>& t) {
  t.field("nm", &CarAI::nm)
      .field("targets", &CarAI::targets)
      .field("reached", &CarAI::reached)
      .field("currentTarget", &CarAI::currentTarget)
      .field("horn", &CarAI::horn);
}

void CarAI::start() {
  targets.clear();
  for (Object* o : scene().findAllWithTag("Road")) targets.push_back(o->handle());
  auto* agent = object().get<LaneAgent>();
  nm = agent ? agent->handleAs<LaneAgent>() : Handle<LaneAgent>();
  if (!horn)
    if (auto* a = object().get<AudioSource>()) horn = a->handleAs<AudioSource>();
  // The traffic keeps its bodies near the player, on foot or at the wheel.
  if (auto* traffic = scene().system<LaneTraffic>()) {
    if (Object* p = scene().findWithTag(kPlayer)) traffic->watchFrom(p->handle());
    if (Object* cam = scene().find(kCarCamera)) traffic->watchFrom(cam->handle());
  }
  draws_.seed(random().generator()());
  // The draw is used directly as an index, so its upper bound is exclusive: 4 points give 0 to 3.
  if (!targets.empty()) driveTo(draws_.range(0, static_cast<int>(targets.size())));
  reached = false;
}

void CarAI::driveTo(int index) {
  currentTarget = index;
  Object* road = targets[static_cast<size_t>(index)].get();
  if (LaneAgent* agent = nm.get(); agent && road) agent->setDestination(road->transform().position());
}

void CarAI::honk() {
  LaneAgent* agent = nm.get();
  if (!agent || agent->blockedFor() < kHornAfter) return;
  Object* what = agent->blockedBy().get();
  if (!what || !(what->compareTag("Player") || what->compareTag("Ped"))) return;
  const double now = engine().time();
  // hornAt_ starts far in the past, so the first honk is not held back; after one at 12.0 the next
  // can sound from 15.0.
  if (now - hornAt_ < kHornEvery) return;
  hornAt_ = now;
  if (AudioSource* a = horn.get()) a->Play();
}

void CarAI::update() {
  honk();
  if (targets.empty()) return;
  // The index is a described field and may hold a value outside the list, so it is checked before
  // it is used.
  if (currentTarget < 0 || currentTarget >= static_cast<int>(targets.size())) currentTarget = 0;
  if (Object* road = targets[static_cast<size_t>(currentTarget)].get()) {
    const uint64_t car = transform().version(), at = road->transform().version();
    if (farFrom_ != currentTarget || car != carVersion_ || at != roadVersion_) {
      if (glm::distance(transform().position(), road->transform().position()) < kReachDistance) {
        reached = true;
        // Forgetting the far result forces a fresh measure next frame, even when the draw picks
        // this same point again.
        farFrom_ = -1;
      } else {
        farFrom_ = currentTarget;
        carVersion_ = car;
        roadVersion_ = at;
      }
    }
  }
  if (reached) {
    reached = false;
    driveTo(draws_.range(0, static_cast<int>(targets.size())));
  }
}

}  // namespace hc
