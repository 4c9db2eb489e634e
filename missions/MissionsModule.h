/*
 * Declares the call that registers the mission components and statics.
 */
#pragma once
namespace hc {
class ComponentRegistry;
void registerMissionsComponents(ComponentRegistry& r);
}  // namespace hc
