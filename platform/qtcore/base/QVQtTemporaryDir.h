// A temporary folder of its own below the core's private temporary folder: made 0700 when the
// object is built, removed with everything in it when the object is destroyed.
#pragma once

#include <QString>

#include "QVQtPath.h"

class QVQtTemporaryDir {
 public:
  QVQtTemporaryDir();
  ~QVQtTemporaryDir();
  QVQtTemporaryDir(const QVQtTemporaryDir&) = delete;
  QVQtTemporaryDir& operator=(const QVQtTemporaryDir&) = delete;

  // The folder's path (marked as a folder); empty when it could not be made.
  QVQtPath getTemporaryPath() const { return fPath; }
  bool isValid() const { return !fPath.isEmpty(); }

 private:
  QVQtPath fPath;
};
