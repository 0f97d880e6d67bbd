// Set Location From GPS Coordinates: the empty city, state, country and ISO code of photos with a
// position filled from the mapping service's answers (offline), photos that get the same fields grouped.
#include "BRLocationLookupJob.h"

#include <QJsonObject>

#include "BREditMetaDataMsg.h"
#include "QVExploreMetadataLocker.h"
#include "QVExploreMetadataProperties.h"
#include "QVLog.h"
#include "QVMappingService.h"

// Each group holds one reference to its record, handed over by add(), and gives it back here. The
// class forbids copying, so no second job can release the same records again.
BRLocationLookupJob::~BRLocationLookupJob() {
  for (Group& group : fGroups)
    if (group.record) group.record->Release();
}

bool BRLocationLookupJob::add(const QVExploreKey& key, const QVExploreMetadataProperties* record) {
  if (!record || !fPlaces) return false;
  // Counted before the position check, so a photo without coordinates still adds to looked() but
  // not to filled().
  ++fLooked;
  double latitude = 0, longitude = 0;
  bool empty[4] = {};
  {
    // What is needed is copied out inside this block, so the record is not kept locked during the
    // download, which may take up to kDownloadLimitMs.
    QVExploreMetadataLocker lock(record);
    if (!record->hasGPSLatitude() || !record->hasGPSLongitude()) return false;
    latitude = record->gpsLatitude();
    longitude = record->gpsLongitude();
    empty[0] = record->locationCity().trimmed().isEmpty();
    empty[1] = record->locationState().trimmed().isEmpty();
    empty[2] = record->locationCountry().trimmed().isEmpty();
    empty[3] = record->locationISOCountryCode().trimmed().isEmpty();
  }
  // The service's three steps: the position's address, its answer, the answer read.
  QUrl address;
  int rc = fPlaces->getLocationUrlForKey(latitude, longitude, &address);
  int status = 0;
  QByteArray answer;
  // Each step runs only while rc is still 0, so the first failure skips the rest and its code
  // reaches the one check below. A reply with a status other than 200 is turned into 1003.
  if (rc == 0) rc = fPlaces->downloadLocationData(address, kDownloadLimitMs, &status, &answer);
  if (rc == 0 && status != 200) rc = 1003;
  QVMappingService::MappingData place;
  if (rc == 0) rc = fPlaces->getLocationFromResponse(answer, &place);
  if (rc != 0) {
    // Code 1007 ends the look-up without a log entry; other codes are logged.
    if (rc != 1007) QVLogEvent(rc, __FILE__, __LINE__);
    return false;
  }
  // Holds just the fields this photo lacks. A photo with a city but no country gets a record with
  // the country alone, even when the answer names both.
  auto* fill = new QVExploreMetadataProperties();
  if (empty[0] && !place.city.isEmpty()) fill->setLocationCity(place.city);
  if (empty[1] && !place.state.isEmpty()) fill->setLocationState(place.state);
  if (empty[2] && !place.country.isEmpty()) fill->setLocationCountry(place.country);
  if (empty[3] && !place.isoCountryCode.isEmpty()) fill->setLocationISOCountryCode(place.isoCountryCode);
  if (fill->isEmpty()) {
    fill->Release();
    return false;
  }
  ++fFilled;
  const QJsonObject fields = fill->toJson(true);
  for (Group& group : fGroups) {
    // Photos share a group when their sparse records give equal JSON. Two photos in one city land
    // in different groups if one already has its country, because their fills differ.
    if (group.record->toJson(true) == fields) {
      group.keys << key;
      fill->Release();
      return true;
    }
  }
  // The group takes over the reference to fill, so there is no Release on this path, unlike the
  // two returns above.
  fGroups.append(Group{{key}, fill});
  return true;
}

void BRLocationLookupJob::addKeys(QVExploreService* service, const QList<QVExploreKey>& keys) {
  for (const QVExploreKey& key : keys) {
    int rc = 0;
    QVExploreMetadataProperties* record = BREditMetaDataMsg::itemRecordCopy(service, key, &rc);
    if (!record) {
      if (rc != 0) QVLogEvent(rc, __FILE__, __LINE__);
      continue;
    }
    // The result is not needed here, since add() keeps the counts and groups itself. Look-ups run
    // one after another, so the call can block for up to the download limit per photo.
    add(key, record);
    record->Release();
  }
}
