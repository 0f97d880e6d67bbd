// Stopwatch laps, frozen elapsed time after Stop, bad lap indices and differences.
#include <gtest/gtest.h>
#include <unistd.h>

#include "QVStopwatch.h"

// Times real sleeps, so the checks use lower bounds and wide margins instead of exact durations.
// Start drops old laps, Split ends the current lap, and Stop ends the last one and fixes the
// elapsed time.
TEST(Stopwatch, NeverStartedMeasuresFromTheEpoch) {
  QVStopwatch sw;
  const timeval now = QVStopwatch::Now();
  const double expected = double(now.tv_sec) * 1e6 + double(now.tv_usec);
  EXPECT_NEAR(expected, sw.ElapsedMicroseconds(), 1e6);
}

TEST(Stopwatch, LapsAndBadIndices) {
  QVStopwatch sw;
  sw.Start();
  usleep(2000);
  sw.Split();
  usleep(3000);
  sw.Split();
  sw.Stop();
  EXPECT_GE(sw.SplitMicroseconds(0), 2000);
  EXPECT_GE(sw.SplitMicroseconds(1), 3000);
  EXPECT_GE(sw.SplitMicroseconds(2), 0);
  // Two splits and a stop make three laps that join without gaps, so their sum is the whole
  // elapsed time.
  EXPECT_DOUBLE_EQ(sw.ElapsedMicroseconds(),
                   sw.SplitMicroseconds(0) + sw.SplitMicroseconds(1) + sw.SplitMicroseconds(2));
  EXPECT_DOUBLE_EQ(sw.SplitMicroseconds(1) / 1000.0, sw.SplitMilliseconds(1));
  // A bad index gives -1 in every unit; it is not scaled to -0.001 for milliseconds.
  EXPECT_EQ(-1, sw.SplitMilliseconds(5));
  EXPECT_EQ(-1, sw.SplitMicroseconds(3));
  EXPECT_EQ(-1, sw.SplitSeconds(-1));
}

TEST(Stopwatch, ElapsedIsFrozenAfterStopAndStartBeginsAnew) {
  QVStopwatch sw;
  sw.Start();
  usleep(1000);
  sw.Stop();
  const double frozen = sw.ElapsedMilliseconds();
  usleep(3000);
  EXPECT_EQ(frozen, sw.ElapsedMilliseconds());
  EXPECT_GT(sw.ClockMilliseconds(), frozen);
  sw.Start();
  EXPECT_EQ(-1, sw.SplitMicroseconds(0));
  // Had the old start time been kept, the 3 ms sleep would push the elapsed time past this limit.
  EXPECT_LT(sw.ElapsedMilliseconds(), frozen + 3.0);
}

TEST(Stopwatch, GivenStartAndDifferences) {
  const timeval a{100, 250000}, b{98, 750000};
  // The result is second minus first: 98.75 s - 100.25 s = -1.5 s, with the sign kept.
  EXPECT_DOUBLE_EQ(-1500000.0, QVStopwatch::DiffMicroseconds(a, b));
  EXPECT_DOUBLE_EQ(-1500.0, QVStopwatch::DiffMilliseconds(a, b));
  EXPECT_DOUBLE_EQ(-1.5, QVStopwatch::DiffSeconds(a, b));
  QVStopwatch sw(QVStopwatch::Now());
  EXPECT_LT(sw.ElapsedSeconds(), 5.0);
}
