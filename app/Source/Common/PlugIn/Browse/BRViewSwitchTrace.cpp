// A switch between the browse views timed for the start-up trace.
#include "BRViewSwitchTrace.h"

#include <QEvent>
#include <QTimer>

BRViewSwitchTrace::BRViewSwitchTrace(QObject* parent, Sink sink) : QObject(parent), mSink(std::move(sink)) {
  mClock.start();
  mTicker = new QTimer(this);
  mTicker->setTimerType(Qt::PreciseTimer);
  mTicker->setInterval(10);
  connect(mTicker, &QTimer::timeout, this, &BRViewSwitchTrace::tick);
  mWindowEnd = new QTimer(this);
  mWindowEnd->setSingleShot(true);
  mWindowEnd->setInterval(kGapWindowMs);
  connect(mWindowEnd, &QTimer::timeout, this, &BRViewSwitchTrace::finishGap);
}

void BRViewSwitchTrace::begin() {
  if (mBegun) finishGap();
  mClock.restart();
  mBegun = true;
  mView.clear();
  for (const QPointer<QWidget>& widget : std::as_const(mWaiting))
    if (widget) widget->removeEventFilter(this);
  mWaiting.clear();
  mPaintOpen = false;
  // The steps' event filter names what held the thread; a navigation's trace may hold it already.
  mOwnsSteps = !BRMainThreadSteps::instance()->running();
  BRMainThreadSteps::instance()->start();
  mGap.restart(0);
  mTicker->start();
  mWindowEnd->start();
}

void BRViewSwitchTrace::shown(const QString& view, const QList<QWidget*>& widgets) {
  if (!mBegun || mPaintOpen || !mView.isEmpty()) return;
  mView = view;
  mPaintOpen = true;
  for (QWidget* widget : widgets) {
    if (!widget || !widget->isVisible() || mWaiting.contains(widget)) continue;
    mWaiting.append(widget);
    widget->installEventFilter(this);
  }
  if (mWaiting.isEmpty()) QTimer::singleShot(0, this, &BRViewSwitchTrace::finishPaint);
}

bool BRViewSwitchTrace::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::Paint) {
    // Counted once the paint has run: the next turn of the event loop comes after it.
    QPointer<QObject> widget(watched);
    QTimer::singleShot(0, this, [this, widget] { painted(widget); });
  }
  return QObject::eventFilter(watched, event);
}

void BRViewSwitchTrace::painted(QObject* widget) {
  if (!mPaintOpen) return;
  for (qsizetype i = 0; i < mWaiting.size(); ++i) {
    if (mWaiting[i] && mWaiting[i] != widget) continue;
    if (mWaiting[i]) mWaiting[i]->removeEventFilter(this);
    mWaiting.removeAt(i--);
  }
  if (mWaiting.isEmpty()) finishPaint();
}

void BRViewSwitchTrace::finishPaint() {
  if (!mPaintOpen) return;
  mPaintOpen = false;
  mSink(QStringLiteral("browse: switch %1 painted %2 ms").arg(mView).arg(mClock.elapsed()));
}

void BRViewSwitchTrace::tick() { mGap.tick(mClock.elapsed()); }

void BRViewSwitchTrace::finishGap() {
  if (!mBegun) return;
  tick();
  mBegun = false;
  mTicker->stop();
  mWindowEnd->stop();
  if (mOwnsSteps) BRMainThreadSteps::instance()->stop();
  mOwnsSteps = false;
  mSink(QStringLiteral("browse: switch %1 longest main-thread gap %2 ms: %3")
            .arg(mView.isEmpty() ? QStringLiteral("none") : mView)
            .arg(mGap.ms)
            .arg(mGap.cause));
}
