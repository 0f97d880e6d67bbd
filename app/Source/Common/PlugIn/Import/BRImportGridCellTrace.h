// The import grids' trace of their cells: each shown cell's place and its check box's on the screen
// ("import: cell NAME X Y W H", "import: checkbox NAME X Y W H"), for the program tests.
#pragma once

#include <QPoint>
#include <QRect>
#include <QRectF>
#include <QString>
#include <QWidget>

#include "BrowserItemBadges.h"
#include "HMUtils.h"

namespace BRImportGridCellTrace {

// Controller: count(), keyAt(i), cellRect(i); Adaptor: itemName(key); the viewport the cells lie in.
template <class Controller, class Adaptor>
void traceCells(Controller* controller, Adaptor* adaptor, const QWidget* viewport) {
  if (!HMUtils::startupTraceEnabled() || !controller || !adaptor || !viewport) return;
  const auto line = [&](const char* what, const QString& name, const QRect& box) {
    HMUtils::extraLoggingForStartupCrash(QStringLiteral("import: %1 %2 %3 %4 %5 %6")
                                             .arg(QLatin1String(what), name)
                                             .arg(box.x())
                                             .arg(box.y())
                                             .arg(box.width())
                                             .arg(box.height()));
  };
  for (int i = 0; i < controller->count(); ++i) {
    const auto key = controller->keyAt(i);
    const QRect rect = controller->cellRect(i);
    if (rect.isNull()) continue;
    const QPoint origin = viewport->mapToGlobal(rect.topLeft());
    line("cell", adaptor->itemName(key), QRect(origin, rect.size()));
    // The check box where the cell draws it: the cell's top right corner.
    const QRectF cell = QRectF(QPointF(0, 0), QSizeF(rect.size())).adjusted(1, 1, -1, -1);
    line("checkbox", adaptor->itemName(key), BrowserItemBadges::checkboxRect(cell).toRect().translated(origin));
  }
}

}  // namespace BRImportGridCellTrace
