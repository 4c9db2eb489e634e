#pragma once
// The game as a workload runs it: every module registered, an engine with the game's services and no log
// on stderr, and the game's content (`--content DIR`, else $HC_CONTENT_DIR, else the tree's content/).
#include <cstdint>
#include <filesystem>

#include "bench/Bench.h"
#include "platform/content/ContentLoader.h"
#include "platform/core/Engine.h"

namespace hc::bench {

std::filesystem::path contentDir(const Args& args);

struct GameRun {
  explicit GameRun(const Args& args, uint64_t seed = 1);
  Engine engine;
  ContentLoader content;

 private:
  static EngineConfig config(uint64_t seed);
};

}  // namespace hc::bench
