#pragma once
// The integer twin of LimitedFloat: bounds from -2147483648 to 2147483647 by default, the same rules.
#include <cstdint>

#include "vehicles/LimitedFloat.h"

namespace hc {

using LimitedInt = Limited<int32_t>;

}  // namespace hc
