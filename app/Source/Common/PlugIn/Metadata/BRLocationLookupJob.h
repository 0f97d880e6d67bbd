// Set Location From GPS Coordinates: the empty city, state, country and ISO code of photos with a
// position filled from the mapping service's answers (offline), photos that get the same fields grouped.
#pragma once

#include <QList>
#include <QString>

#include "QVExploreKey.h"

class QVMappingService;
class QVExploreMetadataProperties;
class QVExploreService;

class BRLocationLookupJob {
 public:
  // The time limit of one answer.
  static constexpr int kDownloadLimitMs = 2000;
  // Photos that get the same fields: one sparse record (one reference held by the job) for all.
  struct Group {
    QList<QVExploreKey> keys;
    QVExploreMetadataProperties* record = nullptr;
  };

  explicit BRLocationLookupJob(const QVMappingService* places) : fPlaces(places) {}
  ~BRLocationLookupJob();
  BRLocationLookupJob(const BRLocationLookupJob&) = delete;
  BRLocationLookupJob& operator=(const BRLocationLookupJob&) = delete;

  // One photo's record: with a valid position, the answer's fields the record holds no text for
  // are to be filled (a text the user typed stays). Returns whether anything is to be filled; a
  // failed look-up is logged and fills nothing.
  bool add(const QVExploreKey& key, const QVExploreMetadataProperties* record);
  // Every key's record read from the catalogue; a key that cannot be read is left out (logged).
  void addKeys(QVExploreService* service, const QList<QVExploreKey>& keys);

  const QList<Group>& groups() const { return fGroups; }
  // Photos with something to fill, and photos looked at.
  int filled() const { return fFilled; }
  int looked() const { return fLooked; }

 private:
  const QVMappingService* fPlaces;
  QList<Group> fGroups;
  int fFilled = 0;
  int fLooked = 0;
};
