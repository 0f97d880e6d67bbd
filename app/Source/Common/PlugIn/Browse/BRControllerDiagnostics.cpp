// The browse controller's debug overlay: a text over the grid's top-left corner that the
// browse module's performance timer refreshes once a second.
#include <QLabel>

#include "BRController.h"
#include "BRGridView.h"

void BRController::setPerformanceData(const QString& html) {
  if (html.isEmpty()) {
    delete mPerformanceOverlay.data();
    return;
  }
  QWidget* host = mGridView ? mGridView->viewport() : nullptr;
  if (!host) return;
  auto* label = qobject_cast<QLabel*>(mPerformanceOverlay.data());
  if (!label) {
    label = new QLabel(host);
    label->setObjectName(QStringLiteral("browsePerformanceOverlay"));
    label->setTextFormat(Qt::RichText);
    label->setAttribute(Qt::WA_TransparentForMouseEvents);
    label->setStyleSheet(QStringLiteral("background-color: rgba(0, 0, 0, 160); padding: 6px;"));
    mPerformanceOverlay = label;
  }
  label->setText(html);
  label->adjustSize();
  label->move(8, 8);
  label->show();
  label->raise();
}

QString BRController::performanceData() const {
  auto* label = qobject_cast<QLabel*>(mPerformanceOverlay.data());
  return label ? label->text() : QString();
}
