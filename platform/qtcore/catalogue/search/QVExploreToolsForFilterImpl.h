// The base of the filter tools an application makes for the catalogue and the sync engine: the
// catalogue they serve, whom they were made for, and the switch that has the filter ask them.
#pragma once

#include "QVExploreFilter.h"

class QVExploreService;

class QVExploreToolsForFilterImpl : public QVExploreFilterTools {
 public:
  // core is only kept by address (the catalogue outlives its tools); forSync: made for the sync
  // engine rather than the catalogue's own filters.
  QVExploreToolsForFilterImpl(QVExploreService* core, bool forSync) : fCore(core), fForSync(forSync) {}
  QVExploreService* core() const { return fCore; }
  bool forSync() const { return fForSync; }

 protected:
  ~QVExploreToolsForFilterImpl() override = default;
  // On: the filter asks getNDESettings and getEditDate for every photo it tests.
  void setAsksEditFacts(bool asks) { fAsksEditFacts = asks; }

 private:
  QVExploreService* fCore;
  bool fForSync;
};
