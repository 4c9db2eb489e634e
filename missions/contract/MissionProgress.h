#pragma once
// How far the player is in the story, the stored "CurrentMission": the index of the next story mission.
// The mission manager moves it on when a mission is finished; the mission markers read it.
#include "platform/core/StoredKey.h"

namespace hc {

inline constexpr StoredKey<int32_t> kCurrentMission{"CurrentMission"};

}  // namespace hc
