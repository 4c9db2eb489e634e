#pragma once
// Who is touching a volume, one entry per character or car: something built of several colliders (a
// character's capsule and its trigger volume, a car's body parts) touches from its first contact until
// its last one ends, so that one walk-in or one hit counts once.
#include <algorithm>
#include <vector>

#include "platform/core/Object.h"

namespace hc {

class Touches {
 public:
  // True when `who` starts touching (its first contact).
  bool begins(const Object& who) {
    std::erase_if(touching_, [](const Touch& t) { return !t.who; });
    for (auto& t : touching_)
      if (t.who == who.handle()) return ++t.contacts, false;
    touching_.push_back({who.handle(), 1});
    return true;
  }
  // True when `who` stops touching (its last contact ended).
  bool ends(const Object& who) {
    for (size_t i = 0; i < touching_.size(); ++i)
      if (touching_[i].who == who.handle()) {
        if (--touching_[i].contacts > 0) return false;
        touching_.erase(touching_.begin() + static_cast<long>(i));
        return true;
      }
    return false;
  }
  // A volume switched off gets no exits for what touched it: it starts afresh when it comes back.
  void clear() { touching_.clear(); }

 private:
  struct Touch {
    ObjectHandle who;
    int contacts;
  };
  std::vector<Touch> touching_;
};

}  // namespace hc
