#pragma once
// Which hits a car has already taken: a fist that reaches both a car's trigger volume and its body, or a
// rammer whose body is several colliders, is one hit from its first contact until its last one ends.
#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/physics/ContactSide.h"
#include "platform/physics/Touches.h"

namespace hc {

// What a contact on a car is, as damage: a melee hit volume ("Punch": the collider's own object) or another
// car ("Car": the collider's object, else its body's). Null for anything else and for the car itself.
inline Object* carHitter(const Contact& c, const Object& self, bool& isCar) {
  Object* o = c.other.get();
  if (o && o->compareTag("Punch")) return isCar = false, o;
  Object* car = taggedSide(c, "Car");
  if (!car || car == &self) return nullptr;
  isCar = true;
  return car;
}

}  // namespace hc
