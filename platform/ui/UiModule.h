#pragma once
namespace hc {
class ComponentRegistry;
void registerUiComponents(ComponentRegistry& r);
}  // namespace hc
