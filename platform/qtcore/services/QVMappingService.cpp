// The map's service: its log level, the folder of its tile cache (no tiles are fetched: it stays
// empty) and the place names of positions, answered on this machine from the offline city index.
#include "QVMappingService.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QMutexLocker>
#include <QStringList>

#include "QVLog.h"
#include "QVPlaceIndex.h"
#include "QVPrivateFolder.h"
#include "QVStandInJournal.h"
#include "QVStandInResults.h"

namespace {

// A function-local static is built on first use, so the lock is ready even for a call made during
// static initialization. It guards the instance pointer; the instance's own fLock could not cover
// its creation and deletion.
QMutex& MappingServiceLock() {
  static QMutex lock;
  return lock;
}

// Returns a reference so that callers can assign the pointer as well as read it. Hold
// MappingServiceLock around each use.
QVMappingService*& MappingServiceInstance() {
  static QVMappingService* instance = nullptr;
  return instance;
}

}  // namespace

QVMappingService* QVMappingService::sharedInstance() {
  QMutexLocker hold(&MappingServiceLock());
  if (!MappingServiceInstance()) MappingServiceInstance() = new QVMappingService();
  return MappingServiceInstance();
}

int QVMappingService::shutdown() {
  QVStandInJournal::stopped("QVMappingService");
  {
    QMutexLocker hold(&MappingServiceLock());
    // Pointers obtained earlier from sharedInstance are invalid after this, so callers must be
    // finished with the service. With no instance made, deleting null does nothing.
    delete MappingServiceInstance();
    MappingServiceInstance() = nullptr;
  }
  return QVStandInResults::forced("QVMappingService::shutdown");
}

int QVMappingService::initializeCache(const QVQtPath& folder) {
  int rc = QVStandInJournal::started("QVMappingService", "QVMappingService::initializeCache");
  // Each step runs only while rc is still 0, so the first failure is the one logged and returned,
  // and the folder kept earlier stays unchanged.
  if (rc == 0 && folder.isEmpty()) rc = 1005;
  if (rc == 0) rc = QVPrivateFolder::make(folder.path());
  if (rc != 0) {
    QV_LOG_EVENT(rc);
    return rc;
  }
  QMutexLocker hold(&fLock);
  fCacheFolder = QVQtPath(folder.path(), true);
  return 0;
}

QVQtPath QVMappingService::cacheFolder() const {
  QMutexLocker hold(&fLock);
  return fCacheFolder;
}

QString QVMappingService::getMapServiceKey() const {
  QMutexLocker hold(&fLock);
  return fMapServiceKey;
}

void QVMappingService::setMapServiceKey(const QString& key) {
  QMutexLocker hold(&fLock);
  fMapServiceKey = key;
}

bool QVMappingService::locationLookupAvailable() {
  // Asked when a menu opens: the library is looked for, its cities read on a pool thread for the
  // command that may follow.
  if (!QVPlaceIndex::installed()) return false;
  QVPlaceIndex::loadInBackground();
  return true;
}

int QVMappingService::getLocationUrlForKey(double latitude, double longitude, QUrl* url) const {
  if (!url) return 1005;
  *url = QUrl();
  // The six fixed decimals rule out exponent notation, and arg() writes a decimal point whatever
  // the locale, so the comma only ever separates the two numbers: 48.8584 and 2.2945 give
  // "geo:48.858400,2.294500".
  if (!QVPlaceIndex::validPosition(latitude, longitude)) return 1005;
  *url = QUrl(QStringLiteral("geo:%1,%2").arg(latitude, 0, 'f', 6).arg(longitude, 0, 'f', 6));
  return 0;
}

int QVMappingService::downloadLocationData(const QUrl& url, int, int* httpStatus, QByteArray* data) const {
  if (!httpStatus || !data) return 1005;
  *httpStatus = 0;
  data->clear();
  const QVPlaceIndex* places = QVPlaceIndex::shared();
  if (!places) {
    *httpStatus = 503;
    return 1016;
  }
  // Only a position of this service's own form: no other address is ever opened.
  const QStringList parts = url.scheme() == QLatin1String("geo") ? url.path().split(QLatin1Char(',')) : QStringList();
  // These stay false unless there are exactly two parts that both parse, so "geo:1,2,3" or another
  // scheme ends in status 400.
  bool latOk = false, lonOk = false;
  const double latitude = parts.size() == 2 ? parts[0].toDouble(&latOk) : 0.0;
  const double longitude = parts.size() == 2 ? parts[1].toDouble(&lonOk) : 0.0;
  if (!latOk || !lonOk || !QVPlaceIndex::validPosition(latitude, longitude)) {
    *httpStatus = 400;
    // The call itself succeeded, so the refusal shows only in httpStatus; callers have to check
    // both.
    return 0;
  }
  const QVPlaceIndex::Place place = places->lookup(latitude, longitude);
  const QJsonObject answer{{"city", place.city},
                           {"isoCountryCode", place.isoCountryCode},
                           {"state", place.state},
                           {"country", place.country}};
  *data = QJsonDocument(answer).toJson(QJsonDocument::Compact);
  *httpStatus = 200;
  return 0;
}

int QVMappingService::getLocationFromResponse(const QByteArray& response, MappingData* place) const {
  if (!place) return 1005;
  *place = MappingData();
  // The size is checked before parsing, which bounds the work done on an oversized answer.
  if (response.isEmpty() || response.size() > kMaxResponseBytes) return 1003;
  QJsonParseError error;
  const QJsonDocument document = QJsonDocument::fromJson(response, &error);
  if (error.error != QJsonParseError::NoError || !document.isObject()) return 1003;
  const QJsonObject answer = document.object();
  const auto text = [&answer](const char* name) {
    // A member that is missing or not a string reads as empty, so an answer such as {"city":"X"}
    // still succeeds with the other three fields blank. Longer names are cut, not refused.
    return answer.value(QLatin1String(name)).toString().left(QVPlaceIndex::kMaxNameLength);
  };
  place->city = text("city");
  place->isoCountryCode = text("isoCountryCode");
  place->state = text("state");
  place->country = text("country");
  return 0;
}
