// Stand-in of the dialog that asks where a missing source folder went, until the missing-source
// dialogs are built: it shows nothing and answers "rejected", so no folder is chosen.
#pragma once

#include <QWidget>

#include "QVQtPath.h"

class BRNoFoldersFoundDialog {
 public:
  BRNoFoldersFoundDialog(const QVQtPath& path, QWidget* /*parent*/) : fPath(path) {}
  // 0: rejected.
  int exec() { return 0; }
  QVQtPath folderPath() const { return {}; }
  const QVQtPath& missingPath() const { return fPath; }

 private:
  QVQtPath fPath;
};
