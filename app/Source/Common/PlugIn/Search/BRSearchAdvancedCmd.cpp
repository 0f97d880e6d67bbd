// The search command: the worker ends the progress run itself, which ends the modal loop on the
// user-interface thread; the caller's own end afterwards finds it ended.
#include "BRSearchAdvancedCmd.h"

#include <QCoreApplication>

#include "QVDevivIzuvara.h"
#include "QVExploreKey.h"
#include "QVExploreResultView.h"
#include "QVExploreSearchNode.h"
#include "QVExploreService.h"
#include "QVExploreSortParams.h"
#include "QVLog.h"
#include "QVProcess.h"
#include "ZarvoMainWindow.h"
#include "ZarvoProgressMgr.h"

namespace {

// The hook may be set from one thread while a command's thread reads it, so both sides take this
// lock.
std::mutex gBeforeSearchLock;
std::function<void()> gBeforeSearch;  // guarded by gBeforeSearchLock

void BRSearchCmdLog(int rc, const char* file, int line) {
  // 1007 means the search was stopped on request, which is an expected end and so is not logged as
  // a failure.
  if (rc != 0 && rc != 1007) QVLogEvent(rc, file, line);
}

}  // namespace

BRSearchAdvancedCmd::BRSearchAdvancedCmd() : QThread(nullptr) { setObjectName(QStringLiteral("BRSearchAdvancedCmd")); }

BRSearchAdvancedCmd::~BRSearchAdvancedCmd() {
  // A QThread must not be destroyed while it runs, and run() still uses the node and the sort copy
  // released below.
  wait();
  if (fSort) fSort->Release();
  if (fNode) fNode->Release();
  if (fView) fView->Release();
}

void BRSearchAdvancedCmd::setBeforeSearchForTesting(std::function<void()> hook) {
  std::lock_guard<std::mutex> lock(gBeforeSearchLock);
  gBeforeSearch = std::move(hook);
}

int BRSearchAdvancedCmd::searchAdvanced(QVExploreSearchNode* node, const QVExploreSortParams& sort,
                                        QVExploreResultView*& view, void* session, const Stop& stop) {
  view = nullptr;
  if (fNode || isRunning()) return 1005;  // one search a command
  if (node) node->AddRef();
  fNode = node;
  fSort = sort.copy();
  fSession = session;
  fStop = stop;
  ZarvoProgressMgr* progress = ZarvoProgressMgr::sharedInstance();
  progress->setTitle(tr("Searching"));
  fProgressHandle = progress->beginProgress(ZarvoMainWindow::activeWindow(), 0);
  progress->setCancelEnabled(false);
  start(QThread::InheritPriority);
  // Blocks here in the modal loop until run() ends this handle from the worker thread.
  progress->runProgress(fProgressHandle);
  progress->endProgress(fProgressHandle);
  // The handle is ended from inside run(), so the thread can still be on its way out. The members
  // it used are touched only after this.
  wait();
  std::lock_guard<std::mutex> lock(fLock);
  // The view's one reference passes to the caller. Clearing fView keeps the destructor from
  // releasing it a second time.
  view = fView;
  fView = nullptr;
  fNode = nullptr;
  if (node) node->Release();
  return fResult;
}

void BRSearchAdvancedCmd::run() {
  QVExploreResultView* view = nullptr;
  const int rc = searchAdvancedSelf(fNode, *fSort, view, fSession, fStop);
  {
    // The result is stored before the progress run is ended, because ending it lets searchAdvanced
    // go on to read these two.
    std::lock_guard<std::mutex> lock(fLock);
    fResult = rc;
    fView = view;
  }
  ZarvoProgressMgr::sharedInstance()->endProgress(fProgressHandle);
}

int BRSearchAdvancedCmd::searchAdvancedSelf(QVExploreSearchNode* node, const QVExploreSortParams& sort,
                                            QVExploreResultView*& view, void* session, const Stop& stop) {
  view = nullptr;
  QVExploreService* service = QVExploreService::sharedInstanceAddRef();
  if (!service) {
    QVLogEvent(1063, __FILE__, __LINE__);
    return 1063;
  }
  QVRef<QVExploreService> held(service);
  ZarvoProgressMgr* progress = ZarvoProgressMgr::sharedInstance();
  // The places the search covers are named first: members of the sync service's folders and
  // albums among them are searched as the catalogue holds them.
  if (node && !node->leftParams().parents().isEmpty())
    progress->beginStage(
        0, tr("Loading from %1").arg(QCoreApplication::translate(QVDevivIzuvara::kContext, QVDevivIzuvara::kMarketingName)),
        0);
  progress->beginStage(0, tr("Searching..."), 0);
  {
    std::function<void()> hook;
    {
      std::lock_guard<std::mutex> lock(gBeforeSearchLock);
      // The hook is copied out and called without the lock, so a slow hook holds up no other
      // thread and may itself replace the hook.
      hook = gBeforeSearch;
    }
    if (hook) hook();
  }
  if (stop && stop()) return 1007;
  if (node) node->setThreadCount(QVProcessGetNumProcessors());
  const int rc = service->searchAdvancedSync(node, &sort, &view, stop, session);
  if (rc != 0) {
    BRSearchCmdLog(rc, __FILE__, __LINE__);
    // A view that came along with an error code is dropped here, so callers get a view only
    // together with 0.
    if (view) view->Release();
    view = nullptr;
  }
  return rc;
}
