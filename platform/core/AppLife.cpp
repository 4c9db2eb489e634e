// The app's life on a phone: to the background and back, and low memory (Engine.h).
#include "platform/core/Engine.h"
#include "platform/core/Object.h"
#include "platform/core/Registry.h"
#include "platform/core/Scene.h"

namespace hc {

namespace {
// Every component of the scene that has the operation gets the call (a rare event: the whole scene is
// walked, in scene order).
void broadcast(Scene& scene, std::string_view op, const Value& arg) {
  for (size_t i = 0; i < scene.objects().size(); ++i) {
    Object* o = scene.objects()[i].get();
    if (!o || o->destroying()) continue;
    for (const auto& c : o->components())
      if (const OpDesc* d = c->type().op(op); d && c->enabled() && o->activeInHierarchy()) d->call(*c, arg);
  }
}
}  // namespace

void Engine::appEvent(AppEvent e) {
  switch (e) {
    case AppEvent::Background: {
      if (background_) return;
      background_ = true;
      if (Scene* s = scene()) broadcast(*s, "OnApplicationPause", Value(true));
      for (auto& [id, f] : appListeners_) f(e);
      const bool saved = !settings().saving() || settings().flush();
      log().info(saved ? "App: in the background; the game is paused and its progress saved"
                       : "App: in the background; the game is paused, but its progress could not be saved");
      return;
    }
    case AppEvent::Foreground:
      if (!background_) return;
      background_ = false;
      if (Scene* s = scene()) broadcast(*s, "OnApplicationPause", Value(false));
      for (auto& [id, f] : appListeners_) f(e);
      log().info("App: back in the foreground");
      return;
    case AppEvent::LowMemory:
      for (auto& [id, f] : appListeners_) f(e);
      log().info("App: memory is low; what can be rebuilt was let go");
      return;
  }
}

}  // namespace hc
