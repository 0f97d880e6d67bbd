// A step run behind a widget's next paint, or at a time limit.
#include "BRAfterNextPaint.h"

#include <QEvent>
#include <QMetaObject>

#include <utility>

BRAfterNextPaint::BRAfterNextPaint(QObject* parent) : QObject(parent) {
  fLimit.setSingleShot(true);
  connect(&fLimit, &QTimer::timeout, this, &BRAfterNextPaint::run);
}

void BRAfterNextPaint::arm(QWidget* widget, int limitMs, std::function<void()> step) {
  disarm();
  ++fSerial;
  fStep = std::move(step);
  fWidget = widget;
  if (fWidget) fWidget->installEventFilter(this);
  fLimit.start(limitMs);
}

void BRAfterNextPaint::disarm() {
  fLimit.stop();
  if (fWidget) fWidget->removeEventFilter(this);
  fWidget.clear();
  fStep = nullptr;
}

bool BRAfterNextPaint::eventFilter(QObject* watched, QEvent* event) {
  // The paint is under way: the step is queued so that it runs once the paint is done.
  if (watched == fWidget && event->type() == QEvent::Paint && fStep && fQueuedSerial != fSerial) {
    // A step armed again meanwhile waits for a paint of its own.
    const quint64 serial = fQueuedSerial = fSerial;
    QMetaObject::invokeMethod(
        this,
        [this, serial] {
          if (serial == fSerial) run();
        },
        Qt::QueuedConnection);
  }
  return false;
}

void BRAfterNextPaint::run() {
  std::function<void()> step = std::move(fStep);
  disarm();
  if (step) step();
}
