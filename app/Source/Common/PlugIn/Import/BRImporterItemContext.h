// What the source manager tells an import listener about one requested item: its kind (2: the
// transfer ended), its name, where its file lies (and whether that file is the manager's own
// private copy) and the transfer's result code.
#pragma once

#include <QString>

#include "QVExploreKey.h"
#include "QVQtPath.h"

struct BRImporterItemContext {
  static constexpr int kTransferResult = 2;
  int kind = kTransferResult;
  QVExploreKey key;
  QString name;
  QVQtPath path;
  // The file at path is the manager's private transfer of the item (a camera's), written for this
  // import alone and never changed again: the job may take it as its working file as it is.
  bool privateCopy = false;
  int error = 0;
};
