// The main thread's longest gap over a window of time.
#include "BRMainThreadGapWindow.h"

#include <QTimer>

#include <utility>

BRMainThreadGapWindow::BRMainThreadGapWindow(QObject* parent, int windowMs, Sink sink)
    : QObject(parent), mSink(std::move(sink)) {
  mClock.start();
  mTicker = new QTimer(this);
  mTicker->setTimerType(Qt::PreciseTimer);
  mTicker->setInterval(10);
  connect(mTicker, &QTimer::timeout, this, &BRMainThreadGapWindow::tick);
  mWindowEnd = new QTimer(this);
  mWindowEnd->setSingleShot(true);
  mWindowEnd->setInterval(windowMs);
  connect(mWindowEnd, &QTimer::timeout, this, &BRMainThreadGapWindow::finish);
}

void BRMainThreadGapWindow::begin() {
  if (mBegun) finish();
  mClock.restart();
  mBegun = true;
  // The steps' event filter names what held the thread; another trace may hold it already.
  mOwnsSteps = !BRMainThreadSteps::instance()->running();
  BRMainThreadSteps::instance()->start();
  mGap.restart(0);
  mTicker->start();
  mWindowEnd->start();
}

void BRMainThreadGapWindow::tick() { mGap.tick(mClock.elapsed()); }

void BRMainThreadGapWindow::finish() {
  if (!mBegun) return;
  tick();
  mBegun = false;
  mTicker->stop();
  mWindowEnd->stop();
  if (mOwnsSteps) BRMainThreadSteps::instance()->stop();
  mOwnsSteps = false;
  if (mSink) mSink(mGap.ms, mGap.cause);
}
