// The badges a browse strip's cells show (rating, label, like flag, marks, video duration),
// read from the catalogue and the strip's leader, and catalogue changes passed on to the grid
// controllers registered for them.
#pragma once

#include <QList>

#include <condition_variable>
#include <mutex>
#include <thread>

#include "BItemMetadataParams.h"
#include "QVExploreKey.h"
#include "QVExploreService.h"
#include "ZarvoBrowserMetadataDelegate.h"

class IBrowseMetadataInfo;
class ZarvoBrowserController;

class HMBrowseMetadataDelegate : public ZarvoBrowserMetadataDelegate {
 public:
  // info (borrowed, may be null) answers the per-photo marks; interval is the catalogue
  // listener's (ms).
  HMBrowseMetadataDelegate(IBrowseMetadataInfo* info, int interval);

  // Fills params for the key: 1063 without the catalogue (not logged), the read's code (logged
  // unless 1007), 1030 for no item, else 0. A folder gets what its record gives and no photo
  // settings look-up; a video its duration and no marks of the leader. While the sync service
  // runs, a photo it holds is marked synced, and its original available when this machine has it.
  int get(const QVExploreKey& key, BItemMetadataParams& params) override;

  // The controllers that get the catalogue's changes (the same one twice gets them twice); an
  // unregistration takes every entry of the controller and returns only when no delivery to it
  // is running (unless called from inside that delivery).
  void registerForUpdates(ZarvoBrowserController* controller) override;
  void unregisterForUpdates(ZarvoBrowserController* controller) override;
  int registeredCount() const;

  // The listener on the catalogue, made and added (made only when there is no catalogue), and
  // taken away again.
  void registerWithExploreService() override;
  void unregisterWithExploreService() override;
  bool listening() const { return fListener != nullptr; }

  // One batch of changes to every registered controller, in order (the catalogue's bus thread).
  void deliver(const QList<_QVExploreServiceChange>& changes);

 protected:
  ~HMBrowseMetadataDelegate() override;
  // One change of one item to one controller: its cell's badges are read again.
  virtual void updateItem(ZarvoBrowserController* controller, const QVExploreKey& key);

 private:
  class Listener;
  IBrowseMetadataInfo* fInfo;
  int fInterval;
  mutable std::mutex fLock;
  std::condition_variable fDelivered;
  QList<ZarvoBrowserController*> fControllers;
  // The controller a delivery is calling now, and the thread it runs on.
  ZarvoBrowserController* fDelivering = nullptr;
  std::thread::id fDeliveringThread;
  Listener* fListener = nullptr;
};
