#pragma once
// How a breakable car takes damage (the enemy car, the car-breaking mission's car): a melee hit volume or
// another car reaching its trigger volume is one hit from its first contact until its last one ends, a
// gunshot is one hit where it struck, and every hit spends life and throws a spark until the life is gone.
// Each car type is one row of values; what its life then does (a wreck, a blast in stages) is its own.
#include <glm/vec3.hpp>

#include "platform/core/Component.h"
#include "platform/physics/Touches.h"

namespace hc {

struct CarDamageValues {
  float punch;        // a fist (a "Punch" volume)
  float ram;          // another car
  float shot;         // a gunshot
  float sparkHeight;  // a fist's or a ram's spark, above the car's origin
};

// The breakable cars, one row each.
inline constexpr CarDamageValues kEnemyCarDamage{.punch = 25.0f, .ram = 50.0f, .shot = 30.0f, .sparkHeight = 1.4f};
inline constexpr CarDamageValues kDestroyNKillDamage{.punch = 25.0f, .ram = 50.0f, .shot = 100.0f, .sparkHeight = 1.4f};

class CarDamage {
 public:
  explicit CarDamage(const CarDamageValues& values) : values_(values) {}

  // The car's trigger contacts: a new hitter spends `life`.
  void enter(Component& car, float& life, const Contact& c);
  void exit(Component& car, const Contact& c);
  // A gunshot at `point` (logged, as the gun's hit is).
  void shot(Component& car, float& life, glm::vec3 point);
  // The car switched off: what touched it starts afresh.
  void clear() { touches_.clear(); }

  const CarDamageValues& values() const { return values_; }

 private:
  void hit(Component& car, float& life, float damage, glm::vec3 sparkAt);
  CarDamageValues values_;
  Touches touches_;
};

}  // namespace hc
