// Positions turned into place names on this machine: the nearest of the shipped cities (GeoNames'
// list) found through a grid of one-degree cells; nothing is asked of any network service.
#include "BRPlaceLookup.h"

#include <QFile>
#include <QStringList>

#include <algorithm>
#include <cmath>
#include <mutex>

// Loading a table puts each city in fCities and its index in fCells under the one-degree cell it
// lies in; looking up a position walks just the cells within reach and keeps the nearest city. The
// linear lookup measures every city instead, and both end in placeOf(), which alone decides by
// distance what is named. A load replaces both containers together, since the indexes in one mean
// nothing without the other. The shared table is built on first use and lives as long as the
// process.
const char* const BRPlaceLookup::kShippedTable = ":/Places/cities.tsv";

namespace {
constexpr double kEarthRadiusKm = 6371.0088;
constexpr double kPi = 3.14159265358979323846;
constexpr qint64 kMaxTableBytes = 64 * 1024 * 1024;
constexpr int kMaxLineBytes = 4096;

// The clamp matters at the upper edge: latitude 52.5 gives row 142, while 90 would give row 180
// and is put in 179. Longitude 180 likewise joins column 359.
int PlaceLatCell(double latitude) { return std::clamp(int(std::floor(latitude + 90.0)), 0, 179); }
int PlaceLonCell(double longitude) { return std::clamp(int(std::floor(longitude + 180.0)), 0, 359); }
}  // namespace

bool BRPlaceLookup::validPosition(double latitude, double longitude) {
  return std::isfinite(latitude) && std::isfinite(longitude) && latitude >= -90.0 && latitude <= 90.0 &&
         longitude >= -180.0 && longitude <= 180.0;
}

double BRPlaceLookup::distanceKm(double lat1, double lon1, double lat2, double lon2) {
  const double r = kPi / 180.0;
  const double dLat = (lat2 - lat1) * r, dLon = (lon2 - lon1) * r;
  // The haversine form, which stays accurate for close points. For nearly opposite points rounding
  // can push the root above 1, where asin would give NaN, hence the min below.
  const double a = std::sin(dLat / 2) * std::sin(dLat / 2) +
                   std::cos(lat1 * r) * std::cos(lat2 * r) * std::sin(dLon / 2) * std::sin(dLon / 2);
  return 2.0 * kEarthRadiusKm * std::asin(std::min(1.0, std::sqrt(a)));
}

int BRPlaceLookup::load(QIODevice* table) {
  if (!table || (!table->isOpen() && !table->open(QIODevice::ReadOnly))) return 1016;
  // Cleared only once the device is open, so a failed open leaves the earlier table in place.
  fCities.clear();
  fCells.clear();
  qint64 total = 0;
  while (!table->atEnd() && total < kMaxTableBytes) {
    // A longer line arrives in pieces, and each piece is then judged as a line of its own.
    const QByteArray raw = table->readLine(kMaxLineBytes);
    total += raw.size();
    if (raw.startsWith('#')) continue;
    const QStringList parts = QString::fromUtf8(raw).trimmed().split(QLatin1Char('\t'));
    if (parts.size() != 6) continue;
    bool latOk = false, lonOk = false;
    City city{parts[0].toDouble(&latOk), parts[1].toDouble(&lonOk), parts[2], parts[3], parts[4], parts[5]};
    if (!latOk || !lonOk || !validPosition(city.latitude, city.longitude) || city.name.isEmpty()) continue;
    // The index is taken before the append, so it is the place the city is about to get.
    fCells[cellOf(PlaceLatCell(city.latitude), PlaceLonCell(city.longitude))].append(int(fCities.size()));
    fCities.append(city);
  }
  return fCities.isEmpty() ? 1005 : 0;
}

int BRPlaceLookup::loadFile(const QString& path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return 1016;
  return load(&file);
}

const BRPlaceLookup* BRPlaceLookup::shared() {
  static BRPlaceLookup* table = nullptr;
  static std::once_flag once;
  // A failed load is not tried again: the pointer stays null for the rest of the process.
  std::call_once(once, [] {
    auto* made = new BRPlaceLookup();
    if (made->loadFile(QString::fromLatin1(kShippedTable)) == 0)
      table = made;
    else
      delete made;
  });
  return table;
}

BRPlaceLookup::Place BRPlaceLookup::placeOf(const City* nearest, double distance) const {
  Place place;
  // A city 30 km away gives all names, one at 120 km leaves the city empty, and one at 200.5 km
  // gives a Place whose distanceKm is still -1.
  if (!nearest || distance > kRegionRadiusKm) return place;
  place.distanceKm = distance;
  if (distance <= kCityRadiusKm) place.city = nearest->name;
  place.state = nearest->state;
  place.country = nearest->country;
  place.isoCountryCode = nearest->iso;
  return place;
}

BRPlaceLookup::Place BRPlaceLookup::lookup(double latitude, double longitude) const {
  if (!validPosition(latitude, longitude)) return {};
  // The cells a circle of the region radius can touch: its latitude band, and the longitudes that
  // band's widest parallel needs (all of them near a pole or across the date line's wrap).
  const double band = kRegionRadiusKm / (kEarthRadiusKm * kPi / 180.0);
  const int latLow = PlaceLatCell(std::max(-90.0, latitude - band));
  const int latHigh = PlaceLatCell(std::min(90.0, latitude + band));
  // Degrees of longitude are shortest on the parallel nearest a pole, so that one sets the reach.
  // At latitude 50 the band is about 1.8 degrees, the widest parallel 51.8, and the reach
  // ceil(2.9) + 1 = 4 columns to each side.
  const double widest = std::max(std::fabs(latitude - band), std::fabs(latitude + band));
  const double cosine = std::cos(std::min(89.9, widest) * kPi / 180.0);
  const int lonReach = int(std::ceil(band / std::max(cosine, 1e-3))) + 1;
  const int lonCell = PlaceLonCell(longitude);
  const City* nearest = nullptr;
  double best = kRegionRadiusKm + 1.0;
  const int span = std::min(lonReach, 180);
  for (int la = latLow; la <= latHigh; ++la) {
    for (int d = -span; d <= span; ++d) {
      if (span == 180 && d == 180) break;  // every longitude once
      // Wraps across the date line: column 358 + 4 becomes 2, and 1 - 4 becomes 357.
      const int lo = ((lonCell + d) % 360 + 360) % 360;
      const auto found = fCells.constFind(cellOf(la, lo));
      if (found == fCells.constEnd()) continue;
      for (int index : *found) {
        const City& city = fCities.at(index);
        const double distance = distanceKm(latitude, longitude, city.latitude, city.longitude);
        if (distance < best) {
          best = distance;
          nearest = &city;
        }
      }
    }
  }
  return placeOf(nearest, best);
}

BRPlaceLookup::Place BRPlaceLookup::lookupLinear(double latitude, double longitude) const {
  if (!validPosition(latitude, longitude)) return {};
  const City* nearest = nullptr;
  double best = kRegionRadiusKm + 1.0;
  // With equal distances the first city in table order wins here, but in lookup() the first in
  // cell order, so a tie may name different cities.
  for (const City& city : fCities) {
    const double distance = distanceKm(latitude, longitude, city.latitude, city.longitude);
    if (distance < best) {
      best = distance;
      nearest = &city;
    }
  }
  return placeOf(nearest, best);
}
