/*
 * Switches the blade's hit volume through the shared helpers; start turns it off, so nothing is
 * struck before the first SwordOn.
 */
#include "player/Sword.h"

#include "player/HitVolume.h"

namespace hc {

void Sword::describe(TypeBuilder<Sword>& t) {
  t.field("sword", &Sword::sword);
  t.op("SwordOn", &Sword::SwordOn).op("SwordOff", &Sword::SwordOff);
}

void Sword::start() { hitvolume::set(sword, false); }
void Sword::SwordOn() { hitvolume::strike(*this, sword); }
void Sword::SwordOff() { hitvolume::set(sword, false); }

}  // namespace hc
