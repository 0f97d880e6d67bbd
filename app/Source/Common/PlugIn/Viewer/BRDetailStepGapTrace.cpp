// A step of the single-photo view timed for the start-up trace.
#include "BRDetailStepGapTrace.h"

#include <QTimer>

#include "BRDetailViewTrace.h"

BRDetailStepGapTrace::BRDetailStepGapTrace(QObject* parent) : QObject(parent) {
  mClock.start();
  mTicker = new QTimer(this);
  mTicker->setTimerType(Qt::PreciseTimer);
  mTicker->setInterval(10);
  connect(mTicker, &QTimer::timeout, this, &BRDetailStepGapTrace::tick);
  mWindowEnd = new QTimer(this);
  mWindowEnd->setSingleShot(true);
  mWindowEnd->setInterval(kWindowMs);
  connect(mWindowEnd, &QTimer::timeout, this, &BRDetailStepGapTrace::finish);
}

void BRDetailStepGapTrace::begin() {
  if (mBegun) finish();
  mClock.restart();
  mBegun = true;
  // The steps' event filter names what held the thread; a switch's trace may hold it already.
  mOwnsSteps = !BRMainThreadSteps::instance()->running();
  BRMainThreadSteps::instance()->start();
  mGap.restart(0);
  mTicker->start();
  mWindowEnd->start();
}

void BRDetailStepGapTrace::tick() { mGap.tick(mClock.elapsed()); }

void BRDetailStepGapTrace::finish() {
  if (!mBegun) return;
  tick();
  mBegun = false;
  mTicker->stop();
  mWindowEnd->stop();
  if (mOwnsSteps) BRMainThreadSteps::instance()->stop();
  mOwnsSteps = false;
  BRDetailViewTrace::line(QStringLiteral("step longest main-thread gap %1 ms: %2").arg(mGap.ms).arg(mGap.cause));
}
