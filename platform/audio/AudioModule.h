/*
 * Declares the function that registers the audio components.
 */
#pragma once
namespace hc {
class ComponentRegistry;
class Engine;
void registerAudioComponents(ComponentRegistry& r);
}  // namespace hc
