#pragma once
// The player's bullets, the stored "Bullets": the gun spends them, the bullet packs add to them and buying
// a gun in the shop sets its stock.
#include "platform/core/StoredKey.h"

namespace hc {

inline constexpr StoredKey<int32_t> kBullets{"Bullets"};

}  // namespace hc
