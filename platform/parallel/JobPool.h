#pragma once
// A small pool of worker threads for the frame's independent work (the crowd's regions, ...). One call hands
// out `count` jobs, numbered 0 to count - 1, to the workers and to the calling thread, and returns when all
// of them are done. Which thread runs a job is left to chance, so a job writes only what is its own: results
// then do not depend on the number of threads.
//
// The engine's pool (`JobPool::of`) is made on first use with one thread per core, at most kDefaultThreads,
// or the count in the environment variable HC_THREADS (at most kMaxThreads); `use` replaces it (a test
// comparing thread counts, the benchmark's --threads).
// With one thread, or one job, everything runs on the calling thread.
#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <thread>
#include <type_traits>
#include <vector>

namespace hc {

class Engine;

class JobPool {
 public:
  static constexpr int kMaxThreads = 8;
  static constexpr int kDefaultThreads = 4;
  static constexpr size_t kMaxJobs = (1u << 20) - 1;

  // `threads` counts the calling thread: 1 makes no worker.
  explicit JobPool(int threads);
  ~JobPool();
  JobPool(const JobPool&) = delete;
  JobPool& operator=(const JobPool&) = delete;

  int threads() const { return static_cast<int>(workers_.size()) + 1; }
  // Runs job(i) for every i in [0, count) and waits for all of them. Not re-entrant: a job does not call run.
  // At most kMaxJobs jobs a call. The callable is used where it stands (nothing is copied or allocated).
  template <class F>
  void run(size_t count, F&& job) {
    using Fn = std::remove_reference_t<F>;
    runJob(count, Job{const_cast<void*>(static_cast<const void*>(std::addressof(job))),
                      [](void* f, size_t i) { (*static_cast<Fn*>(f))(i); }});
  }

  // Between calls the workers sleep; a call wakes them. A caller whose last jobs are still running on
  // workers waits for them spinning at most kSpinMicros, then sleeps until the last one is done.
  static constexpr int kSpinMicros = 5;

  static JobPool& of(Engine& engine);
  static JobPool& use(Engine& engine, int threads);
  // The default count: HC_THREADS when set, else the machine's cores, at most kDefaultThreads.
  static int defaultThreads();

 private:
  // One call's work: the caller's callable and how to call it.
  struct Job {
    void* self;
    void (*call)(void* self, size_t i);
  };
  void runJob(size_t count, const Job& job);
  void work();
  // Claims and runs the next job of call `call`; false when that call has none left (or is over).
  bool runOne(uint64_t call);

  std::vector<std::thread> workers_;
  std::mutex mutex_;
  std::condition_variable wake_;
  // The call's number, its job count and the next job, in one word, so that a worker that wakes late for a
  // call that is over can never take a job of the next one.
  std::atomic<uint64_t> ticket_{0};
  std::atomic<const Job*> job_{nullptr};
  std::atomic<size_t> done_{0};
  uint64_t calls_ = 0;  // guarded by mutex_
  bool stopping_ = false;
};

}  // namespace hc
