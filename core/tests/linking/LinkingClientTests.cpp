// A library linked only against the shared core (hidden visibility, undefined symbols
// refused at link time) derives from its exported classes and runs a task queue.
#include <gtest/gtest.h>

#include <string>

#include "LinkingClient.h"

namespace {

struct QueueCase {
  int32_t tasks;
  int32_t threads;
};

class LinkingClient : public ::testing::TestWithParam<QueueCase> {};

TEST_P(LinkingClient, RunsEveryTaskOnceAndFreesEveryObject) {
  const QueueCase c = GetParam();
  LinkingClientResult result;
  ASSERT_EQ(LinkingClientRunQueue(c.tasks, c.threads, &result), 0);
  EXPECT_EQ(result.pushResult, 0);
  EXPECT_EQ(result.tasksRun, c.tasks);
  EXPECT_EQ(result.tasksCompleted, c.tasks);
  EXPECT_EQ(result.sum, int64_t(c.tasks) * (c.tasks + 1) / 2);
  EXPECT_EQ(result.recordValue, c.tasks);
  EXPECT_EQ(result.objectsAlive, 0);
}

INSTANTIATE_TEST_SUITE_P(Queues, LinkingClient,
                         ::testing::Values(QueueCase{0, 1}, QueueCase{1, 1}, QueueCase{200, 1}, QueueCase{500, 4}),
                         [](const ::testing::TestParamInfo<QueueCase>& info) {
                           return std::to_string(info.param.tasks) + "_tasks_" + std::to_string(info.param.threads) +
                                  "_threads";
                         });

}  // namespace
