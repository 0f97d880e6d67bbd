// A personality tab's pair of pane columns.
#include "PCOverallSettingsWidget.h"

#include <QEvent>
#include <QPointer>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>
#include <QVBoxLayout>

#include <utility>

#include "HMUtils.h"
#include "ZarvoPanes.h"
#include "ZarvoScrollArea.h"

namespace {
// Whether the column's panes fit its width (test tooling): after each change of the panes' or the
// view's size, "column: NAME viewport W panes W hscroll shown|hidden widest OBJECT RIGHT" with the
// shown control that reaches furthest right, its right edge in the view's coordinates.
class ColumnFitTrace : public QObject {
 public:
  // Passing scroll to QObject makes the scroll area own this object, so it needs no other holder
  // and goes when the view it watches goes.
  ColumnFitTrace(QScrollArea* scroll, QWidget* panes, QString name)
      : QObject(scroll), fScroll(scroll), fPanes(panes), fName(std::move(name)) {
    // A change in any of the three can alter the line: the panes' size, the viewport's size, or
    // the bar showing or hiding.
    panes->installEventFilter(this);
    scroll->viewport()->installEventFilter(this);
    scroll->horizontalScrollBar()->installEventFilter(this);
  }

  bool eventFilter(QObject* watched, QEvent* event) override {
    const QEvent::Type type = event->type();
    // fPending folds a burst of events into one report: the first starts the zero timer, and the
    // rest add nothing until report() clears the flag.
    if ((type == QEvent::Resize || type == QEvent::Show || type == QEvent::Hide) && !fPending) {
      fPending = true;
      QTimer::singleShot(0, this, [this] { report(); });
    }
    return QObject::eventFilter(watched, event);
  }

 private:
  void report() {
    fPending = false;
    // The panes can be deleted between the event and the timer; the QPointer is null then.
    if (!fPanes) return;
    QWidget* viewport = fScroll->viewport();
    int right = 0;
    QString widest;
    for (QWidget* child : fPanes->findChildren<QWidget*>()) {
      // isVisibleTo() ignores whether the panes themselves are on screen, so a column on an
      // unselected tab is measured too. A control without a name could not be told apart in the
      // line.
      if (!child->isVisibleTo(fPanes) || child->objectName().isEmpty()) continue;
      // A control 80 wide that starts at x 250 of the viewport gives 330; in a viewport 300 wide
      // it reaches 30 too far.
      const int edge = child->mapTo(viewport, QPoint(child->width(), 0)).x();
      if (edge > right) {
        right = edge;
        widest = child->objectName();
      }
    }
    const QString line = QStringLiteral("column: %1 viewport %2 panes %3 hscroll %4 widest %5 %6")
                             .arg(fName)
                             .arg(viewport->width())
                             .arg(fPanes->width())
                             .arg(fScroll->horizontalScrollBar()->isVisible() ? QStringLiteral("shown")
                                                                              : QStringLiteral("hidden"))
                             .arg(widest)
                             .arg(right);
    if (line == fLast) return;
    fLast = line;
    HMUtils::extraLoggingForStartupCrash(line);
  }

  QScrollArea* fScroll;
  QPointer<QWidget> fPanes;
  QString fName;
  QString fLast;
  bool fPending = false;
};
}  // namespace

PCOverallSettingsWidget::PCOverallSettingsWidget(QWidget* parent, const QString& name) : QWidget(parent) {
  setObjectName(name);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  // This column sits outside the scroll area with no stretch, so it stays in place while the
  // filter panes scroll below it.
  fOverall = new ZarvoPanes(this);
  fOverall->setObjectName(QStringLiteral("mOverallSettingsAddPanes") + name);
  layout->addWidget(fOverall, 0);
  fScroll = new ZarvoScrollArea(this);
  fScroll->setWidgetResizable(true);
  // Made without a parent because setWidget() below takes ownership.
  fPanes = new ZarvoPanes();
  fPanes->setObjectName(QStringLiteral("mOverallSettingsPanes") + name);
  fPanes->fTrackScrollAreaWidth = true;
  fScroll->setWidget(fPanes);
  layout->addWidget(fScroll, 100);
  if (HMUtils::startupTraceEnabled()) new ColumnFitTrace(fScroll, fPanes, name);
}
