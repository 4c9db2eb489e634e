#pragma once
// What the shell asks of the ad manager, through its shared instance.
namespace hc {
class Engine;
void showInterstitial(Engine& engine);
void showRewardedVideo(Engine& engine);
}  // namespace hc
