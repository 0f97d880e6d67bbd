// The controls' trace lines, written again as the window's layout moves them.
#include "BRControlsTrace.h"

#include <QEvent>
#include <QMetaObject>
#include <QRect>

#include <utility>

BRControlsTrace::BRControlsTrace(QObject* parent, Sink sink) : QObject(parent), mSink(std::move(sink)) {}

QString BRControlsTrace::line(const QString& name, const QWidget* widget) {
  const QRect box(widget->mapToGlobal(QPoint(0, 0)), widget->size());
  const bool live = widget->isVisible() && widget->isEnabled();
  return QStringLiteral("browse: control %1 %2 %3 %4 %5 %6")
      .arg(name)
      .arg(box.x())
      .arg(box.y())
      .arg(box.width())
      .arg(box.height())
      .arg(live ? QStringLiteral("enabled") : QStringLiteral("disabled"));
}

void BRControlsTrace::follow(const QList<Control>& controls) {
  mControls.clear();
  for (const Control& control : controls) {
    if (!control.second) continue;
    mControls.append({control.first, QPointer<QWidget>(control.second)});
    watchUpTo(control.second);
  }
  write(true);
}

void BRControlsTrace::watchUpTo(QWidget* widget) {
  // A control's place on the screen changes with any widget it lies in: each is watched once.
  for (QWidget* at = widget; at; at = at->parentWidget()) {
    if (mWatched.contains(at)) continue;
    mWatched.insert(at);
    at->installEventFilter(this);
    connect(at, &QObject::destroyed, this, [this](QObject* gone) { mWatched.remove(gone); });
  }
}

bool BRControlsTrace::eventFilter(QObject* watched, QEvent* event) {
  switch (event->type()) {
    case QEvent::Move:
    case QEvent::Resize:
    case QEvent::Show:
    case QEvent::Hide:
    case QEvent::EnabledChange:
      // One write for the many events of a layout pass, once they are all delivered.
      if (!mQueued) {
        mQueued = true;
        QMetaObject::invokeMethod(
            this,
            [this] {
              mQueued = false;
              write(false);
            },
            Qt::QueuedConnection);
      }
      break;
    default:
      break;
  }
  return QObject::eventFilter(watched, event);
}

void BRControlsTrace::write(bool everything) {
  for (const auto& [name, widget] : std::as_const(mControls)) {
    if (!widget) continue;
    const QString text = line(name, widget);
    QString& written = mWritten[name];
    if (!everything && written == text) continue;
    written = text;
    if (mSink) mSink(text);
  }
}
