// The page set-up: the system's dialog on the controller's printer, and the carry-back.
#include "QVPrinterSetupDialog.h"

#include <QPageLayout>
#include <QPageSetupDialog>
#include <QPrinter>
#include <QPrinterInfo>

#include "QVLog.h"
#include "QVPrintController.h"
#include "QVPrinterInfoMgr.h"

// Runs the system's page set-up directly on the controller's printer, then turns the printer's new
// state into a plain result that applyPageSetup() carries into the controller. That second step is
// static and needs no dialog, only the result, a printer list and the papers on offer.
QVPrinterSetupDialog::QVPrinterSetupDialog(QVPrintController* controller, QWidget* parent)
    : QDialog(parent), fController(controller) {}

int QVPrinterSetupDialog::applyPageSetup(QVPrintController* controller, const PageSetupResult& result,
                                         const QVPrinterInfoMgr* printers, const QList<QPageSize>& supported) {
  if (!controller || !result.accepted) return 0;
  if (printers && !result.printerDescription.isEmpty()) {
    const QString queue = printers->printerNameFromDisplayName(result.printerDescription);
    // An unknown description, or the queue already set, leaves the controller's printer alone.
    if (!queue.isEmpty() && queue != controller->printerName()) controller->setPrinterName(queue);
  }
  QPageSize size;
  if (!result.paperKey.isEmpty()) {
    for (const QPageSize& listed : supported)
      if (listed.key() == result.paperKey) {
        size = listed;
        break;
      }
  }
  // Reached when the paper has no key or the printer does not list it; without a size either, the
  // controller keeps its paper.
  if (!size.isValid() && !result.paperPoints.isEmpty()) {
    QString name = result.paperName;
    const QMarginsF& m = result.margins;
    if (result.marginsKnown && m.left() == 0 && m.top() == 0 && m.right() == 0 && m.bottom() == 0)
      name = QStringLiteral("%1 %2").arg(name, tr("Borderless"));
    // An exact match keeps the given dimensions; Qt's default fuzzy match could swap in a standard
    // size a few points away.
    size = QPageSize(result.paperPoints, QPageSize::Point, name, QPageSize::ExactMatch);
  }
  if (size.isValid() && !size.isEquivalentTo(controller->pageSize())) controller->setPageSize(size);
  controller->setPortaitOrientation(result.portrait);
  return 1;
}

int QVPrinterSetupDialog::exec() {
  QPrinter* printer = fController ? fController->printer() : nullptr;
  if (!printer) {
    QV_LOG_EVENT(1026);
    return 0;
  }
  QPageSetupDialog dialog(printer, parentWidget());
  // The dialog may switch the printer object to another queue, so the name is noted before it
  // runs.
  const QString before = fController->printerName();
  PageSetupResult result;
  result.accepted = dialog.exec() == QDialog::Accepted;
  if (!result.accepted) return 0;
  const QPageLayout layout = printer->pageLayout();
  result.printerDescription = QPrinterInfo::printerInfo(printer->printerName()).description();
  // With the queue unchanged, an empty description skips the lookup, which could pick another
  // queue sharing that description.
  if (printer->printerName() == before) result.printerDescription.clear();
  result.paperKey = layout.pageSize().key();
  result.paperName = layout.pageSize().name();
  result.paperPoints = layout.pageSize().size(QPageSize::Point);
  result.marginsKnown = true;
  result.margins = layout.margins(QPageLayout::Point);
  result.portrait = layout.orientation() == QPageLayout::Portrait;
  QVPrinterInfoMgr printers;
  printers.enumerate();
  return applyPageSetup(fController, result, &printers,
                        QPrinterInfo::printerInfo(fController->printerName()).supportedPageSizes());
}
