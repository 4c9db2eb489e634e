#pragma once
// Switches on one pedestrian picked at random among its variants, so that a spot of the city does not
// always show the same person.
#include <vector>

#include "platform/core/Component.h"

namespace hc {

class RandomAIPed : public Component {
 public:
  std::vector<ObjectHandle> peds;

  void start() override;
  static void describe(TypeBuilder<RandomAIPed>& t);
};

}  // namespace hc
