// A paint request's ending: one of its two callbacks, once.
#include "QVCoreViewUpdateInfo.h"

QVCoreViewUpdateInfo::~QVCoreViewUpdateInfo() = default;

void QVCoreViewUpdateInfo::finish(Callback& callback) {
  if (fFinished) return;
  fFinished = true;
  // Held while it runs: the callback may release the last reference of its owner.
  QVRef<QVCoreViewUpdateInfo> self = QVRef<QVCoreViewUpdateInfo>::Retain(this);
  Callback run = std::move(callback);
  fCompletion = nullptr;
  fDrop = nullptr;
  if (run) run(this);
}

void QVCoreViewUpdateInfo::complete() { finish(fCompletion); }

void QVCoreViewUpdateInfo::drop() { finish(fDrop); }
