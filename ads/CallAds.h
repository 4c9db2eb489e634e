#pragma once
// Forwards UI buttons to the scene's ad manager (AdsManager._instance); does nothing when there is none.
#include "platform/core/Component.h"

namespace hc {

class CallAds : public Component {
 public:
  void ShowIntestetial();
  void ShowBaner();
  void HideBaner();
  void Showostra();

  static void describe(TypeBuilder<CallAds>& t);
};

}  // namespace hc
