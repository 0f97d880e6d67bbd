// Set Location From GPS Coordinates as a background job: for each photo with a position, the
// mapping service's answer (looked up on this machine) fills its empty city, state, country and
// ISO code; one photo's failure is recorded and the next one goes on.
#include "BRMapViewSetLocationJob.h"

#include <QMutexLocker>
#include <QUrl>

#include "BRMapViewController.h"
#include "BRMapViewSetLocationJobParams.h"
#include "QVLog.h"
#include "QVMappingService.h"

const char* const BRMapViewSetLocationJob::kPhotoErrorMessage = "Error getting gps location for photo";

BRMapViewSetLocationJob::BRMapViewSetLocationJob() = default;

BRMapViewSetLocationJob::~BRMapViewSetLocationJob() {
  if (fParams) fParams->Release();
}

// The new record is referenced before the old one is let go, so handing in the record already held
// cannot drop its last reference. Null just clears it.
void BRMapViewSetLocationJob::setParams(BRMapViewSetLocationJobParams* params) {
  if (params) params->AddRef();
  if (fParams) fParams->Release();
  fParams = params;
}

int BRMapViewSetLocationJob::estimatedSize() { return fParams ? fParams->keyCount() : 1; }

// Without a record it returns before a progress stage is opened. Cancelling is noticed between
// photos only, so the photo being worked on is finished first. A failure does not end the loop:
// done is set only when the photos run out.
void BRMapViewSetLocationJob::run() {
  if (!fParams) return;
  QVProgressRef run = progress();
  if (run) QVProgressDoProgressBeginStage(run, 1, nullptr, fParams->keyCount());
  bool done = false;
  while (!done) {
    if (fCancelled) break;
    const int rc = getLocationForNextKey(&done);
    if (rc != 0) handleError(rc);
    // The count takes in photos that failed or had no position: after the third of five photos it
    // reads 3, however that one went.
    if (run) QVProgressDoProgressUpdateStage(run, fParams->getNumKeysProcessed());
  }
  if (run) QVProgressDoProgressEndStage(run);
}

// The photo is taken off the record before anything is looked up, so a failed one is not tried
// again within this job.
int BRMapViewSetLocationJob::getLocationForNextKey(bool* done) {
  if (done) *done = false;
  if (!fParams || !done) {
    QV_LOG_EVENT(1003);
    return 1003;
  }
  const QVExploreKey key = fParams->getNextKeyToProcess();
  if (!key.isValid()) {
    *done = true;
    return 0;
  }
  double latitude = 0, longitude = 0;
  bool valid = false;
  int rc = BRMapViewController::getGpsLocationForPhoto(key, &latitude, &longitude, &valid);
  if (rc != 0) return rc;
  if (!valid) return 0;  // no position: nothing to look up, no error
  ++fPositions;
  const QVMappingService* places = QVMappingService::sharedInstance();
  QUrl address;
  rc = places->getLocationUrlForKey(latitude, longitude, &address);
  if (rc != 0) {
    // 1007 is kept out of the log but still returned, so run() records it like the other codes.
    if (rc != 1007) QVLogEvent(rc, __FILE__, __LINE__);
    return rc;
  }
  if (!address.isValid()) {
    QV_LOG_EVENT(1003);
    return 1003;
  }
  int status = 0;
  QByteArray answer;
  rc = places->downloadLocationData(address, kDownloadLimitMs, &status, &answer);
  if (rc != 0) {
    if (rc != 1007) QVLogEvent(rc, __FILE__, __LINE__);
    return rc;
  }
  if (status != 200) {
    QVLogUTF8("HTTP Error getting reverse geo lookup %d", status);
    QV_LOG_EVENT(1003);
    return 1003;
  }
  bool filled = false;
  rc = BRMapViewController::onLookupRequestComplete(key, answer, &filled);
  if (rc != 0 && rc != 1007) QVLogEvent(rc, __FILE__, __LINE__);
  // A photo whose place fields all had text already ends with 0 but filled false, and is not
  // counted.
  if (rc == 0 && filled) ++fFilled;
  return rc;
}

void BRMapViewSetLocationJob::handleError(int code) {
  if (code == 0) return;
  QMutexLocker hold(&fLock);
  fErrors.append({QString::fromLatin1(kPhotoErrorMessage), code, 2});
}

// A copy made under the lock, so the caller's list does not change while the job still appends.
QList<QVBackgroundTaskProgressError> BRMapViewSetLocationJob::errors() const {
  QMutexLocker hold(&fLock);
  return fErrors;
}
