// The sort command: the container catalogued first when the order needs metadata, then the
// grid's changeSort; the progress ends from the worker, which releases the modal loop.
#include "BRSortCmd.h"

#include <QCoreApplication>

#include "BRGridControllerBase.h"
#include "QVExploreService.h"
#include "QVProcess.h"
#include "ZarvoMainWindow.h"
#include "ZarvoProgressMgr.h"

BRSortCmd::BRSortCmd(BRGridControllerBase* grid) : fGrid(grid) {}

// The worker reads fParams in run(), so the thread is joined before the copy is released;
// destroying a QThread that still runs would also abort the program.
BRSortCmd::~BRSortCmd() {
  wait();
  if (fParams) fParams->Release();
}

bool BRSortCmd::requiresMetadata(const QVExploreSortParams& params) {
  switch (params.sortType()) {
    case QVExploreSortParams::kSortLabel:
    case QVExploreSortParams::kSortCapture:
    case QVExploreSortParams::kSortRating:
    case QVExploreSortParams::kSortLikeFlag:
    case QVExploreSortParams::kSortEditDate:
      return true;
    default:
      return false;
  }
}

int BRSortCmd::sort(const QVExploreSortParams& params, bool progress) {
  if (fParams) fParams->Release();
  fParams = params.copy();
  fWithProgress = progress;
  if (progress) {
    ZarvoProgressMgr* manager = ZarvoProgressMgr::sharedInstance();
    manager->setTitle(QCoreApplication::translate("BRSortCmd", "Sorting..."));
    const int handle = manager->beginProgress(ZarvoMainWindow::activeWindow(), 0);
    manager->setCancelEnabled(false);
    manager->setCancelVisible(false);
    start(QThread::InheritPriority);
    manager->runProgress(handle);
    manager->endProgress(handle);
    // The modal loop can end while run() is still returning, so the join comes before the grid is
    // touched here and before sorted() is read.
    wait();
  } else {
    run();
  }
  // Runs on the calling thread whether or not the worker reached changeSort, so fSorted has no say
  // in the layout update.
  if (fGrid) fGrid->updateGridImpl(false);
  return 0;
}

void BRSortCmd::run() {
  fSorted = false;
  QVExploreService* catalogue = QVExploreService::sharedInstanceAddRef();
  bool ready = true;
  // An order that needs metadata but has no valid container skips the cataloguing and is still
  // sorted, as ready stays true. With a valid container, a null catalogue or a nonzero result
  // leaves the grid's order alone.
  if (fParams && requiresMetadata(*fParams) && fParams->containerKey().isValid()) {
    ready = catalogue && catalogue->catalogFolderSync({fParams->containerKey()}, 12, QVProcessGetNumProcessors(),
                                                      {}) == 0;
  }
  if (ready && fGrid && fParams) {
    fGrid->changeSort(*fParams, false);
    fSorted = true;
  }
  if (catalogue) catalogue->Release();
  // Reached on failure too, since no path returns earlier; otherwise the modal loop in sort()
  // would be left waiting.
  if (fWithProgress) ZarvoProgressMgr::sharedInstance()->endProgress();
}
