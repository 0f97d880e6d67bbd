// A stack configuration: long work on an edit stack as a list of operations applied in order,
// each reporting its stages on the configuration's progress object, with the result left behind.
#pragma once

#include <QString>

#include <vector>

#include "CBaseCore.h"
#include "QVProgress.h"

// One operation of a configuration (reference-counted; the configuration holds one reference).
class QVCoreStackConfigOp : public CBaseCore {
 public:
  // The title a progress window shows for the operation.
  virtual QString title() const = 0;
  // Runs the operation (on the configuration's thread); 0 or its failure code.
  virtual int apply(QVProgressRef progress) = 0;
};

class QVCoreStackConfig {
 public:
  QVCoreStackConfig() = default;
  virtual ~QVCoreStackConfig();
  QVCoreStackConfig(const QVCoreStackConfig&) = delete;
  QVCoreStackConfig& operator=(const QVCoreStackConfig&) = delete;

  // Appends the operation (a reference is taken; null is ignored).
  void addOp(QVCoreStackConfigOp* op);
  void clearOps();
  int opCount() const { return int(fOps.size()); }
  QVCoreStackConfigOp* opAt(int index) const;
  // The progress object the operations report on (one reference kept; null clears).
  void setProgress(QVProgressRef progress);
  QVProgressRef progress() const { return fProgress; }
  // What applying left: 0, or the code of the first operation that failed.
  int result() const { return fResult; }
  void setResult(int result) { fResult = result; }

  // Runs the operations in order on the calling thread, stopping at the first failure, and
  // stores the result; answers it.
  int applyOps();
  // Applies the configuration: here applyOps on the caller's thread.
  virtual int apply();

 private:
  std::vector<QVCoreStackConfigOp*> fOps;  // one reference each
  QVProgressRef fProgress = nullptr;
  int fResult = 0;
};
