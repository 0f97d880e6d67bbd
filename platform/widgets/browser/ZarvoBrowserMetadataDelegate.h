// What a strip asks of its leader's metadata delegate (counted): each cell's badge record, and the
// strip controllers that get the catalogue's changes of their items while they are registered.
#pragma once

#include "BItemMetadataParams.h"
#include "CBaseCore.h"
#include "QVExploreKey.h"

class ZarvoBrowserController;

class ZarvoBrowserMetadataDelegate : public CBaseCore {
 public:
  // Fills params for the key: 0, or the failure (the cell keeps what it showed).
  virtual int get(const QVExploreKey& key, BItemMetadataParams& params) = 0;
  virtual void registerForUpdates(ZarvoBrowserController* controller) = 0;
  // Returns once no delivery to the controller runs (from another thread).
  virtual void unregisterForUpdates(ZarvoBrowserController* controller) = 0;
  // The delegate's own listening to the catalogue, started and ended by the strip that holds it.
  virtual void registerWithExploreService() {}
  virtual void unregisterWithExploreService() {}

 protected:
  ~ZarvoBrowserMetadataDelegate() override = default;
};
