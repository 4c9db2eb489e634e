// The console while a full-screen advert holds the game (a window presents adverts; headless runs close them at
// once, so nothing waits there). A script plays as a player would: a command that acts on the game or reads it
// first waits, as a player waits, for the advert to close, which under scripted play it does by itself once it
// may (an interstitial after 3 s, a video at its end, in the frames' real time). Passing time, pictures, holding
// keys, fingers (which may close it) and `ads` itself go on under the advert, so a script can watch one: the
// frames that `step` and `wait` run under it are real frames in which the game stands still.
#include <algorithm>
#include <array>

#include "app/Console.h"
#include "platform/core/Engine.h"

namespace hc {

namespace {
// A minute of frames: far longer than any advert that closes itself.
constexpr int kMostAdvertFrames = 60 * 60;
}  // namespace

bool Console::passesUnderAdvert(std::string_view command) {
  static constexpr std::array<std::string_view, 12> kPassing = {
      "ads", "down", "expect", "finger", "help", "log", "quit", "screenshot", "stats", "step", "up", "wait"};
  return std::find(kPassing.begin(), kPassing.end(), command) != kPassing.end();
}

std::string Console::waitOutAdvert() {
  for (int i = 0; i < kMostAdvertFrames && engine_.held() && !engine_.quitRequested(); ++i) advanceFrame();
  return engine_.held() ? "an advert still holds the game after a minute; it has to be closed first" : "";
}

}  // namespace hc
