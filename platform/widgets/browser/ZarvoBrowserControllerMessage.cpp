// The message over a grid: a label laid over the view's viewport, centred, letting the mouse
// through to the grid.
#include <QLabel>

#include "ZarvoBrowserController.h"

void ZarvoBrowserController::setMessage(const QString& text) {
  fMessage = text;
  if (!fView) return;
  QWidget* viewport = fView->viewport();
  if (!fMessageLabel) {
    fMessageLabel = new QLabel(viewport);
    fMessageLabel->setObjectName(QStringLiteral("gridMessage"));
    fMessageLabel->setAlignment(Qt::AlignCenter);
    fMessageLabel->setAttribute(Qt::WA_TransparentForMouseEvents);
  }
  fMessageLabel->setText(text);
  fMessageLabel->setGeometry(viewport->rect());
  fMessageLabel->show();
  fMessageLabel->raise();
}

void ZarvoBrowserController::hideMessage() {
  fMessage.clear();
  if (fMessageLabel) fMessageLabel->hide();
}

bool ZarvoBrowserController::messageVisible() const { return !fMessage.isEmpty(); }
