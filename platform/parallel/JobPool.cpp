#include "platform/parallel/JobPool.h"

#include <sched.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>

#include "platform/core/Engine.h"

namespace hc {

JobPool::JobPool(int threads) {
  const int n = std::clamp(threads, 1, kMaxThreads);
  workers_.reserve(static_cast<size_t>(n - 1));
  for (int i = 1; i < n; ++i) workers_.emplace_back([this] { work(); });
}

JobPool::~JobPool() {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    stopping_ = true;
  }
  wake_.notify_all();
  for (std::thread& t : workers_) t.join();
}

namespace {
// ticket: call (24 bits) | job count (20 bits) | next job (20 bits)
constexpr uint64_t kJobBits = 20, kJobMask = (1u << kJobBits) - 1, kCallMask = (1u << 24) - 1;
uint64_t callOf(uint64_t t) { return t >> (2 * kJobBits); }
uint64_t countOf(uint64_t t) { return (t >> kJobBits) & kJobMask; }
uint64_t nextOf(uint64_t t) { return t & kJobMask; }
}  // namespace

bool JobPool::runOne(uint64_t call) {
  uint64_t t = ticket_.load(std::memory_order_acquire);
  for (;;) {
    if (callOf(t) != call || nextOf(t) >= countOf(t)) return false;
    if (ticket_.compare_exchange_weak(t, t + 1, std::memory_order_acq_rel, std::memory_order_acquire)) break;
  }
  const Job* job = job_.load(std::memory_order_acquire);
  job->call(job->self, static_cast<size_t>(nextOf(t)));
  // The call's last job wakes its caller, should it have gone to sleep.
  if (done_.fetch_add(1, std::memory_order_acq_rel) + 1 == countOf(t)) done_.notify_all();
  return true;
}

void JobPool::work() {
  uint64_t seen = 0;
  for (;;) {
    {
      std::unique_lock<std::mutex> lock(mutex_);
      wake_.wait(lock, [&] { return stopping_ || calls_ != seen; });
      if (stopping_) return;
      seen = calls_;
    }
    const uint64_t call = seen & kCallMask;
    while (runOne(call)) {
    }
  }
}

void JobPool::runJob(size_t count, const Job& job) {
  if (count == 0) return;
  if (workers_.empty() || count == 1 || count > kMaxJobs) {
    for (size_t i = 0; i < count; ++i) job.call(job.self, i);
    return;
  }
  uint64_t call;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    call = ++calls_ & kCallMask;
    job_.store(&job, std::memory_order_relaxed);
    done_.store(0, std::memory_order_relaxed);
    ticket_.store((call << (2 * kJobBits)) | (static_cast<uint64_t>(count) << kJobBits), std::memory_order_release);
  }
  wake_.notify_all();
  while (runOne(call)) {
  }
  // The last jobs may still be running on workers: a few microseconds' spin, then sleep until they end.
  const auto until = std::chrono::steady_clock::now() + std::chrono::microseconds(kSpinMicros);
  size_t d = done_.load(std::memory_order_acquire);
  while (d < count && std::chrono::steady_clock::now() < until) d = done_.load(std::memory_order_acquire);
  while (d < count) {
    done_.wait(d, std::memory_order_acquire);
    d = done_.load(std::memory_order_acquire);
  }
}

int JobPool::defaultThreads() {
  if (const char* s = std::getenv("HC_THREADS"); s && *s) {
    // Anything but a whole number from 1 on is left for the default.
    char* end = nullptr;
    const long n = std::strtol(s, &end, 10);
    if (*end == '\0' && n >= 1) return static_cast<int>(std::min<long>(n, kMaxThreads));
  }
  // The cores this process may run on (a CI runner or a container may be given fewer than the machine
  // has). Past four threads the frame's jobs are too few and too short to gain more than waking costs.
  int cores = static_cast<int>(std::thread::hardware_concurrency());
  cpu_set_t set;
  CPU_ZERO(&set);
  if (sched_getaffinity(0, sizeof(set), &set) == 0) cores = CPU_COUNT(&set);
  return std::clamp(cores, 1, kDefaultThreads);
}

JobPool& JobPool::of(Engine& engine) {
  if (JobPool* p = engine.service<JobPool>()) return *p;
  return engine.makeService<JobPool>(defaultThreads());
}

JobPool& JobPool::use(Engine& engine, int threads) { return engine.makeService<JobPool>(threads); }

}  // namespace hc
