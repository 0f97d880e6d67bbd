// The one-off upgrade of two preview disk caches: for every catalogued photo with current edit
// settings, the user references its settings hold in both caches are removed, on a thread of
// its own under an indeterminate progress window.
#pragma once

#include <QList>
#include <QThread>

#include <mutex>

#include "CBaseCore.h"
#include "QVProgress.h"

class QVExploreBaseItem;
class QVExploreService;
class QVImageCache;

class BRUpgrade351 : public QThread {
 public:
  // Both caches are borrowed (either may be null) and must outlive the job.
  BRUpgrade351(QVImageCache* first, QVImageCache* second);
  // Waits for the thread: the job never goes while it runs.
  ~BRUpgrade351() override;
  BRUpgrade351(const BRUpgrade351&) = delete;
  BRUpgrade351& operator=(const BRUpgrade351&) = delete;

  // Runs the job under the progress window (user-interface thread) and returns its result.
  int upgrade();
  // The items the job visits (photos and versions); the caller releases them.
  int loadPhotosCopy(QList<QVExploreBaseItem*>& outItems);
  // The run's progress object (lent): the window's while upgrade runs; tests give their own
  // before start().
  void setProgress(QVProgressRef progress) { fProgress = progress; }
  int result() const;
  // How many photos the last run cleaned.
  int updatedCount() const;

 protected:
  void run() override;

 private:
  QVExploreService* fService = nullptr;  // one reference
  QVImageCache* fFirst;
  QVImageCache* fSecond;
  QVProgressRef fProgress = nullptr;
  bool fEndsWindow = false;
  mutable std::mutex fLock;  // the results the thread writes
  int fResult = 0;
  int fUpdated = 0;
};
