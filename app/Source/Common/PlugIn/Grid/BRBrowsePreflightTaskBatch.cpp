// A batch of preflight requests: rendered one by one on the runner's thread, counted when the
// preview service queued a job for them.
#include "BRBrowsePreflightTaskBatch.h"

#include "QVPreviewSvc.h"
#include "QVPreviewSvcParams.h"

// Renders a batch's requests in turn through the preview service. The batch owns one reference to
// each request, and run gives it back after the render or, on cancelling, in its final sweep.
std::atomic<int> BRBrowsePreflightTaskBatch::sTaskBatchCount{0};

BRBrowsePreflightTaskBatch::~BRBrowsePreflightTaskBatch() {
  for (QVPreviewSvcParams* params : fRequests) params->Release();
}

void BRBrowsePreflightTaskBatch::addPreview(QVPreviewSvcParams* params) {
  if (!params) return;
  std::lock_guard<std::mutex> hold(fLock);
  fRequests.push_back(params);
}

int BRBrowsePreflightTaskBatch::count() const {
  std::lock_guard<std::mutex> hold(fLock);
  return int(fRequests.size());
}

long BRBrowsePreflightTaskBatch::run() {
  // The exchange lets one caller through, so a batch cannot run twice.
  if (fStarted.exchange(true)) return 0;
  QVPreviewSvc* service = QVPreviewSvc::sharedInstanceAddRef();
  if (!service) return 0;
  sTaskBatchCount.fetch_add(1);
  long queued = 0;
  for (;;) {
    if (fCancelled.load()) break;
    QVPreviewSvcParams* params = nullptr;
    {
      std::lock_guard<std::mutex> hold(fLock);
      if (fRequests.empty()) break;
      params = fRequests.front();
      // Taken out under the lock but rendered outside it, so addPreview and count do not wait for
      // a render.
      fRequests.pop_front();
    }
    if (QVPreviewSvcEntry* entry = service->getPreviewCopy(params)) entry->Release();
    // Read before the release below, which may free the request.
    if (params->fJobNumber != 0) ++queued;
    params->Release();
  }
  service->Release();
  sTaskBatchCount.fetch_sub(1);
  std::lock_guard<std::mutex> hold(fLock);
  for (QVPreviewSvcParams* params : fRequests) params->Release();
  fRequests.clear();
  return queued;
}
