#pragma once
// Which hits a car has already taken: a fist that reaches both a car's trigger volume and its body, or a
// rammer whose body is several colliders, is one hit from its first contact until its last one ends.
#include <algorithm>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Object.h"

namespace hc {

class CarTouches {
 public:
  // True when `who` starts touching (its first contact).
  bool begins(const Object& who) {
    std::erase_if(touching_, [](const Touch& t) { return !t.who; });
    for (auto& t : touching_)
      if (t.who == who.handle()) return ++t.contacts, false;
    touching_.push_back({who.handle(), 1});
    return true;
  }
  void ends(const Object& who) {
    for (size_t i = 0; i < touching_.size(); ++i)
      if (touching_[i].who == who.handle()) {
        if (--touching_[i].contacts <= 0) touching_.erase(touching_.begin() + static_cast<long>(i));
        return;
      }
  }
  void clear() { touching_.clear(); }

 private:
  struct Touch {
    ObjectHandle who;
    int contacts;
  };
  std::vector<Touch> touching_;
};

// What a contact on a car is, as damage: a melee hit volume ("Punch": the collider's own object) or another
// car ("Car": the collider's object, else its body's). Null for anything else and for the car itself.
inline Object* carHitter(const Contact& c, const Object& self, bool& isCar) {
  Object* o = c.other.get();
  if (o && o->compareTag("Punch")) return isCar = false, o;
  Object* b = c.otherBody.get();
  Object* car = o && o->compareTag("Car") ? o : (b && b->compareTag("Car") ? b : nullptr);
  if (!car || car == &self) return nullptr;
  isCar = true;
  return car;
}

}  // namespace hc
