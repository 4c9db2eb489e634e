/*
 * Declares the function that registers the ads components.
 */
#pragma once
namespace hc {
class ComponentRegistry;
class Engine;
void registerAdsComponents(ComponentRegistry& r);
}  // namespace hc
