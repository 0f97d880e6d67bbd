// Placeholder for the simple batch's result until batch processing lands: the files a batch
// wrote, in order. Reference counted.
#pragma once

#include <QList>

#include "CBaseCore.h"
#include "QVQtPath.h"

class HMSimpleBatchResult : public CBaseCore {
 public:
  HMSimpleBatchResult() = default;
  const QList<QVQtPath>& outputFiles() const { return fOutputFiles; }
  void addOutputFile(const QVQtPath& path) { fOutputFiles.append(path); }

 protected:
  ~HMSimpleBatchResult() override = default;

 private:
  QList<QVQtPath> fOutputFiles;
};
