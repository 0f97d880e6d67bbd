// Removing a catalogued folder and undoing it: the progress window, the worker's steps, the
// sources model's calls queued to the main thread, and the deferred clear after a failure.
#include "BRUndoCmdRemoveCatalogFolder.h"

#include <QCoreApplication>
#include <QMetaObject>

#include "BRSourcesPaneCtrlr.h"
#include "HMSourcesModel.h"
#include "HMUtils.h"
#include "IBRBrowseModule.h"
#include "IBRController.h"
#include "QVExploreService.h"
#include "QVLog.h"
#include "ZarvoMainWindow.h"
#include "ZarvoProgressMgr.h"

// Only stores its arguments. The folder is removed when redo runs, which QUndoStack calls as the
// command is pushed.
BRUndoCmdRemoveCatalogFolder::BRUndoCmdRemoveCatalogFolder(IBRController* controller, BRSourcesPaneCtrlr* pane,
                                                           const QVQtPath& path)
    : mController(controller), mPane(pane), mPath(path.path(), true) {
  setObjectName(QStringLiteral("BRUndoCmdRemoveCatalogFolder"));
}

// run uses the members, so the thread must have ended before they are destroyed.
BRUndoCmdRemoveCatalogFolder::~BRUndoCmdRemoveCatalogFolder() { wait(); }

void BRUndoCmdRemoveCatalogFolder::redo() {
  mIsRedo = true;
  execute();
}

void BRUndoCmdRemoveCatalogFolder::undo() {
  mIsRedo = false;
  execute();
}

// Runs on the main thread for both directions; mIsRedo, set just before, tells the worker which
// one.
int BRUndoCmdRemoveCatalogFolder::execute() {
  const QString stage = mIsRedo ? QThread::tr("Removing Cataloged Folder") : QThread::tr("Undo Removing Cataloged Folder");
  ZarvoProgressMgr* progress = ZarvoProgressMgr::sharedInstance();
  progress->setTitle(text());
  const int handle = progress->beginProgress(ZarvoMainWindow::activeWindow(), 0);
  progress->setCancelEnabled(false);
  progress->beginStage(0, stage, 1);
  // The worker's steps are queued back to this thread and need its events processed, so wait comes
  // only after the progress run has ended. Waiting here first would leave both threads waiting for
  // each other.
  start();
  progress->runProgress(handle);
  progress->endProgress(handle);
  wait();
  int result = 0;
  {
    std::lock_guard<std::mutex> hold(mStepLock);
    result = mResult;
  }
  if (mPane) mPane->refresh();
  // Only a successful undo selects the folder, and the selection's code then becomes the result.
  // Without a service, for example, rc is 1063, selectLocation is skipped, and the command ends
  // obsolete with 1063.
  if (!mIsRedo && result == 0 && mPane) {
    QString guid;
    QVExploreService* service = QVExploreService::sharedInstance();
    int rc = service ? service->guidFromPath(mPath, &guid) : 1063;
    if (rc == 1007) rc = 0;
    QV_LOG_EVENT(rc);
    if (rc == 0) {
      rc = mPane->selectLocation(guid, true, true, true);
      QV_LOG_EVENT(rc);
    }
    result = rc;
  }
  {
    std::lock_guard<std::mutex> hold(mStepLock);
    mResult = result;
  }
  HMUtils::extraLoggingForStartupCrash(QStringLiteral("sources: catalogued folder %1 %2 %3")
                                           .arg(mIsRedo ? "removed" : "restored", mPath.path())
                                           .arg(result));
  if (result != 0) {
    // The stack deletes an obsolete command as soon as this call returns to it; the clear runs
    // after that, from the event loop.
    setObsolete(true);
    if (IBRBrowseModule* module = IBRBrowseModule::shared()) module->clearUndoStackLater();
  }
  return result;
}

void BRUndoCmdRemoveCatalogFolder::run() {
  int result = 0;
  {
    std::lock_guard<std::mutex> hold(mStepLock);
    // Starts from the last stored code: an undo that succeeds assigns nothing and so keeps the 0
    // its redo left.
    result = mResult;
  }
  if (mPane && !mPath.isEmpty()) {
    if (mIsRedo) {
      // The policy is read while the folder is still catalogued, because undo passes it to
      // addCatalog.
      if (onMainThread(kReadPolicy) == 0) {
        result = onMainThread(kRemove);
        // Preview work is stopped only once the removal has succeeded; the code of that call is
        // logged and leaves the result alone.
        if (result == 0 && mController) QV_LOG_EVENT(mController->stopPreviewProcessing(mPath.path(), true));
      }
    } else if (onMainThread(kAdd) != 0) {
      result = -1;
    }
  }
  {
    std::lock_guard<std::mutex> hold(mStepLock);
    mResult = result;
  }
  ZarvoProgressMgr::sharedInstance()->endProgress();
}

int BRUndoCmdRemoveCatalogFolder::onMainThread(Step step) {
  {
    // Cleared before the step is queued; otherwise kRemove would find the true left by kReadPolicy
    // and return without waiting.
    std::lock_guard<std::mutex> hold(mStepLock);
    mStepFinished = false;
  }
  // This object lives in the thread that created it, not in the one it runs, so a queued call
  // executes there.
  QMetaObject::invokeMethod(this, "runStep", Qt::QueuedConnection, Q_ARG(int, int(step)));
  std::unique_lock<std::mutex> hold(mStepLock);
  // The flag covers a step that finished before this wait began, as well as spurious wake-ups.
  mStepDone.wait(hold, [this] { return mStepFinished; });
  return mStepResult;
}

void BRUndoCmdRemoveCatalogFolder::runStep(int step) {
  HMSourcesModel* sources = HMSourcesModel::instance();
  int rc = 0;
  // The policy is learnt once: a second redo after an undo keeps it.
  if (step == kReadPolicy && mPreviewPolicy == kQVExploreCatalogPreviewPolicyNone) {
    EQVExploreCatalogPreviewPolicy policy = kQVExploreCatalogPreviewPolicyNone;
    // The read's code is only logged and rc stays 0, so the removal follows whatever it was.
    QV_LOG_EVENT(sources->getPreviewPolicyOfRootCatalogPath(mPath, policy));
    mPreviewPolicy = policy;
  } else if (step == kRemove) {
    rc = sources->removeCatalog(mPath);
  } else if (step == kAdd) {
    rc = sources->addCatalog(mPath, mPreviewPolicy) ? 0 : -1;
  }
  // Locked only after the model call, so readers of the result are not held up by the catalogue
  // work.
  std::lock_guard<std::mutex> hold(mStepLock);
  mStepResult = rc;
  mStepFinished = true;
  mStepDone.notify_one();
}
