/*
 * Looks the service up before making one, so later callers share it.
 */
#include "platform/render/Screen.h"

#include "platform/core/Engine.h"

namespace hc {

Screen& Screen::of(Engine& engine) {
  if (Screen* s = engine.service<Screen>()) return *s;
  return engine.makeService<Screen>();
}

}  // namespace hc
