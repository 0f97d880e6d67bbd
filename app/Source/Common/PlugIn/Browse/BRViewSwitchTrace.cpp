// A switch between the browse views timed for the start-up trace.
#include "BRViewSwitchTrace.h"

#include <QEvent>
#include <QTimer>

#include <utility>

// Times one view switch at a time and writes up to two lines for it to the sink. begin() restarts
// the clock and drops the widgets still awaited, shown() filters the events of the visible ones,
// and painted() strikes them off until finishPaint() writes the elapsed time. The gap window's
// callback writes the other line and clears mBegun, so a shown() after it is ignored until the
// next begin().
BRViewSwitchTrace::BRViewSwitchTrace(QObject* parent, Sink sink) : QObject(parent), mSink(std::move(sink)) {
  mClock.start();
  mGapWindow = new BRMainThreadGapWindow(this, kGapWindowMs, [this](qint64 ms, const QString& cause) {
    mBegun = false;
    mSink(QStringLiteral("browse: switch %1 longest main-thread gap %2 ms: %3")
              .arg(mView.isEmpty() ? QStringLiteral("none") : mView)
              .arg(ms)
              .arg(cause));
  });
}

void BRViewSwitchTrace::begin() {
  // Finished ahead of the resets below, because the window's callback prints mView and clears
  // mBegun.
  mGapWindow->finish();
  mClock.restart();
  mBegun = true;
  mView.clear();
  for (const QPointer<QWidget>& widget : std::as_const(mWaiting))
    if (widget) widget->removeEventFilter(this);
  mWaiting.clear();
  mPaintOpen = false;
  mGapWindow->begin();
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
    // An entry whose widget was destroyed is null and is struck off here too, so it cannot hold
    // back the paint line once another awaited widget paints.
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
