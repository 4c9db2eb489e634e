/*
 * Captures the view to a PNG file whose number comes from the stored "Screen" counter, so
 * numbering carries on from the stored value.
 */
#include "shell/ScreenCap.h"

#include "platform/core/Engine.h"
#include "platform/core/Input.h"
#include "platform/core/Screenshot.h"
#include "platform/core/Settings.h"

namespace hc {

void ScreenCap::update() {
  if (!input().keyDown(Key::Return)) return;
  int n = settings().getInt("Screen");
  std::string name = "Screen" + std::to_string(n) + ".png";
  // With no data directory the bare name is used, which resolves against the working directory.
  std::filesystem::path file = engine().dataDir().empty() ? std::filesystem::path(name) : engine().dataDir() / name;
  std::string error;
  Screenshots* shots = engine().service<Screenshots>();
  if (!shots)
    log().error("Screenshot " + name + " not saved: there is no renderer in a headless run");
  else if (!shots->capture(file, kSupersize, error))
    log().error("Screenshot " + name + " not saved: " + error);
  // The counter advances after a failed capture too.
  settings().setInt("Screen", n + 1);
}

}  // namespace hc
