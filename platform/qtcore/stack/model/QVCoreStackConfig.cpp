// A stack configuration: its operations, applied in order.
#include "QVCoreStackConfig.h"

// Owns a reference to each operation and to the progress object, and runs the operations in the
// order they were added until one returns a nonzero result.
QVCoreStackConfig::~QVCoreStackConfig() {
  clearOps();
  setProgress(nullptr);
}

void QVCoreStackConfig::addOp(QVCoreStackConfigOp* op) {
  if (!op) return;
  op->AddRef();
  fOps.push_back(op);
}

void QVCoreStackConfig::clearOps() {
  for (QVCoreStackConfigOp* op : fOps) op->Release();
  fOps.clear();
}

QVCoreStackConfigOp* QVCoreStackConfig::opAt(int index) const {
  return index >= 0 && index < int(fOps.size()) ? fOps[size_t(index)] : nullptr;
}

void QVCoreStackConfig::setProgress(QVProgressRef progress) {
  // Retaining first keeps the object alive when the same progress is set again.
  if (progress) QVProgressRetain(progress);
  if (fProgress) QVProgressRelease(fProgress);
  fProgress = progress;
}

// An empty list gives 0. Operations that ran before a failing one are not undone here.
int QVCoreStackConfig::applyOps() {
  fResult = 0;
  for (QVCoreStackConfigOp* op : fOps) {
    fResult = op->apply(fProgress);
    if (fResult != 0) break;
  }
  return fResult;
}

int QVCoreStackConfig::apply() { return applyOps(); }
