/*
 * Replaces a stored cash of 0 or less with the grant at start; 1 stays 1.
 */
#include "economy/Shop.h"

#include "economy/contract/Cash.h"
#include "platform/core/Settings.h"

namespace hc {

void Shop::start() {
  if (cash(settings()) <= 0.0f) setCash(settings(), kGrant);
}

}  // namespace hc
