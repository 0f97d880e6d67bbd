// The print controller until the print module is built.
#include "QVPrintController.h"

#include "HMHostConfig.h"
#include "ZarvoMainWindow.h"
#include "ZarvoMessageBox.h"

QVPrintController::QVPrintController(BRController* browse, QObject* parent) : QObject(parent), fBrowse(browse) {}

QVPrintController::~QVPrintController() = default;

void QVPrintController::print() {
  ++fRequests;
  ZarvoMessageBox::information(ZarvoMainWindow::activeWindow(), HMHostConfig::sharedInstance()->productName(),
                               tr("No printers found."));
}
