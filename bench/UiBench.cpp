// The user-interface workload: what laying out and drawing the screen's canvases costs a frame, without
// GL (ImGui draw lists only), for the title menu and the city's HUD at 1920 x 1080.
#include <imgui.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "app/GameModules.h"
#include "bench/Bench.h"
#include "bench/GameRun.h"
#include "platform/content/ContentLoader.h"
#include "platform/core/Engine.h"
#include "platform/core/Scene.h"
#include "platform/window/UiLayer.h"

namespace hc::bench {

int ui(const Args& args) {
  const int frames = static_cast<int>(std::max(10LL, intArg(args, "--frames", 2000)));
  GameRun game(args);
  Engine& engine = game.engine;

  UiLayer layer(engine);
  std::string error;
  if (!layer.initWithoutRenderer(error)) {
    std::fprintf(stderr, "ui: %s\n", error.c_str());
    return 1;
  }
  std::string line = "ui frames=" + std::to_string(frames);
  for (const char* name : {"Title", "Main"}) {
    engine.loadScene(name);
    if (!engine.scene() || engine.scene()->name() != name) {
      std::fprintf(stderr, "ui: the scene %s did not load\n", name);
      return 1;
    }
    engine.frame();
    for (int i = 0; i < 100; ++i) layer.draw(1920, 1080);
    double t0 = nowSeconds();
    for (int i = 0; i < frames; ++i) layer.draw(1920, 1080);
    double us = (nowSeconds() - t0) * 1e6 / frames;
    char buf[160];
    std::snprintf(buf, sizeof buf, " %s_elements=%zu %s_vertices=%d %s_draw_us=%.1f", name,
                  layer.layout().elements().size(), name,
                  ImGui::GetDrawData() ? ImGui::GetDrawData()->TotalVtxCount : 0, name, us);
    line += buf;
  }
  std::printf("%s\n", line.c_str());
  return 0;
}

}  // namespace hc::bench
