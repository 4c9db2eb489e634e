// The worker pool: every job of a call runs once and the call returns only when all have, call after call,
// whether the workers were woken ahead or not; one thread runs everything itself.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/parallel/JobPool.h"

namespace hc {
namespace {

TEST(JobPoolTest, EveryJobRunsOnceAndTheCallWaitsForAllOfThem) {
  for (int threads : {1, 2, 4, 8}) {
    SCOPED_TRACE(threads);
    JobPool pool(threads);
    EXPECT_EQ(pool.threads(), threads);
    std::vector<int> runs(97);
    // Many short calls in a row: a worker that wakes late for one call must never take a job of the next,
    // and a caller that sleeps for its last jobs is woken when they end.
    for (int call = 0; call < 2000; ++call) {
      const size_t count = 1 + static_cast<size_t>(call) % runs.size();
      pool.run(count, [&](size_t i) { ++runs[i]; });
      for (size_t i = 0; i < runs.size(); ++i) ASSERT_EQ(runs[i], i < count ? 1 : 0) << "call " << call;
      std::fill(runs.begin(), runs.end(), 0);
    }
  }
}

TEST(JobPoolTest, SeveralThreadsDoTheWorkAndOneThreadDoesItAllItself) {
  auto threadsUsed = [&](JobPool& pool) {
    std::vector<std::thread::id> who(64);
    pool.run(who.size(), [&](size_t i) {
      who[i] = std::this_thread::get_id();
      std::this_thread::sleep_for(std::chrono::milliseconds(2));  // long enough for the workers to wake
    });
    std::sort(who.begin(), who.end());
    return std::unique(who.begin(), who.end()) - who.begin();
  };
  JobPool one(1);
  EXPECT_EQ(threadsUsed(one), 1);
  JobPool four(4);
  EXPECT_GT(threadsUsed(four), 1);
}

TEST(JobPoolTest, TheEnginesPoolIsMadeOnceAndCanBeReplaced) {
  Engine engine;
  JobPool& first = JobPool::of(engine);
  EXPECT_EQ(&JobPool::of(engine), &first);
  EXPECT_GE(first.threads(), 1);
  EXPECT_LE(first.threads(), JobPool::kMaxThreads);  // (HC_THREADS may ask for more than the default)
  EXPECT_EQ(JobPool::use(engine, 3).threads(), 3);
  EXPECT_EQ(JobPool::of(engine).threads(), 3);
  EXPECT_EQ(JobPool::use(engine, 100).threads(), JobPool::kMaxThreads);
}

// HC_THREADS takes a whole number from 1 on (at most kMaxThreads); anything else leaves the default.
TEST(JobPoolTest, TheThreadCountFromTheEnvironment) {
  const char* was = std::getenv("HC_THREADS");
  const std::string saved = was ? was : "";
  unsetenv("HC_THREADS");
  const int byDefault = JobPool::defaultThreads();
  struct Case {
    const char* value;
    int threads;
  } cases[] = {
      {"3", 3},         {"1", 1},          {"99", JobPool::kMaxThreads}, {"99999999999999999999", JobPool::kMaxThreads},
      {"0", byDefault}, {"-2", byDefault}, {"four", byDefault},          {"4x", byDefault},
      {"", byDefault}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.value);
    setenv("HC_THREADS", c.value, 1);
    EXPECT_EQ(JobPool::defaultThreads(), c.threads);
  }
  if (was)
    setenv("HC_THREADS", saved.c_str(), 1);
  else
    unsetenv("HC_THREADS");
}

}  // namespace
}  // namespace hc
