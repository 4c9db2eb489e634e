#pragma once
// The muzzle flash of a shot: the component of the "GunParticles" effect template. Each copy removes itself a fixed
// lifetime (game time) after it was spawned, on its own schedule; it is not attached to what was hit.
#include "platform/core/Component.h"

namespace hc {

class GunParticles : public Component {
 public:
  static constexpr double kLifetime = 0.1;
  void awake() override;
  static void describe(TypeBuilder<GunParticles>&) {}
};

}  // namespace hc
