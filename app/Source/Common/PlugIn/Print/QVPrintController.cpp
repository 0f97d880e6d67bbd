// The print controller's life, its printer and the print command.
#include "QVPrintController.h"

#include <QPrinter>

#include "HMHostConfig.h"
#include "ZarvoMainWindow.h"
#include "ZarvoMessageBox.h"

QVPrintController::QVPrintController(BRController* browse, QObject* parent) : QObject(parent), fBrowse(browse) {}

QVPrintController::~QVPrintController() = default;

void QVPrintController::setPrinter(std::unique_ptr<QPrinter> printer) { fPrinter = std::move(printer); }

void QVPrintController::print() {
  ++fRequests;
  ZarvoMessageBox::information(ZarvoMainWindow::activeWindow(), HMHostConfig::sharedInstance()->productName(),
                               tr("No printers found."));
}
