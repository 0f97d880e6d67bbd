// The flattening worker: the progress run, the thread and the document it hands out.
#include "PCPluginQuickExportThread.h"

#include <QCoreApplication>

#include "PCEditDocsLog.h"
#include "PCModalRun.h"
#include "PCStackDocCtrlr.h"
#include "ZarvoProgressMgr.h"

PCPluginQuickExportThread::~PCPluginQuickExportThread() {
  // A thread still running is waited for: its document and progress must not go first.
  if (isRunning()) PCModalRun::join(this, QStringLiteral("quick export"));
  if (fOutDoc) QVDocRelease(fOutDoc);
  if (fProgress) QVProgressRelease(fProgress);
}

int PCPluginQuickExportThread::prepare(QWidget* window, PCStackDocCtrlr* controller, QVDocRef& out) {
  out = nullptr;
  fDocCtrlr = controller;
  if (!fDocCtrlr) return 1005;
  ZarvoProgressMgr* progress = ZarvoProgressMgr::sharedInstance();
  const QString title = QCoreApplication::translate("PCPlugin", "Preparing Photo");
  progress->setTitle(title);
  fProgressHandle = progress->beginProgress(window, 0);
  fProgress = progress->copyCurrentProgress();
  start(QThread::InheritPriority);
  progress->runProgress(fProgressHandle);
  // The loop may end before the worker (a window closed by other means): the document is the
  // worker's until it is done.
  PCModalRun::join(this, QStringLiteral("quick export"));
  progress->endProgress(fProgressHandle);
  if (fResult == 0 && fOutDoc) out = QVDocRetain(fOutDoc);
  return fResult;
}

void PCPluginQuickExportThread::run() {
  // The progress window ends whatever way the flattening goes.
  PCModalRun::EndProgressGuard ending(fProgressHandle);
  QVCoreDocExportParams params = fParams;
  params.flatten = true;
  QVDocRef doc = nullptr;
  fResult = QVCoreDocExporter::createQVDoc(fDocCtrlr, params, true, fProgress, doc);
  if (fResult == 0 && !doc) fResult = 1003;
  if (fResult != 0 && fResult != 1007) PC_LOG_FAILURE(fResult);
  if (fResult == 0) {
    // The lens corrections are in the flattened pixels now.
    QVDocSetLensCorrectionBurned(doc, true);
    fOutDoc = doc;
  } else if (doc) {
    QVDocRelease(doc);
  }
}
