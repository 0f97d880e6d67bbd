// The print command: the printers asked anew, the printer made, the selected photos taken into
// the print, the printer's setup restored and the print window run.
#include <QPrinter>

#include <thread>

#include "IBRController.h"
#include "QVLog.h"
#include "QVPrintController.h"
#include "QVPrintDialog.h"
#include "QVPrinterInfoMgr.h"
#include "QVProgress.h"
#include "ZarvoMainWindow.h"
#include "ZarvoMessageBox.h"
#include "ZarvoProgressMgr.h"

void QVPrintController::print() {
  ++fRequests;
  QWidget* window = ZarvoMainWindow::activeWindow();
  // Each print run asks for the printers again (one may have been added since), on a worker
  // behind "Getting Printer Information", whose Cancel leaves no list: a PDF can still be made.
  QVPrinterInfoMgr printers(sPrinterSourceForTesting ? sPrinterSourceForTesting() : QVPrinterInfoMgr::Source{});
  {
    ZarvoProgressMgr* progress = ZarvoProgressMgr::sharedInstance();
    progress->setTitle(QVPrinterInfoMgr::tr("Getting Printer Information"));
    const int handle = progress->beginProgress(window, 0);
    progress->setCancelEnabled(true);
    progress->setCancelVisible(true);
    QVProgressRef run = progress->copyCurrentProgress();
    int listed = 0;
    std::thread worker([&] {
      listed = printers.enumerate([run] { return run && QVProgressGetCancel(run); });
      progress->endProgress(handle);
    });
    progress->runProgressIndeterminate(QVPrinterInfoMgr::tr("Getting Printer Information"), handle);
    worker.join();
    if (run) QVProgressRelease(run);
    if (listed != 0 && listed != 1007) QV_LOG_EVENT(listed);
  }

  auto printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
  printer->setDuplex(QPrinter::DuplexNone);
  printer->setPageOrder(QPrinter::FirstPageFirst);
  printer->setFromTo(0, 0);
  printer->setPrintRange(QPrinter::AllPages);
  printer->setOutputFileName(QString());
  // Without a printer the pages can still go into a PDF.
  if (printers.printers().isEmpty()) printer->setOutputFormat(QPrinter::PdfFormat);
  setPrinter(std::move(printer));

  const QList<QVExploreKey> keys = fBrowse ? fBrowse->getSelectedKeys(true) : QList<QVExploreKey>();
  const QVExploreKey most = fBrowse ? fBrowse->mostSelectedKey() : QVExploreKey();
  if (int err = loadKeys(keys, keys.contains(most) ? most : (keys.isEmpty() ? QVExploreKey() : keys.first())))
    if (err != 1007) QV_LOG_EVENT(err);
  if (printItemCount() == 0) {
    ZarvoMessageBox::warning(window, tr("Print"), tr("No valid photos found."));
    setPrinter(nullptr);
    return;
  }
  if (int err = restoreSettings()) {
    if (err != 1007) {
      QV_LOG_EVENT(err);
      ZarvoMessageBox::critical(window, tr("Print"), tr("Error %1 occurred while printing photo.").arg(err));
    }
    setPrinter(nullptr);
    return;
  }
  {
    QVPrintDialog dialog(this, printers.printers(), window);
    fPrintWindow = &dialog;
    // Closed without printing, the choices made are kept all the same.
    if (dialog.exec() != QDialog::Accepted) saveSettings();
    fPrintWindow = nullptr;
  }
  setVisiblePages({});
  {
    std::lock_guard<std::recursive_mutex> hold(fLock);
    fViewItems.clear();
  }
  setPrinter(nullptr);
}
