// The navigation bake: how long a scene's navigation mesh takes to bake from its static geometry, the
// cost that holds a scene's first frame. `--scene NAME` bakes a scene of the game's content (default
// "Main"); `--flat SIZE` bakes a ground SIZE units across instead, with `--blocks N` a grid of N x N
// buildings on it (20 x 20 units, 12-unit streets between them, 6 to 40 high). The bake is repeated and
// the median reported; nothing is read from or written to a stored mesh.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "app/GameModules.h"
#include "bench/Bench.h"
#include "bench/GameRun.h"
#include "platform/content/ContentLoader.h"
#include "platform/core/Engine.h"
#include "platform/core/Object.h"
#include "platform/core/Scene.h"
#include "platform/navigation/NavigationWorld.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/PlaneCollider.h"

namespace hc::bench {

namespace {}  // namespace

int navbake(const Args& args) {
  const int runs = static_cast<int>(std::max(1LL, intArg(args, "--runs", 5)));
  const long long flat = intArg(args, "--flat", 0);
  const long long blocks = intArg(args, "--blocks", 0);
  std::string sceneName = textArg(args, "--scene", "Main");

  GameRun game(args);
  Engine& engine = game.engine;
  if (flat > 0) {
    sceneName = "Flat" + std::to_string(flat);
    engine.setScene(std::make_unique<Scene>(engine, sceneName));
    Object& g = engine.scene()->create("Ground");
    g.add<PlaneCollider>()->size = {static_cast<float>(flat), static_cast<float>(flat)};
    const float pitch = 32.0f, first = -0.5f * pitch * static_cast<float>(blocks - 1);
    for (long long i = 0; i < blocks * blocks; ++i) {
      float h = 6.0f + static_cast<float>((i * 37) % 35);
      Object& b = engine.scene()->create("Building");
      b.transform().setPosition(
          {first + pitch * static_cast<float>(i % blocks), h * 0.5f, first + pitch * static_cast<float>(i / blocks)});
      b.add<BoxCollider>()->size = {20.0f, h, 20.0f};
    }
    if (blocks > 0) sceneName += "x" + std::to_string(blocks * blocks);
  } else {
    engine.loadScene(sceneName);
    if (!engine.scene() || engine.scene()->name() != sceneName) {
      std::fprintf(stderr, "navbake: scene \"%s\" did not load\n", sceneName.c_str());
      return 1;
    }
  }
  NavigationWorld* nav = engine.scene()->system<NavigationWorld>();
  if (!nav) return 1;
  std::vector<double> ms;
  for (int i = 0; i < runs; ++i) {
    if (!nav->rebuild()) {
      std::fprintf(stderr, "navbake: scene \"%s\" has nothing walkable\n", sceneName.c_str());
      return 1;
    }
    ms.push_back(nav->lastBake().seconds * 1e3);
  }
  std::sort(ms.begin(), ms.end());
  const NavigationWorld::BakeStats& s = nav->lastBake();
  std::printf("navbake scene=%s triangles=%zu tiles=%d polygons=%d runs=%d bake_ms=%.1f bake_max_ms=%.1f\n",
              sceneName.c_str(), s.triangles, s.tiles, s.polygons, runs, ms[ms.size() / 2], ms.back());
  return 0;
}

}  // namespace hc::bench
