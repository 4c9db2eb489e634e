/*
 * Ties the economy's component classes to string names in the registry passed in, with one add()
 * per class and each name spelled like its class.
 */
#include "economy/EconomyModule.h"

#include "economy/CashCanvs.h"
#include "economy/Currency.h"
#include "economy/GamePlayShop.h"
#include "economy/GetSelectedItem.h"
#include "economy/Item.h"
#include "economy/Shop.h"
#include "economy/TotalCash.h"
#include "platform/core/Registry.h"

namespace hc {

void registerEconomyComponents(ComponentRegistry& r) {
  r.add<Currency>("Currency");
  r.add<TotalCash>("TotalCash");
  r.add<CashCanvs>("CashCanvs");
  r.add<Item>("Item");
  r.add<GamePlayShop>("GamePlayShop");
  r.add<Shop>("Shop");
  r.add<GetSelectedItem>("GetSelectedItem");
}

}  // namespace hc
