#pragma once
// The stolen bag: every bump of the player against it counts one mission target. A bump lasts while the
// player stays by the bag: walking into it or pushing it along makes and breaks the contact again and again,
// and that is still one bump; it ends once the player is more than `kTouchDistance` away (on the ground).
#include "platform/core/Component.h"
#include "platform/core/Handle.h"

namespace hc {

class Bag : public Component {
 public:
  static constexpr float kTouchDistance = 1.5f;

  void onCollisionEnter(const Contact& c) override;
  void update() override;
  static void describe(TypeBuilder<Bag>& t);

 private:
  ObjectHandle toucher_;  // the player while a bump lasts
};

}  // namespace hc
