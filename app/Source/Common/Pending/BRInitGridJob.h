// Placeholder of the background grid job until the browse controller runs it: the record of a
// finished job (its open request and result view) that the grid applies on the main thread.
#pragma once

#include "CBaseCore.h"
#include "QVExploreResultView.h"
#include "ZarvoBrowserOpenParams.h"

class BRGridController;
class BRModelAdaptor;

class BRInitGridJobParams : public CBaseCore {
 public:
  BRInitGridJobParams(BRGridController* grid, BRModelAdaptor* adaptor, const ZarvoBrowserOpenParams_t& request)
      : fGrid(grid), fAdaptor(adaptor), fRequest(request) {}
  BRGridController* fGrid;
  BRModelAdaptor* fAdaptor;
  ZarvoBrowserOpenParams_t fRequest;
};

class BRInitGridJob {
 public:
  BRInitGridJob() = default;
  ~BRInitGridJob() {
    if (fResultView) fResultView->Release();
  }
  BRInitGridJob(const BRInitGridJob&) = delete;
  BRInitGridJob& operator=(const BRInitGridJob&) = delete;
  // The job's result (the job keeps one reference; null when it found nothing).
  QVExploreResultView* resultView() const { return fResultView; }
  void setResultView(QVExploreResultView* view) {
    if (view) view->AddRef();
    if (fResultView) fResultView->Release();
    fResultView = view;
  }
  const ZarvoBrowserOpenParams_t& openParams() const { return fRequest; }
  void setOpenParams(const ZarvoBrowserOpenParams_t& request) { fRequest = request; }

 private:
  QVExploreResultView* fResultView = nullptr;
  ZarvoBrowserOpenParams_t fRequest;
};
