// Remembers where the browser stands before a folder is renamed; when it goes out of scope it
// tells the browse controller the old and new folder paths so the view follows. Main thread.
#pragma once

#include "QVQtPath.h"

class BRController;

class BRPrepareFolderRename {
 public:
  explicit BRPrepareFolderRename(BRController* controller);
  ~BRPrepareFolderRename();
  BRPrepareFolderRename(const BRPrepareFolderRename&) = delete;
  BRPrepareFolderRename& operator=(const BRPrepareFolderRename&) = delete;

  void setPaths(const QVQtPath& oldPath, const QVQtPath& newPath);
  QVQtPath locationPath() const { return fLocationPath; }

 private:
  QVQtPath fLocationPath;
  BRController* fController;
  QVQtPath fOldPath;
  QVQtPath fNewPath;
};
