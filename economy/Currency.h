#pragma once
// A cash pickup. The player touching it (walking into its trigger volume, or bumping into it) adds a whole
// amount from 20 to 79 to the stored cash and removes it; anything else touching it leaves it lying.
#include "platform/core/Component.h"

namespace hc {

class Currency : public Component {
 public:
  static constexpr int kMin = 20, kMax = 79;

  void onTriggerEnter(const Contact& c) override;
  void onCollisionEnter(const Contact& c) override;
  static void describe(TypeBuilder<Currency>&) {}

 private:
  void touched(const Contact& c);
  bool paid_ = false;  // the removal waits for the end of the frame; a second contact must not pay again
};

}  // namespace hc
