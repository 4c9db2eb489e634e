#pragma once
// A bare cash display (no prefix), as the shops show it.
#include "platform/core/Component.h"
#include "platform/ui/Widgets.h"

namespace hc {

class CashCanvs : public Component {
 public:
  Handle<Text> txt;

  void update() override;
  static void describe(TypeBuilder<CashCanvs>& t);

 private:
  float shown_ = 0.0f;
  Handle<Text> shownOn_;  // the text that shows `shown_`; the text is rebuilt only when either changes
};

}  // namespace hc
