// The change coalescer: a stamp per notice and a repeating timer that runs only while one waits.
#include "BRPeriodicChange.h"

#include <QDateTime>

BRPeriodicChange::BRPeriodicChange(QObject* parent) : QObject(parent) {
  fTimer.setObjectName(QStringLiteral("mTimer"));
  connect(&fTimer, &QTimer::timeout, this, &BRPeriodicChange::onLastUpdateTimeout);
}

int64_t BRPeriodicChange::now() const {
  return fClock ? fClock() : QDateTime::currentDateTimeUtc().toMSecsSinceEpoch();
}

void BRPeriodicChange::tickle() {
  if (!fEnabled) return;
  fLastUpdate = now();
  if (!fTimer.isActive()) fTimer.start(fInterval);
}

void BRPeriodicChange::setEnabled(bool enabled) {
  fLastUpdate = now();
  fEnabled = enabled;
  fTimer.stop();
}

void BRPeriodicChange::onLastUpdateTimeout() {
  // A tick that was already queued when the timer stopped does nothing.
  if (!fTimer.isActive()) return;
  if (now() - fLastUpdate < fInterval) return;
  fTimer.stop();
  if (fEnabled && callback) callback();
}
