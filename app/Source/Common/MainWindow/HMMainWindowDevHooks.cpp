// The developer's test hooks of the window: the crash reporter's test crash, the conversion of a
// folder of legacy presets under a modal progress, the raw-photo and effects testers, the button
// dialog, and a pause that keeps the event loop running.
#include <QApplication>
#include <QDateTime>
#include <QStandardPaths>
#include <QThreadPool>

#include <atomic>
#include <memory>

#include "BRTestEffectsController.h"
#include "BRTestRawController.h"
#include "HMMainWindow.h"
#include "QVPresetConverter.h"
#include "QVCrashReport.h"
#include "QVQtSysInfo.h"
#include "QVTestUIButtonsDialog.h"
#include "ZarvoProgressMgr.h"

void HMMainWindow::testCrashReport() { QVCrashReportTestCrash(); }

void HMMainWindow::delay() {
  const QDateTime until = QDateTime::currentDateTime().addSecs(2);
  while (QDateTime::currentDateTime() < until) QCoreApplication::processEvents(QEventLoop::AllEvents, 100);
}

void HMMainWindow::onTestPresetConverter() {
  if (!QVQtSysInfo::isDebugBuild()) return;
  ZarvoProgressMgr* progress = ZarvoProgressMgr::sharedInstance();
  const QString title = tr("Converting presets");
  progress->setTitle(title);
  // The run is named by its handle throughout: the converter may end it before the loop starts.
  const int handle = progress->beginProgress(QApplication::activeWindow(), 0);
  progress->setCancelEnabled(false);
  progress->setCancelVisible(false);
  const QString folder =
      QStandardPaths::locate(QStandardPaths::DesktopLocation, QStringLiteral("TestPresets"), QStandardPaths::LocateDirectory);
  auto finished = std::make_shared<std::atomic<bool>>(false);
  QThreadPool::globalInstance()->start([folder, finished, handle] {
    {
      QVPresetConverter converter;
      converter.setUseFixedPresetIDs(true);
      converter.convert(folder);
    }
    // Ending the run releases the modal loop below.
    ZarvoProgressMgr::sharedInstance()->endProgress(handle);
    finished->store(true);
  });
  progress->runProgressIndeterminate(title, handle);
  while (!finished->load()) QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
}

void HMMainWindow::onTestRawPhotos() {
  BRTestRawController tester;
  tester.runTests();
}

void HMMainWindow::onTestEffects() {
  BRTestEffectsController tester;
  tester.runTests();
}

void HMMainWindow::onTestUIButtons() {
  QVTestUIButtonsDialog dialog(this);
  dialog.exec();
}
