// The main thread's longest gap during a folder-picture discovery, for the start-up trace.
#include "BRDiscoveryGapTrace.h"

#include <QTimer>

#include "HMUtils.h"

BRDiscoveryGapTrace::BRDiscoveryGapTrace(QObject* parent) : QObject(parent) {}

void BRDiscoveryGapTrace::begin() {
  if (mBegun || !HMUtils::startupTraceEnabled()) return;
  if (!mTicker) {
    mTicker = new QTimer(this);
    mTicker->setTimerType(Qt::PreciseTimer);
    mTicker->setInterval(10);
    connect(mTicker, &QTimer::timeout, this, &BRDiscoveryGapTrace::tick);
  }
  mBegun = true;
  mClock.start();
  // The steps' event filter names what held the thread; a navigation's trace may hold it already.
  mOwnsSteps = !BRMainThreadSteps::instance()->running();
  BRMainThreadSteps::instance()->start();
  mGap.restart(0);
  mAfterScreen.restart(0);
  mScreenDone = mOwnsSteps;
  mTicker->start();
}

void BRDiscoveryGapTrace::halt() {
  if (!mBegun) return;
  mBegun = false;
  mTicker->stop();
  if (mOwnsSteps) BRMainThreadSteps::instance()->stop();
  mOwnsSteps = false;
}

void BRDiscoveryGapTrace::end() {
  if (!mBegun) return;
  tick();
  mBegun = false;
  mTicker->stop();
  if (mOwnsSteps) BRMainThreadSteps::instance()->stop();
  mOwnsSteps = false;
  HMUtils::extraLoggingForStartupCrash(QStringLiteral("sources: discovery longest main-thread gap %1 ms: %2; after "
                                                      "the first screen %3 ms: %4")
                                           .arg(mGap.ms)
                                           .arg(mGap.cause)
                                           .arg(mAfterScreen.ms)
                                           .arg(mAfterScreen.cause));
}

void BRDiscoveryGapTrace::note(BRMainThreadSteps::LongestGap& gap, qint64 nowMs, const QString& cause) {
  if (nowMs - gap.lastTickMs > gap.ms) {
    gap.ms = nowMs - gap.lastTickMs;
    gap.cause = cause;
  }
  gap.lastTickMs = nowMs;
}

void BRDiscoveryGapTrace::tick() {
  // A navigation's trace that held the watcher stops it when its first screen completes: this
  // trace then starts it again for itself, and the stretch after the first screen begins.
  const qint64 now = mClock.elapsed();
  bool screenDoneNow = false;
  if (!BRMainThreadSteps::instance()->running()) {
    BRMainThreadSteps::instance()->start();
    mOwnsSteps = true;
    screenDoneNow = !mScreenDone;
  }
  const QString cause = BRMainThreadSteps::instance()->take().text();
  note(mGap, now, cause);
  if (mScreenDone) note(mAfterScreen, now, cause);
  if (screenDoneNow) {
    mScreenDone = true;
    mAfterScreen.restart(now);
  }
}
