// Re-sorts a grid: on the calling thread, or on a thread of its own while the modal "Sorting..."
// progress runs; the grid's layout is updated on the calling thread afterwards.
#pragma once

#include <QThread>

#include "QVExploreSortParams.h"

class BRGridControllerBase;

class BRSortCmd : public QThread {
  Q_OBJECT

 public:
  explicit BRSortCmd(BRGridControllerBase* grid);
  ~BRSortCmd() override;

  // Copies the parameters, sorts (under the progress when asked) and updates the grid; 0.
  int sort(const QVExploreSortParams& params, bool progress);
  // Whether the order reads the photos' metadata (label, capture date, rating, flag, edit date),
  // so the container is catalogued first.
  static bool requiresMetadata(const QVExploreSortParams& params);
  // Whether the last sort reached the grid (false when cataloguing the container failed).
  bool sorted() const { return fSorted; }

 protected:
  void run() override;

 private:
  BRGridControllerBase* fGrid;
  QVExploreSortParams* fParams = nullptr;
  bool fWithProgress = false;
  bool fSorted = false;
};
