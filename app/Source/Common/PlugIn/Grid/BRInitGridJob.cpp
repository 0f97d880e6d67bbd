// The grid job's run: the optional exploration, a cancel check, the grid's search.
#include "BRInitGridJob.h"

#include "BRGridController.h"
#include "BRModelAdaptor.h"
#include "HMUtils.h"
#include "QVExploreResultView.h"
#include "QVExploreSearchNode.h"
#include "QVLog.h"
#include "QVQtPathFilter.h"

// Runs one listing of the grid from a reference-counted parameter record and keeps its outcome.
// The record retains both nodes and copies the open request, and the job retains the record. run()
// may first explore the request's container, then searches through the grid controller and stores
// a status and, on success, the result view. Cancelling is cooperative, checked before each of
// these two steps. The grid controller and the adaptor are not retained, so they must outlive the
// run.
BRInitGridJobParams::BRInitGridJobParams(BRGridController* grid, BRModelAdaptor* adaptor,
                                         QVExploreSearchNode* search, QVExploreSearchNode* filter,
                                         const ZarvoBrowserOpenParams_t* request)
    : searchNode(search), filterNode(filter), gridController(grid), browseModel(adaptor) {
  if (searchNode) searchNode->AddRef();
  if (filterNode) filterNode->AddRef();
  if (request) openParams = new ZarvoBrowserOpenParams_t(*request);
}

BRInitGridJobParams::~BRInitGridJobParams() {
  delete openParams;
  if (searchNode) searchNode->Release();
  if (filterNode) filterNode->Release();
}

BRInitGridJob::BRInitGridJob() = default;

BRInitGridJob::BRInitGridJob(BRInitGridJobParams* params, quint64 generation)
    : fGeneration(generation), fParams(params) {
  if (fParams) fParams->AddRef();
}

BRInitGridJob::~BRInitGridJob() {
  if (fParams) fParams->Release();
  if (fResultView) fResultView->Release();
}

void BRInitGridJob::setResultView(QVExploreResultView* view) {
  // Retained before the old view is released, so setting the view the job already holds cannot
  // free it.
  if (view) view->AddRef();
  if (fResultView) fResultView->Release();
  fResultView = view;
}

const ZarvoBrowserOpenParams_t& BRInitGridJob::openParams() const {
  // Static because the function returns a reference, which must stay valid after the call.
  static const ZarvoBrowserOpenParams_t kNone;
  if (fParams && fParams->openParams) return *fParams->openParams;
  return fOwnRequest ? *fOwnRequest : kNone;
}

void BRInitGridJob::setOpenParams(const ZarvoBrowserOpenParams_t& request) {
  // run() reads only the request in the params; one kept in fOwnRequest shows in openParams() but
  // starts no exploration.
  if (fParams && fParams->openParams)
    *fParams->openParams = request;
  else
    fOwnRequest = std::make_unique<ZarvoBrowserOpenParams_t>(request);
}

bool BRInitGridJob::cancelRequested() const {
  return fCancelRequested.load() || (progress() && QVProgressGetCancel(progress()));
}

void BRInitGridJob::run() {
  if (!fParams || !fParams->gridController) {
    fStatus = 1005;
    return;
  }
  if (cancelRequested()) {
    fStatus = kCancelled;
    return;
  }
  BRGridController::SearchParams_t search;
  search.searchNode = fParams->searchNode;
  search.filterNode = fParams->filterNode;
  search.useSearchCommand = false;
  search.progress = progress();
  const ZarvoBrowserOpenParams_t* request = fParams->openParams;
  if (request && request->exploreFirst && fParams->browseModel) {
    QVExploreKey key;
    const QVQtPath path = fParams->browseModel->getObjectPathByID(request->containerKey);
    if (!path.isEmpty()) {
      // Mode 2 also turns on the limited argument, with a limit of 0; modes 0 and 1 leave it off.
      const int rc = fParams->browseModel->explorePath(path, QVQtPathFilter(), 0, request->exploreOption != 0,
                                                       request->exploreMode, request->exploreMode == 2, 0,
                                                       progress(), key);
      // A failed exploration is logged but does not end the job: the search still runs, and its
      // code becomes the status.
      if (rc != 0 && rc != kCancelled) QVLogEvent(rc, __FILE__, __LINE__);
      if (HMUtils::startupTraceEnabled())
        HMUtils::extraLoggingForStartupCrash(QStringLiteral("browse: listing explored %1").arg(rc));
    }
  }
  // A newer listing may have replaced this one while the folder was explored.
  if (cancelRequested()) {
    fStatus = kCancelled;
    return;
  }
  QVExploreResultView* view = nullptr;
  const int rc = fParams->gridController->searchAdvanced(search, view);
  if (rc != 0 && rc != kCancelled) QVLogEvent(rc, __FILE__, __LINE__);
  fStatus = rc;
  if (HMUtils::startupTraceEnabled())
    HMUtils::extraLoggingForStartupCrash(
        QStringLiteral("browse: listing searched %1, %2 keys").arg(rc).arg(view ? view->count() : 0));
  // The job takes its own reference, and the search's is released below. After an error
  // fResultView is left as it was.
  if (rc == 0) setResultView(view);
  if (view) view->Release();
}
