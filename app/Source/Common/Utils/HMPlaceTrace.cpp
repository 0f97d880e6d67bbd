// Watching a control's place through its paint events.
#include "HMPlaceTrace.h"

#include <QEvent>
#include <QPoint>
#include <QWidget>

#include <utility>

#include "HMUtils.h"

namespace {
QString placeLine(const QString& prefix, const QPoint& at, const QSize& size, const QString& suffix) {
  QString line =
      QStringLiteral("%1 %2 %3 %4 %5").arg(prefix).arg(at.x()).arg(at.y()).arg(size.width()).arg(size.height());
  if (!suffix.isEmpty()) line += QLatin1Char(' ') + suffix;
  return line;
}

class PlaceWatch : public QObject {
 public:
  PlaceWatch(QWidget* widget, QString prefix, std::function<QString()> suffix)
      : QObject(widget), fWidget(widget), fPrefix(std::move(prefix)), fSuffix(std::move(suffix)) {}

  bool eventFilter(QObject* watched, QEvent* event) override {
    if (watched == fWidget && event->type() == QEvent::Paint) {
      const QPoint at = fWidget->mapToGlobal(QPoint(0, 0));
      const QString suffix = fSuffix ? fSuffix() : QString();
      if (at != fAt || fWidget->size() != fSize || suffix != fLastSuffix) {
        fAt = at;
        fSize = fWidget->size();
        fLastSuffix = suffix;
        HMUtils::extraLoggingForStartupCrash(placeLine(fPrefix, at, fSize, suffix));
      }
    }
    return QObject::eventFilter(watched, event);
  }
  // A place reported by a line of its own: the next paint elsewhere is reported again.
  void reported(const QPoint& at, const QSize& size, const QString& suffix) {
    fAt = at;
    fSize = size;
    fLastSuffix = suffix;
  }

 private:
  QWidget* fWidget;
  QString fPrefix;
  std::function<QString()> fSuffix;
  QPoint fAt{-1, -1};
  QSize fSize;
  QString fLastSuffix;
};
}  // namespace

void HMPlaceTrace::watch(QWidget* widget, const QString& prefix, std::function<QString()> suffix) {
  if (!widget || !HMUtils::startupTraceEnabled()) return;
  widget->installEventFilter(new PlaceWatch(widget, prefix, std::move(suffix)));
}

void HMPlaceTrace::now(QWidget* widget, const QString& prefix, const QString& suffix) {
  if (!widget || !HMUtils::startupTraceEnabled()) return;
  const QPoint at = widget->mapToGlobal(QPoint(0, 0));
  HMUtils::extraLoggingForStartupCrash(placeLine(prefix, at, widget->size(), suffix));
  // A watch of the widget takes this line as its last, so a paint at another place (a column
  // scrolled back) is reported, not taken for the place it reported before.
  for (QObject* child : widget->children())
    if (auto* watch = dynamic_cast<PlaceWatch*>(child)) watch->reported(at, widget->size(), suffix);
}
