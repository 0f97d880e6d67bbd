// Holds one catalogue metadata record's lock for a scope: its fields are read and written only
// under it.
#pragma once

#include "QVExploreMetadataProperties.h"

class QVExploreMetadataLocker {
 public:
  explicit QVExploreMetadataLocker(const QVExploreMetadataProperties* record) : fRecord(record) {
    if (fRecord) fRecord->recordMutex().lock();
  }
  ~QVExploreMetadataLocker() {
    if (fRecord) fRecord->recordMutex().unlock();
  }
  QVExploreMetadataLocker(const QVExploreMetadataLocker&) = delete;
  QVExploreMetadataLocker& operator=(const QVExploreMetadataLocker&) = delete;

 private:
  const QVExploreMetadataProperties* fRecord;
};
