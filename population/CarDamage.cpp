#include "population/CarDamage.h"

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Object.h"
#include "platform/core/Value.h"
#include "platform/physics/ContactSide.h"

namespace hc {

namespace {

// What a contact on a car is, as damage: a melee hit volume ("Punch": the collider's own object) or another
// car ("Car": the collider's object, else its body's). Null for anything else and for the car itself.
Object* hitter(const Contact& c, const Object& self, bool& isCar) {
  Object* o = c.other.get();
  if (o && o->compareTag("Punch")) return isCar = false, o;
  Object* car = taggedSide(c, "Car");
  if (!car || car == &self) return nullptr;
  isCar = true;
  return car;
}

}  // namespace

void CarDamage::enter(Component& car, float& life, const Contact& c) {
  bool isCar = false;
  Object* by = hitter(c, car.object(), isCar);
  if (!by || !touches_.begins(*by)) return;
  hit(car, life, isCar ? values_.ram : values_.punch,
      car.transform().position() + glm::vec3(0, values_.sparkHeight, 0));
}

void CarDamage::exit(Component& car, const Contact& c) {
  bool isCar = false;
  if (Object* by = hitter(c, car.object(), isCar)) touches_.ends(*by);
}

void CarDamage::shot(Component& car, float& life, glm::vec3 point) {
  car.log().info(vec3Text(point));
  hit(car, life, values_.shot, point);
}

void CarDamage::hit(Component& car, float& life, float damage, glm::vec3 sparkAt) {
  if (life <= 0.0f) return;
  life -= damage;
  car.engine().spawn("Spark", sparkAt);
}

}  // namespace hc
