// The developer's test hooks of the window: the crash reporter's test crash, and a pause that
// keeps the event loop running.
#include <QCoreApplication>
#include <QDateTime>

#include "HMMainWindow.h"
#include "QVCrashReport.h"

void HMMainWindow::testCrashReport() { QVCrashReportTestCrash(); }

void HMMainWindow::delay() {
  const QDateTime until = QDateTime::currentDateTime().addSecs(2);
  while (QDateTime::currentDateTime() < until) QCoreApplication::processEvents(QEventLoop::AllEvents, 100);
}
