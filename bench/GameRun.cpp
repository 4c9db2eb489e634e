/*
 * Assembles what a workload runs on: components are registered before the engine is constructed,
 * then services and content are attached once both members exist.
 */
#include "bench/GameRun.h"

#include <cstdlib>
#include <string>

#include "app/GameModules.h"

namespace hc::bench {

std::filesystem::path contentDir(const Args& args) {
  std::string given = textArg(args, "--content", "");
  if (!given.empty()) return given;
  // A variable that is set but empty still wins over the built-in path.
  if (const char* env = std::getenv("HC_CONTENT_DIR")) return env;
  return HC_BENCH_CONTENT_DIR;
}

EngineConfig GameRun::config(uint64_t seed) {
  registerGame();
  EngineConfig cfg;
  cfg.seed = seed;
  cfg.logToStderr = false;
  return cfg;
}

GameRun::GameRun(const Args& args, uint64_t seed) : engine(config(seed)), content(contentDir(args), engine.log()) {
  installServices(engine);
  engine.setContent(&content);
}

}  // namespace hc::bench
