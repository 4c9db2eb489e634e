#pragma once
// Which zones a job car is inside: a car built of several colliders meets a drop zone once per collider,
// but drives into it once, from its first contact until its last one ends.
#include <algorithm>
#include <vector>

#include "platform/core/Handle.h"
#include "platform/core/Object.h"

namespace hc::jobs {

class ZoneContacts {
 public:
  // True on the first contact with `zone`.
  bool enters(const Object& zone) {
    std::erase_if(inside_, [](const Inside& i) { return !i.zone; });
    for (auto& i : inside_)
      if (i.zone == zone.handle()) return ++i.contacts, false;
    inside_.push_back({zone.handle(), 1});
    return true;
  }
  void leaves(const Object& zone) {
    for (size_t i = 0; i < inside_.size(); ++i)
      if (inside_[i].zone == zone.handle()) {
        if (--inside_[i].contacts <= 0) inside_.erase(inside_.begin() + static_cast<long>(i));
        return;
      }
  }
  void clear() { inside_.clear(); }

 private:
  struct Inside {
    ObjectHandle zone;
    int contacts;
  };
  std::vector<Inside> inside_;
};

}  // namespace hc::jobs
