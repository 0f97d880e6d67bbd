// Stand-in for the batch HDR merge until merges land: one merged HDR photo per folder, made by
// the HDR manager from the folder's own photos (not those of its subfolders) and saved in it.
#pragma once

#include <QList>

#include "QVExploreKey.h"

class KTZHost;
class QWidget;

class BRHDRBatchMgr {
 public:
  BRHDRBatchMgr(KTZHost* host, const QList<QVExploreKey>& folders) : fHost(host), fFolders(folders) {}

  // Merges each folder in turn under parent (journalled): 0 once every folder was tried, 1063
  // without the catalogue. A folder that gives no merge (too few photos, a failure) is logged
  // and the next one goes on.
  int runHdrBatch(QWidget* parent);
  // The merged photos made by the last run, in folder order.
  const QList<QVExploreKey>& results() const { return fResults; }

 private:
  KTZHost* fHost;
  QList<QVExploreKey> fFolders;
  QList<QVExploreKey> fResults;
};
