#pragma once
// The player's guns. Every shot costs one of the bullets kept in the stored settings, flashes at the muzzle,
// plays the gun sound and casts a ray along the aim (straight ahead, pitched up or down while the player
// aims): a car that it hits is sent "ApplyDamageCar" with the point hit, anything else "ApplyDamage" 30. Out of
// bullets, the shooting animation stops and the bullet shop opens. Shoot is called by the shooting animations' events.
#include "platform/audio/AudioSource.h"
#include "platform/core/Component.h"

namespace hc {

class Gun : public Component {
 public:
  static constexpr float kDamage = 30.0f;

  ObjectHandle gunPos;     // the muzzle: where the flash appears and which way it faces
  Handle<AudioSource> gs;  // the gun sound: the one on this object

  void start() override;
  void Shoot();

  static void describe(TypeBuilder<Gun>& t);
};

}  // namespace hc
