/*
 * Writes kGrant over a stored balance of zero or less; a negative one is replaced, not topped up.
 */
#include "economy/Shop.h"

#include "platform/core/Settings.h"

namespace hc {

void Shop::start() {
  if (settings().getFloat("TotalCash") <= 0.0f) settings().setFloat("TotalCash", kGrant);
}

}  // namespace hc
