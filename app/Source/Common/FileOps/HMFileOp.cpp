// The engine's run: the progress window begun over the active window, the worker started, the
// window's modal loop until the worker ends it; the groups stepped through with the stage
// counted, Cancel read between groups.
#include "HMFileOp.h"

#include <QApplication>
#include <QCoreApplication>

#include <mutex>

#include "QVLog.h"
#include "QVQtCF.h"
#include "ZarvoMainWindow.h"
#include "ZarvoProgressMgr.h"

namespace {

std::mutex gFileOpHookLock;
std::function<void(int)> gFileOpAfterGroup;

std::function<void(int)> FileOpAfterGroup() {
  std::lock_guard<std::mutex> lock(gFileOpHookLock);
  return gFileOpAfterGroup;
}

}  // namespace

HMFileOp::HMFileOp(int command, QList<HMFileOpItemGroup> groups, Step step, bool stopAtFailure)
    : fCommand(command), fGroups(std::move(groups)), fStep(std::move(step)), fStopAtFailure(stopAtFailure) {}

HMFileOp::~HMFileOp() {
  wait();
  if (fProgress) QVProgressRelease(fProgress);
}

void HMFileOp::setAfterGroupForTesting(std::function<void(int)> hook) {
  std::lock_guard<std::mutex> lock(gFileOpHookLock);
  gFileOpAfterGroup = std::move(hook);
}

QString HMFileOp::operationText(int command) {
  switch (command) {
    case 1: return QCoreApplication::translate("HMFileOp", "Copy Item(s)");
    case 2: return QCoreApplication::translate("HMFileOp", "Move Item(s)");
    case 3:
    case 5: return QCoreApplication::translate("HMFileOp", "Delete Item(s)");
    case 6: return QCoreApplication::translate("HMFileOp", "Create Folder");
    case 7: return QCoreApplication::translate("HMFileOp", "Rename Item(s)");
    default: return QString();
  }
}

int HMFileOp::apply() {
  // Without a user interface (a tool) there is no window to run.
  if (!qobject_cast<QApplication*>(QCoreApplication::instance())) fQuiet = true;
  if (fQuiet) {
    run();
    return fResult;
  }
  ZarvoProgressMgr* progress = ZarvoProgressMgr::sharedInstance();
  fHandle = progress->beginProgress(ZarvoMainWindow::activeWindow(), 0);
  progress->setCancelEnabled(true);
  progress->setTitle(operationText(fCommand));
  fProgress = progress->copyCurrentProgress();
  start(QThread::InheritPriority);
  progress->runProgress(fHandle);
  progress->endProgress(fHandle);
  wait();
  return fResult;
}

void HMFileOp::run() {
  fResult = steps();
  if (!fQuiet) ZarvoProgressMgr::sharedInstance()->endProgress(fHandle);
}

int HMFileOp::steps() {
  const int count = int(fGroups.size());
  if (fProgress) {
    QVQtCF::Ref<CFStringRef> name(QVQtCF::createString(QCoreApplication::translate("HMFileOp", "Performing Operation")));
    if (QVProgressDoProgressBeginStage(fProgress, 0, name.get(), count) == 1007) return 1007;
  }
  const std::function<void(int)> hook = FileOpAfterGroup();
  for (int index = 0; index < count; ++index) {
    // Cancel between groups: what went stays, the rest is not touched.
    if (fProgress && QVProgressGetCancel(fProgress)) return 1007;
    HMFileOpItemGroup& group = fGroups[index];
    QString reason;
    const int rc = fStep(group, &reason);
    if (rc == 0) {
      fDone.append(group);
      fFiles += int(group.items.size());
      if (hook) hook(index);
    } else {
      if (rc != 1007) QVLogEvent(rc, __FILE__, __LINE__);
      if (!reason.isEmpty()) fFailures << reason;
      if (fFirstFailure == 0) fFirstFailure = rc;
      if (fStopAtFailure || rc == 1007) return rc;
    }
    if (fProgress && QVProgressDoProgressUpdateStage(fProgress, index + 1) == 1007) return 1007;
  }
  if (fProgress) QVProgressDoProgressEndStage(fProgress);
  return fFirstFailure;
}
