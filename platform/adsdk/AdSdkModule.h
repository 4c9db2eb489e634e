/*
 * Declares the call that adds the advert services to an engine.
 */
#pragma once
namespace hc {
class ComponentRegistry;
class Engine;
void installAdSdk(Engine& engine);
}  // namespace hc
