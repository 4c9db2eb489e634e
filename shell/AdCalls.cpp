#include "shell/AdCalls.h"

namespace hc {
// Replaced by the ad manager's calls as soon as it lands.
void showInterstitial(Engine&) {}
void showRewardedVideo(Engine&) {}
}  // namespace hc
