#pragma once
// The HUD's cash display: "Cash: " and the stored cash, every frame. Holding P adds 100 cash a frame.
#include "platform/core/Component.h"
#include "platform/ui/Widgets.h"

namespace hc {

class TotalCash : public Component {
 public:
  static constexpr float kCheat = 100.0f;

  Handle<Text> cashText;  // the text on this object

  void start() override;
  void update() override;
  static void describe(TypeBuilder<TotalCash>& t);

 private:
  float shown_ = 0.0f;
  Handle<Text> shownOn_;  // the text that shows `shown_`; the text is rebuilt only when either changes
};

}  // namespace hc
