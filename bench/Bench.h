#pragma once
// The benchmark workloads of harbor-city-bench, one function each (bench/main.cpp lists them).
#include <chrono>
#include <ctime>
#include <string>
#include <vector>

namespace hc::bench {

using Args = std::vector<std::string>;

int core(const Args& args);
int physics(const Args& args);
int city(const Args& args);
int navbake(const Args& args);
int anim(const Args& args);
int ui(const Args& args);

inline double nowSeconds() {
  using namespace std::chrono;
  return duration<double>(steady_clock::now().time_since_epoch()).count();
}

// CPU time of the calling thread: on a shared machine it counts what the workload did, not the time it
// waited for a core.
inline double threadCpuSeconds() {
  timespec ts{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
  return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) * 1e-9;
}

// CPU time of the whole process: the calling thread and the engine's workers.
inline double processCpuSeconds() {
  timespec ts{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
  return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) * 1e-9;
}

// "--name VALUE" from the arguments, or the fallback.
long long intArg(const Args& args, const std::string& name, long long fallback);
// "--name TEXT" from the arguments, or the fallback.
std::string textArg(const Args& args, const std::string& name, const std::string& fallback);

}  // namespace hc::bench
