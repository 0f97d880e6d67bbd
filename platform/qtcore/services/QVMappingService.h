// The map's service: its log level, the folder of its tile cache (no tiles are fetched: it stays
// empty) and the place names of positions, answered on this machine from the offline city index.
#pragma once

#include <QByteArray>
#include <QMutex>
#include <QString>
#include <QUrl>

#include "QVQtPath.h"

class QVMappingService {
 public:
  // The service, made on first use. Any thread.
  static QVMappingService* sharedInstance();
  // Stops the service: the cache folder is forgotten (a later sharedInstance makes a fresh
  // one). 0, or the result a test forced for "QVMappingService::shutdown".
  static int shutdown();

  // Set by the launch from the debug configuration.
  int fLogLevel = 0;

  // Makes the cache folder (0700, never through a link) and keeps it. 0; 1005 for an empty
  // path; the system's error number; or the result forced for "QVMappingService::initializeCache".
  int initializeCache(const QVQtPath& folder);
  QVQtPath cacheFolder() const;

  // A place as a location answer names it.
  struct MappingData {
    QString city;
    QString isoCountryCode;
    QString state;
    QString country;
  };
  // The longest answer getLocationFromResponse reads.
  static constexpr int kMaxResponseBytes = 64 * 1024;

  // The key a map page would be given (a setting; empty unless the user set one).
  QString getMapServiceKey() const;
  void setMapServiceKey(const QString& key);
  // Whether places can be named here: the offline city index's library is installed (its cities
  // are then read on a pool thread for the command that may follow).
  static bool locationLookupAvailable();
  // The address of a position's place: "geo:LAT,LONG". 0; 1005 for a position outside
  // -90..90 / -180..180 or not a number (the address is then left empty).
  int getLocationUrlForKey(double latitude, double longitude, QUrl* url) const;
  // The answer for an address of getLocationUrlForKey, looked up on this machine (nothing is
  // sent anywhere; the time limit is not needed): status 200 and the JSON getLocationFromResponse
  // reads ("city", "isoCountryCode", "state", "country"; empty texts when no city is near), or
  // status 400 for an address that is not such a position. 0; 1005 for null outputs; 1016 when
  // no place can be named here (status 503).
  int downloadLocationData(const QUrl& url, int timeoutMs, int* httpStatus, QByteArray* data) const;
  // An answer read: 0; 1005 for a null output; 1003 for an empty answer, one over
  // kMaxResponseBytes or not a JSON object (the output is then cleared).
  int getLocationFromResponse(const QByteArray& response, MappingData* place) const;

 private:
  mutable QMutex fLock;
  QVQtPath fCacheFolder;
  QString fMapServiceKey;
};
