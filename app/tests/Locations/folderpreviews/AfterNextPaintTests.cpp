// The step folder pictures wait on: run once behind the watched widget's next paint, at the time
// limit when no paint comes, only the last one armed, none after disarm.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QWidget>

#include <functional>

#include "BRAfterNextPaint.h"

namespace {

bool RunUntil(const std::function<bool()>& done, int ms) {
  QElapsedTimer clock;
  clock.start();
  while (clock.elapsed() < ms && !done()) QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
  return done();
}

// Events for ms, whatever comes.
void RunFor(int ms) {
  RunUntil([] { return false; }, ms);
}

TEST(AfterNextPaint, RunsBehindThePaintOrAtTheLimitOnlyTheLastArmed) {
  QWidget widget;
  widget.resize(120, 80);
  widget.show();
  RunFor(100);
  BRAfterNextPaint after;

  // Behind a paint, long before the limit.
  int ran = 0;
  after.arm(&widget, 60000, [&] { ++ran; });
  widget.update();
  ASSERT_TRUE(RunUntil([&] { return ran > 0; }, 10000)) << "the paint should run the step";
  EXPECT_FALSE(after.armed());
  widget.update();
  RunFor(100);
  EXPECT_EQ(ran, 1) << "once";

  // No widget: at the limit.
  QElapsedTimer clock;
  clock.start();
  after.arm(nullptr, 50, [&] { ++ran; });
  ASSERT_TRUE(RunUntil([&] { return ran > 1; }, 10000));
  EXPECT_GE(clock.elapsed(), 45);

  // Armed again before it ran: only the second step runs.
  int first = 0;
  int second = 0;
  after.arm(&widget, 60000, [&] { ++first; });
  after.arm(&widget, 60000, [&] { ++second; });
  widget.update();
  ASSERT_TRUE(RunUntil([&] { return second > 0; }, 10000));
  EXPECT_EQ(first, 0);

  // Disarmed: nothing, neither at a paint nor at the limit.
  after.arm(&widget, 30, [&] { ++first; });
  after.disarm();
  widget.update();
  RunFor(150);
  EXPECT_EQ(first, 0);
}

}  // namespace
