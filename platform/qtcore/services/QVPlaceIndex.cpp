// Positions turned into place names on this machine: the nearest city of GeoNames' list (Debian's
// libgeonames0, opened at run time) found through a grid of one-degree cells; no network service.
#include "QVPlaceIndex.h"

#include <QLibrary>
#include <QMutex>
#include <QMutexLocker>
#include <QThreadPool>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <mutex>

#include "QVLog.h"

// Copies the cities out of a C library bound at run time, files each under its one-degree cell,
// and answers a position by measuring the distance to the cities in the cells around it. The
// shared index is read under a lock held for the whole reading, while installed() and
// loadInBackground() use a second lock so that they need not wait for it. The two locks are never
// held together. The shared index is filled before it is handed out and only read afterwards, so
// lookups take no lock.
const char* const QVPlaceIndex::kGeoNamesLibrary = "libgeonames.so.0";

namespace {
constexpr double kEarthRadiusKm = 6371.0088;
constexpr double kPi = 3.14159265358979323846;

// Latitude 48.85 gives row 138 and longitude 2.35 column 182, so cellOf makes 138 * 360 + 182 =
// 49862. The clamp puts the upper edges, latitude 90 and longitude 180, into the last cells, 179
// and 359.
int PlaceLatCell(double latitude) { return std::clamp(int(std::floor(latitude + 90.0)), 0, 179); }
int PlaceLonCell(double longitude) { return std::clamp(int(std::floor(longitude + 180.0)), 0, 359); }

// The library's calls (its city is an opaque record the caller frees).
struct GeoNamesCalls {
  int (*count)() = nullptr;
  void* (*city)(unsigned) = nullptr;
  const char* (*name)(void*) = nullptr;
  const char* (*state)(void*) = nullptr;
  const char* (*country)(void*) = nullptr;
  const char* (*countryCode)(void*) = nullptr;
  double (*latitude)(void*) = nullptr;
  double (*longitude)(void*) = nullptr;
  void (*release)(void*) = nullptr;
};

// F is deduced from the member passed in: only the name is looked up, so the signatures in
// GeoNamesCalls must match the library's.
template <typename F>
bool PlaceBind(QLibrary& library, const char* name, F& out) {
  out = reinterpret_cast<F>(library.resolve(name));
  return out != nullptr;
}

// A name of the library: at most kMaxNameLength characters of one line.
QString PlaceName(const char* text) {
  if (!text) return {};
  // A UTF-8 character takes at most 4 bytes, so 800 bytes hold 200 characters, and no more than
  // that is read of a text without an end.
  const size_t bytes = strnlen(text, size_t(QVPlaceIndex::kMaxNameLength) * 4);
  return QString::fromUtf8(text, qsizetype(bytes)).simplified().left(QVPlaceIndex::kMaxNameLength);
}

struct SharedPlaces {
  // Guards library, tried, index and retired.
  QMutex lock;
  QString library;
  bool tried = false;
  QVPlaceIndex* index = nullptr;
  QList<QVPlaceIndex*> retired;  // indexes a test replaced: earlier callers may still read them
  // What installed() found, under a lock of its own (a reading holds the one above): -1 unknown.
  std::mutex installedLock;
  // A second copy of the library name, so that installed() can read it without the index's lock.
  QString installedLibrary;
  int installed = -1;
  // Guarded by installedLock, like the two fields before it.
  bool loading = false;  // a pool thread is reading (under lock)
};

// Never destroyed: the index outlives every caller, also past the end of main.
SharedPlaces& Shared() {
  static SharedPlaces* shared = new SharedPlaces();
  return *shared;
}
}  // namespace

bool QVPlaceIndex::validPosition(double latitude, double longitude) {
  return std::isfinite(latitude) && std::isfinite(longitude) && latitude >= -90.0 && latitude <= 90.0 &&
         longitude >= -180.0 && longitude <= 180.0;
}

double QVPlaceIndex::distanceKm(double lat1, double lon1, double lat2, double lon2) {
  const double r = kPi / 180.0;
  const double dLat = (lat2 - lat1) * r, dLon = (lon2 - lon1) * r;
  const double a = std::sin(dLat / 2) * std::sin(dLat / 2) +
                   std::cos(lat1 * r) * std::cos(lat2 * r) * std::sin(dLon / 2) * std::sin(dLon / 2);
  // Rounding can push the root just above 1 for points on opposite sides of the globe, where asin
  // would give NaN.
  return 2.0 * kEarthRadiusKm * std::asin(std::min(1.0, std::sqrt(a)));
}

void QVPlaceIndex::add(const City& city) {
  if (!validPosition(city.latitude, city.longitude) || city.name.isEmpty()) return;
  // The size before the append is the index the city is about to get, so this line must come
  // before the next.
  fCells[cellOf(PlaceLatCell(city.latitude), PlaceLonCell(city.longitude))].append(int(fCities.size()));
  fCities.append(city);
}

namespace {
// The library's calls bound; false when it does not open or lacks one.
bool PlaceBindAll(QLibrary& library, GeoNamesCalls& calls) {
  // Must be set before load(): a symbol the library cannot resolve then fails the load here and
  // not a later call.
  library.setLoadHints(QLibrary::ResolveAllSymbolsHint);
  if (!library.load()) return false;
  return PlaceBind(library, "geonames_get_n_cities", calls.count) &&
         PlaceBind(library, "geonames_get_city", calls.city) &&
         PlaceBind(library, "geonames_city_get_name", calls.name) &&
         PlaceBind(library, "geonames_city_get_state", calls.state) &&
         PlaceBind(library, "geonames_city_get_country", calls.country) &&
         PlaceBind(library, "geonames_city_get_country_code", calls.countryCode) &&
         PlaceBind(library, "geonames_city_get_latitude", calls.latitude) &&
         PlaceBind(library, "geonames_city_get_longitude", calls.longitude) &&
         PlaceBind(library, "geonames_city_free", calls.release);
}

QString PlaceLibraryName(const QString& given) {
  return given.isEmpty() ? QString::fromLatin1(QVPlaceIndex::kGeoNamesLibrary) : given;
}
}  // namespace

int QVPlaceIndex::loadLibrary(const QString& fileName) {
  QLibrary library(fileName);
  GeoNamesCalls calls;
  if (!PlaceBindAll(library, calls)) return 1016;
  // A negative count becomes 0, so the reserve and the loop below do nothing.
  const int count = std::clamp(calls.count(), 0, kMaxCities);
  fCities.reserve(fCities.size() + count);
  for (int i = 0; i < count; ++i) {
    void* record = calls.city(unsigned(i));
    if (!record) continue;
    City city;
    city.latitude = calls.latitude(record);
    city.longitude = calls.longitude(record);
    // PlaceName copies the text into a QString, so the four names must be taken before the record
    // is released.
    city.name = PlaceName(calls.name(record));
    city.state = PlaceName(calls.state(record));
    city.country = PlaceName(calls.country(record));
    city.iso = PlaceName(calls.countryCode(record));
    calls.release(record);
    add(city);
  }
  // Also 1005 when the library has records but add() turned every one of them down.
  return fCities.isEmpty() ? 1005 : 0;
}

const QVPlaceIndex* QVPlaceIndex::shared() {
  SharedPlaces& shared = Shared();
  QMutexLocker hold(&shared.lock);
  if (!shared.tried) {
    // Set before the outcome is known, so a failed reading is not tried again: later callers get
    // null at once.
    shared.tried = true;
    auto* made = new QVPlaceIndex();
    const int rc = made->loadLibrary(PlaceLibraryName(shared.library));
    if (rc == 0) {
      shared.index = made;
    } else {
      QVLogEvent(rc, __FILE__, __LINE__);
      delete made;
    }
  }
  return shared.index;
}

bool QVPlaceIndex::installed() {
  SharedPlaces& shared = Shared();
  std::lock_guard<std::mutex> hold(shared.installedLock);
  if (shared.installed < 0) {
    QLibrary library(PlaceLibraryName(shared.installedLibrary));
    GeoNamesCalls calls;
    shared.installed = PlaceBindAll(library, calls) ? 1 : 0;
  }
  return shared.installed == 1;
}

void QVPlaceIndex::loadInBackground() {
  if (!installed()) return;
  SharedPlaces& shared = Shared();
  {
    std::lock_guard<std::mutex> hold(shared.installedLock);
    if (shared.loading) return;
    // Claimed before the index's lock is tried, so that two callers at once start one task, not
    // two.
    shared.loading = true;
  }
  // (A reading under way holds the index's lock: tryLock tells it is not done without waiting.)
  if (shared.lock.tryLock()) {
    // True after a failed reading as well; the claim is then given back, as there is nothing to
    // start.
    const bool done = shared.tried;
    shared.lock.unlock();
    if (done) {
      std::lock_guard<std::mutex> hold(shared.installedLock);
      shared.loading = false;
      return;
    }
  }
  // If another thread is already reading, shared() waits in the pool thread for it and returns its
  // result, and only then is the claim dropped.
  QThreadPool::globalInstance()->start([] {
    QVPlaceIndex::shared();
    SharedPlaces& places = Shared();
    std::lock_guard<std::mutex> hold(places.installedLock);
    places.loading = false;
  });
}

bool QVPlaceIndex::sharedLoadedForTesting() {
  SharedPlaces& shared = Shared();
  if (!shared.lock.tryLock()) return false;
  const bool done = shared.tried;
  shared.lock.unlock();
  return done;
}

void QVPlaceIndex::setSharedLibraryForTesting(const QString& fileName) {
  SharedPlaces& shared = Shared();
  {
    QMutexLocker hold(&shared.lock);
    shared.library = fileName;
    shared.tried = false;
    // Kept, not deleted, because shared() hands out bare pointers that nothing counts.
    if (shared.index) shared.retired.append(shared.index);
    shared.index = nullptr;
  }
  std::lock_guard<std::mutex> hold(shared.installedLock);
  shared.installedLibrary = fileName;
  shared.installed = -1;
}

QVPlaceIndex::Place QVPlaceIndex::placeOf(const City* nearest, double distance) const {
  Place place;
  // Both limits are inclusive. A city 30 km away fills every field, one 120 km away leaves the
  // city name empty, and one 200.5 km away gives a place whose found() is false.
  if (!nearest || distance > kRegionRadiusKm) return place;
  place.distanceKm = distance;
  if (distance <= kCityRadiusKm) place.city = nearest->name;
  place.state = nearest->state;
  place.country = nearest->country;
  place.isoCountryCode = nearest->iso;
  return place;
}

QVPlaceIndex::Place QVPlaceIndex::lookup(double latitude, double longitude) const {
  if (!validPosition(latitude, longitude)) return {};
  // The cells a circle of the region radius can touch: its latitude band, and the longitudes that
  // band's widest parallel needs (all of them near a pole or across the date line's wrap).
  const double band = kRegionRadiusKm / (kEarthRadiusKm * kPi / 180.0);
  const int latLow = PlaceLatCell(std::max(-90.0, latitude - band));
  const int latHigh = PlaceLatCell(std::min(90.0, latitude + band));
  // The edge of the band nearest a pole, where a degree of longitude is shortest. The cap of 89.9
  // keeps the cosine positive when the band passes the pole.
  const double widest = std::max(std::fabs(latitude - band), std::fabs(latitude + band));
  const double cosine = std::cos(std::min(89.9, widest) * kPi / 180.0);
  // The band is about 1.8 degrees. At the equator this gives 2 + 1 = 3 cells to each side; at
  // latitude 60 the edge is 61.8, the cosine about 0.47, and the reach 4 + 1 = 5.
  const int lonReach = int(std::ceil(band / std::max(cosine, 1e-3))) + 1;
  const int lonCell = PlaceLonCell(longitude);
  const City* nearest = nullptr;
  double best = kRegionRadiusKm + 1.0;
  // At latitude 89 the reach exceeds 1000, so it is cut to half the globe; offsets -180 and 180
  // would then be the same column.
  const int span = std::min(lonReach, 180);
  for (int la = latLow; la <= latHigh; ++la) {
    for (int d = -span; d <= span; ++d) {
      if (span == 180 && d == 180) break;  // every longitude once
      // The second addition makes a negative remainder positive: column 0 with offset -1 gives
      // 359, across the date line.
      const int lo = ((lonCell + d) % 360 + 360) % 360;
      const auto found = fCells.constFind(cellOf(la, lo));
      if (found == fCells.constEnd()) continue;
      for (int index : *found) {
        const City& city = fCities.at(index);
        const double distance = distanceKm(latitude, longitude, city.latitude, city.longitude);
        // Strictly nearer, so of two equally distant cities the first one met stays.
        if (distance < best) {
          best = distance;
          nearest = &city;
        }
      }
    }
  }
  return placeOf(nearest, best);
}

QVPlaceIndex::Place QVPlaceIndex::lookupLinear(double latitude, double longitude) const {
  if (!validPosition(latitude, longitude)) return {};
  const City* nearest = nullptr;
  // The same start as in lookup(): just past the region radius, so that a city at exactly 200 km
  // still counts.
  double best = kRegionRadiusKm + 1.0;
  for (const City& city : fCities) {
    const double distance = distanceKm(latitude, longitude, city.latitude, city.longitude);
    if (distance < best) {
      best = distance;
      nearest = &city;
    }
  }
  return placeOf(nearest, best);
}
