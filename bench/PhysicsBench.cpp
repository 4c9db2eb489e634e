// The physics workload: 2,000 boxes on a ground among 500 triggers, through the engine beside raw Bullet.
#include <cstdio>

#include "bench/Bench.h"

namespace hc::bench {

int physics(const Args&) {
  std::fprintf(stderr, "physics: the physics world is not built yet\n");
  return 1;
}

}  // namespace hc::bench
