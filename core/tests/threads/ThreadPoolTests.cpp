// The thread pool: a worker per job at once, reuse of idle workers in the order they
// became idle, retirement of long-idle workers.
#include <gtest/gtest.h>

#include <CoreFoundation/CFDate.h>
#include <sys/stat.h>

#include <atomic>
#include <string>

#include "CBaseThreadPool.h"
#include "QVThread.h"
#include "QVThreadPool.h"
#include "ThreadTestSupport.h"

namespace {

// Pools made here run until the process ends, like the shared one.
CBaseThreadPool* NewPool() {
  auto* pool = new CBaseThreadPool;
  EXPECT_EQ(pool->StartThreads(), 0);
  return pool;
}

// Jobs live on the test's stack and are used by a worker through a plain pointer, so a test must
// wait for the job before it returns. The pointers have to be set before the push.
struct Job {
  TestGate* gate = nullptr;  // waited at before finishing, when set
  TestCounter* started = nullptr;
  TestCounter* finished = nullptr;
  std::atomic<uint32_t> tid{0};
};

void RunJob(void* context) {
  auto* job = static_cast<Job*>(context);
  // Stored before any signal, so a test that has waited for started or finished can rely on it.
  job->tid = QVThreadGetCurrentThreadID();
  if (job->started) job->started->Add();
  if (job->gate) job->gate->Pass();
  if (job->finished) job->finished->Add();
}

// Linux lists a thread under this path only while it exists. The loop allows about 5 seconds,
// since a retired worker may need a moment to end.
bool ThreadEnded(uint32_t tid) {
  std::string path = "/proc/self/task/" + std::to_string(tid);
  struct stat st;
  for (int i = 0; i < 5000; ++i) {
    if (stat(path.c_str(), &st) != 0) return true;
    QVThreadSleep(1);
  }
  return false;
}

TEST(ThreadPool, ThreeJobsGetThreeWorkersRunningTogether) {
  CBaseThreadPool* pool = NewPool();
  TestGate gate;
  TestCounter started, finished;
  Job jobs[3];
  for (Job& j : jobs) {
    j.gate = &gate;
    j.started = &started;
    j.finished = &finished;
    pool->Push(&RunJob, &j);
  }
  // All three are inside their job at the same moment.
  ASSERT_TRUE(started.WaitFor(3));
  EXPECT_EQ(pool->WorkerCount(), 3);
  EXPECT_EQ(pool->BusyCount(), 3);
  gate.Open();
  ASSERT_TRUE(finished.WaitFor(3));
  // The finished count rises inside the job, before its worker is idle again, so idleness needs a
  // wait of its own.
  EXPECT_TRUE(pool->WaitForIdleCount(3, 10000));
  EXPECT_NE(jobs[0].tid, jobs[1].tid);
  EXPECT_NE(jobs[1].tid, jobs[2].tid);
  EXPECT_NE(jobs[0].tid, jobs[2].tid);
}

TEST(ThreadPool, IdleWorkerIsReused) {
  CBaseThreadPool* pool = NewPool();
  Job first, second;
  pool->Push(&RunJob, &first);
  // Waiting for the job alone would not do: a push while the worker is still busy would bring in a
  // second one.
  ASSERT_TRUE(pool->WaitForIdleCount(1, 10000));
  TestCounter finished;
  second.finished = &finished;
  pool->Push(&RunJob, &second);
  ASSERT_TRUE(finished.WaitFor(1));
  EXPECT_EQ(second.tid, first.tid);
  EXPECT_EQ(pool->WorkerCount(), 1);
}

TEST(ThreadPool, LongestIdleWorkerGetsTheNextJob) {
  CBaseThreadPool* pool = NewPool();
  TestGate gateA, gateB;
  TestCounter started;
  Job a, b, c;
  a.gate = &gateA;
  b.gate = &gateB;
  a.started = b.started = &started;
  pool->Push(&RunJob, &a);
  pool->Push(&RunJob, &b);
  ASSERT_TRUE(started.WaitFor(2));
  // b's worker goes idle first, then a's.
  gateB.Open();
  // The second gate stays shut until this worker is idle, which fixes the order b, then a. Taking
  // the most recently idle worker would give a's thread below.
  ASSERT_TRUE(pool->WaitForIdleCount(1, 10000));
  gateA.Open();
  ASSERT_TRUE(pool->WaitForIdleCount(2, 10000));
  TestCounter finished;
  c.finished = &finished;
  pool->Push(&RunJob, &c);
  ASSERT_TRUE(finished.WaitFor(1));
  EXPECT_EQ(c.tid, b.tid);
}

TEST(ThreadPool, WorkersIdleMoreThanTwentySecondsAreRetired) {
  CBaseThreadPool* pool = NewPool();
  Job first;
  pool->Push(&RunJob, &first);
  ASSERT_TRUE(pool->WaitForIdleCount(1, 10000));
  // Taken once the worker is idle, so the times passed below stand for idle periods of just over
  // 10 and 25 seconds, on either side of the limit of 20, without any real waiting.
  double now = CFAbsoluteTimeGetCurrent();
  pool->RemoveUnusedThreads(now + 10.0);
  EXPECT_EQ(pool->WorkerCount(), 1);
  pool->RemoveUnusedThreads(now + 25.0);
  EXPECT_EQ(pool->WorkerCount(), 0);
  EXPECT_EQ(pool->IdleCount(), 0);
  // Dropping the worker from the counts is not enough; its thread must really end.
  EXPECT_TRUE(ThreadEnded(first.tid));
  // The next job gets a new worker.
  TestCounter finished;
  Job second;
  second.finished = &finished;
  pool->Push(&RunJob, &second);
  ASSERT_TRUE(finished.WaitFor(1));
  EXPECT_NE(second.tid, first.tid);
  EXPECT_EQ(pool->WorkerCount(), 1);
}

TEST(ThreadPool, BusyWorkersAreNeverRetired) {
  CBaseThreadPool* pool = NewPool();
  TestGate gate;
  TestCounter started, finished;
  Job job;
  job.gate = &gate;
  job.started = &started;
  job.finished = &finished;
  pool->Push(&RunJob, &job);
  ASSERT_TRUE(started.WaitFor(1));
  // Far beyond the limit, so only being busy can keep this worker.
  pool->RemoveUnusedThreads(CFAbsoluteTimeGetCurrent() + 1000.0);
  EXPECT_EQ(pool->WorkerCount(), 1);
  gate.Open();
  ASSERT_TRUE(finished.WaitFor(1));
  // Keeps the gate and counters on this stack alive until the worker has left RunJob.
  ASSERT_TRUE(pool->WaitForIdleCount(1, 10000));
}

TEST(ThreadPool, JobWhoseWorkerCannotStartWaitsAndRunsOnceThreadsCanBeMade) {
  CBaseThreadPool* pool = NewPool();
  TestCounter finished;
  Job job;
  job.finished = &finished;
  {
    ThreadCreationRefused refused;
    // Success means that the job was accepted, even though no worker can be created for it yet.
    EXPECT_EQ(pool->Push(&RunJob, &job), 0);
    EXPECT_FALSE(finished.WaitFor(1, 400));  // the dispatcher retries meanwhile
    EXPECT_EQ(pool->WorkerCount(), 0);
  }
  // The block has ended and thread creation works again, so the waiting job must run without a
  // second push.
  ASSERT_TRUE(finished.WaitFor(1));
  EXPECT_EQ(pool->WorkerCount(), 1);
  EXPECT_TRUE(pool->WaitForIdleCount(1, 10000));
}

TEST(ThreadPool, SharedPoolRunsPushedJobs) {
  TestCounter finished;
  Job jobs[8];
  for (Job& j : jobs) {
    j.finished = &finished;
    EXPECT_EQ(QVThreadPoolPush(&RunJob, &j), 0);
  }
  // Also keeps the jobs array valid until all eight have stored their results.
  EXPECT_TRUE(finished.WaitFor(8));
  EXPECT_EQ(QVThreadPoolPush(nullptr, nullptr), kQVResultBadParam);
}

}  // namespace
