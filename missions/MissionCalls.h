#pragma once
// What the mission screens ask of the rest of the game, through its folders' contracts.
#include <glm/vec3.hpp>

namespace hc {

class Component;
class Engine;
class Object;

// The scene's ad manager is asked for an interstitial.
void requestInterstitial(Component& from);
// Where "Main" puts the player when it next loads: beside this marker.
void rememberPlayerPosition(Engine& engine, glm::vec3 markerPosition);
// The button sound of a screen: the audio source on its object, when it has one.
void playClick(Object& screen);

}  // namespace hc
