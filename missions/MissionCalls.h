#pragma once
// What the mission screens ask of the rest of the game, through its folders' contracts.
#include <glm/vec3.hpp>

namespace hc {

class Component;
class Engine;
class Object;
struct Contact;

// The scene's ad manager is asked for an interstitial.
void requestInterstitial(Component& from);
// Where "Main" puts the player when it next loads: beside this marker.
void rememberPlayerPosition(Engine& engine, glm::vec3 markerPosition);
// Whether the other side of a contact is tagged `tag` (its collider's object or its body).
bool touchedBy(const Contact& c, const char* tag);
// The object so tagged on the other side of a contact (its collider's object, else its body), or null: the
// one whose colliders a zone counts as one visitor.
Object* taggedToucher(const Contact& c, const char* tag);
// The button sound of a screen: the audio source on its object, when it has one.
void playClick(Object& screen);

}  // namespace hc
