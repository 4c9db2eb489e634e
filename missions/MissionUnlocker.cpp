#include "missions/MissionUnlocker.h"

#include "missions/contract/MissionProgress.h"
#include "platform/core/Object.h"
#include "platform/core/Settings.h"

namespace hc {

void MissionUnlocker::describe(TypeBuilder<MissionUnlocker>& t) { t.field("missions", &MissionUnlocker::missions); }

void MissionUnlocker::start() {
  const int current = kCurrentMission.get(settings());
  // Past the last marker (the whole chain finished) the markers stay as the scene placed them.
  if (current < 0 || current >= static_cast<int>(missions.size())) return;
  for (int i = 0; i < static_cast<int>(missions.size()); ++i)
    if (Object* marker = missions[static_cast<size_t>(i)].get()) marker->setActive(i <= current);
}

}  // namespace hc
