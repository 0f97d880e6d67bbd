// The change coalescer: one call once the notices settle, measured on the real timer and stepped
// on a clock of the test's own; disabled it calls nothing, and its timer runs only while a notice
// waits.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTest>

#include <cstdint>
#include <vector>

#include "BRPeriodicChange.h"

namespace {

TEST(PeriodicChange, OneNoticeCallsBackOnceBetweenOneAndTwoIntervals) {
  BRPeriodicChange change;
  change.setInterval(250);
  QElapsedTimer clock;
  std::vector<qint64> calls;
  change.callback = [&] { calls.push_back(clock.elapsed()); };
  clock.start();
  change.tickle();
  EXPECT_TRUE(change.pending());
  QTest::qWait(900);
  ASSERT_EQ(calls.size(), 1u);
  EXPECT_GE(calls[0], 250);
  EXPECT_LT(calls[0], 500 + 150) << "between one and two intervals (and the machine's slack)";
  EXPECT_FALSE(change.pending()) << "the timer stops once it called back";
}

TEST(PeriodicChange, ABurstCallsBackOnceAfterItsLastNotice) {
  // Notices every 100 ms for two seconds, on the test's clock; the timer's ticks stepped by hand.
  int64_t now = 0;
  BRPeriodicChange change;
  change.setInterval(250);
  change.setClock([&] { return now; });
  std::vector<int64_t> calls;
  change.callback = [&] { calls.push_back(now); };
  for (; now <= 2000; now += 10) {
    if (now % 100 == 0) change.tickle();
    if (now % 250 == 0 && change.pending()) change.onLastUpdateTimeout();
  }
  EXPECT_TRUE(calls.empty());
  for (; now <= 3000; now += 10)
    if (now % 250 == 0 && change.pending()) change.onLastUpdateTimeout();
  ASSERT_EQ(calls.size(), 1u);
  EXPECT_GE(calls[0], 2000 + 250);
  EXPECT_LE(calls[0], 2000 + 500);
}

TEST(PeriodicChange, DisabledNothingAndDisablingDropsThePendingCall) {
  int64_t now = 0;
  BRPeriodicChange change;
  change.setClock([&] { return now; });
  int calls = 0;
  change.callback = [&] { ++calls; };
  change.setEnabled(false);
  change.tickle();
  EXPECT_FALSE(change.pending());
  change.setEnabled(true);
  now = 1000;
  change.onLastUpdateTimeout();
  EXPECT_EQ(calls, 0) << "enabling calls nothing by itself";
  change.tickle();
  EXPECT_TRUE(change.pending());
  change.setEnabled(false);
  EXPECT_FALSE(change.pending());
  now = 5000;
  change.onLastUpdateTimeout();
  EXPECT_EQ(calls, 0);
}

}  // namespace
