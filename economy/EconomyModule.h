#pragma once
namespace hc {
class ComponentRegistry;
// Cash and the weapon shop: pickups, cash displays, shop items, the shop panel and the starting grant.
void registerEconomyComponents(ComponentRegistry& r);
}  // namespace hc
