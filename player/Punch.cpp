/*
 * Switches the fists' hit volume through the shared helpers; start turns it off, so nothing is
 * struck before the first PunchOn.
 */
#include "player/Punch.h"

#include "player/HitVolume.h"

namespace hc {

void Punch::describe(TypeBuilder<Punch>& t) {
  t.field("punch", &Punch::punch);
  t.op("PunchOn", &Punch::PunchOn).op("PunchOff", &Punch::PunchOff);
}

void Punch::start() { hitvolume::set(punch, false); }
void Punch::PunchOn() { hitvolume::strike(*this, punch); }
void Punch::PunchOff() { hitvolume::set(punch, false); }

}  // namespace hc
