#pragma once
// Shows on the player the weapon object named like the selected shop item, and hides the others (all of
// them with nothing selected: bare fists).
#include <vector>

#include "platform/core/Component.h"

namespace hc {

class GetSelectedItem : public Component {
 public:
  std::vector<ObjectHandle> items;

  void start() override;
  void GetSelected();

  static void describe(TypeBuilder<GetSelectedItem>& t);
};

}  // namespace hc
