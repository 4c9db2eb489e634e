// harbor-city-bench WORKLOAD [options]: each workload warms up, measures, and ends with one line of
// key=value words.
#include <cstdio>
#include <cstring>
#include <string>

#include "bench/Bench.h"

namespace hc::bench {
// Takes the argument right after the first match of the name. The bound i + 1 < size() ignores a
// name in last place, which has no value, so the fallback is returned. Text that does not begin
// with a number makes std::stoll throw.
long long intArg(const Args& args, const std::string& name, long long fallback) {
  for (size_t i = 0; i + 1 < args.size(); ++i)
    if (args[i] == name) return std::stoll(args[i + 1]);
  return fallback;
}
std::string textArg(const Args& args, const std::string& name, const std::string& fallback) {
  for (size_t i = 0; i + 1 < args.size(); ++i)
    if (args[i] == name) return args[i + 1];
  return fallback;
}
}  // namespace hc::bench

int main(int argc, char** argv) {
  struct Workload {
    const char* name;
    int (*run)(const hc::bench::Args&);
  };
  const Workload workloads[] = {
      {"core", hc::bench::core},       {"physics", hc::bench::physics}, {"city", hc::bench::city},
      {"navbake", hc::bench::navbake}, {"anim", hc::bench::anim},       {"ui", hc::bench::ui},
  };
  if (argc >= 2) {
    // Options begin after the workload's name: `physics --steps 100` gives args "--steps" and
    // "100".
    hc::bench::Args args(argv + 2, argv + argc);
    for (const Workload& w : workloads)
      if (std::strcmp(argv[1], w.name) == 0) return w.run(args);
  }
  // Reached with no workload name or with one that is not in the table.
  std::fprintf(stderr, "usage: harbor-city-bench WORKLOAD [options]\nworkloads:");
  for (const Workload& w : workloads) std::fprintf(stderr, " %s", w.name);
  std::fprintf(stderr, "\n");
  return 2;
}
