#pragma once
// The player's cash, the stored "TotalCash": read by every display of it, added to by whoever pays the
// player (the jobs, the pickups) and taken from by whoever sells him something (the shop, the bullet packs).
//
//   addCash(settings(), kFare);
#include "platform/core/Settings.h"
#include "platform/core/StoredKey.h"

namespace hc {

inline constexpr StoredKey<float> kTotalCash{"TotalCash"};

inline float cash(const Settings& s) { return kTotalCash.get(s); }
// Adds `amount` (a price is added as its negative); false when the sum cannot be stored.
inline bool addCash(Settings& s, float amount) { return kTotalCash.set(s, cash(s) + amount); }
inline bool setCash(Settings& s, float amount) { return kTotalCash.set(s, amount); }

}  // namespace hc
