/*
 * Switches one hit volume through the hitvolume helpers: off at start, live from AxeOn, off again
 * at AxeOff.
 */
#include "player/Axe.h"

#include "player/HitVolume.h"

namespace hc {

void Axe::describe(TypeBuilder<Axe>& t) {
  t.field("axe", &Axe::axe);
  t.op("AxeOn", &Axe::AxeOn).op("AxeOff", &Axe::AxeOff);
}

void Axe::start() { hitvolume::set(axe, false); }
void Axe::AxeOn() { hitvolume::strike(*this, axe); }
void Axe::AxeOff() { hitvolume::set(axe, false); }

}  // namespace hc
