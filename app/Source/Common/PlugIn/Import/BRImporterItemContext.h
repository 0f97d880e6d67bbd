// What the source manager tells an import listener about one requested item: its kind (2: the
// transfer ended), its name, where its file lies and the transfer's result code.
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
  int error = 0;
};
