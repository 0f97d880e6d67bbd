// What a simple batch made: the files it wrote in the order they finished, and its code.
// Reference counted.
#pragma once

#include <QList>

#include "CBaseCore.h"
#include "QVQtPath.h"

class HMSimpleBatchResult : public CBaseCore {
 public:
  HMSimpleBatchResult() = default;
  const QList<QVQtPath>& outputFiles() const { return fOutputFiles; }
  void addOutputFile(const QVQtPath& path) { fOutputFiles.append(path); }
  // Appends every path of the list.
  void setOutputFiles(const QList<QVQtPath>& paths) { fOutputFiles.append(paths); }
  int error() const { return fError; }
  void setError(int error) { fError = error; }

 protected:
  ~HMSimpleBatchResult() override = default;

 private:
  QList<QVQtPath> fOutputFiles;
  int fError = 0;
};
