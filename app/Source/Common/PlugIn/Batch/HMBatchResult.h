// What a batch run made: the files it wrote in the order written, its result code and the
// number of files that failed, and those files with their codes. Reference counted.
#pragma once

#include <QList>
#include <QPair>
#include <QString>

#include "CBaseCore.h"
#include "QVQtPath.h"

class HMBatchResult : public CBaseCore {
 public:
  HMBatchResult() = default;

  QList<QVQtPath> outputFiles;
  int result = 0;
  int failedCount = 0;
  // Each failed source file with its code, in the order they failed.
  QList<QPair<QString, int>> failures;
  // Files found, done (written or skipped), skipped (a result of that name kept by the choice), not processed
  // (cancelled or past the tree's bound).
  int found = 0;
  int completed = 0;
  int skipped = 0;
  int notProcessed = 0;

 protected:
  ~HMBatchResult() override = default;
};
