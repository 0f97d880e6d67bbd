// Positions turned into place names on this machine: the nearest city of GeoNames' list (Debian's
// libgeonames0, opened at run time) found through a grid of one-degree cells; no network service.
#pragma once

#include <QHash>
#include <QList>
#include <QString>

class QVPlaceIndex {
 public:
  // A city within this distance names the city, its state, country and ISO code.
  static constexpr double kCityRadiusKm = 50.0;
  // Beyond it, up to this distance, only the state, country and ISO code are named.
  static constexpr double kRegionRadiusKm = 200.0;
  // The library of the cities, opened by its soname.
  static const char* const kGeoNamesLibrary;
  // The longest name taken from the library (longer ones are cut).
  static constexpr int kMaxNameLength = 200;
  // The most cities taken from the library.
  static constexpr int kMaxCities = 1000000;

  struct City {
    double latitude = 0;
    double longitude = 0;
    QString name;
    QString state;
    QString country;
    QString iso;
  };

  struct Place {
    QString city;
    QString state;
    QString country;
    QString isoCountryCode;
    double distanceKm = -1;  // to the nearest city; -1 when nothing was found
    bool found() const { return distanceKm >= 0; }
  };

  // A city with a position out of range or without a name is left out.
  void add(const City& city);
  // Every city of the GeoNames library at that file name (a soname or a path). 0; 1016 when the
  // library or one of its functions is missing; 1005 when it holds no city.
  int loadLibrary(const QString& fileName);
  // The cities of kGeoNamesLibrary, put in the grid once for the process at its first use; null
  // when the library is not installed. Any thread.
  static const QVPlaceIndex* shared();
  // Whether shared() has a library to read: the library opens with every call it needs, no city
  // read (the answer kept for the process). Any thread; never waits for a reading under way.
  static bool installed();
  // Starts reading the cities for shared() on a pool thread unless they are read or being read
  // (nothing without the library): a later shared() waits only for what is left of it. Any thread.
  static void loadInBackground();
  // Tests: the library shared() and installed() open from now on (empty: kGeoNamesLibrary); the
  // index made before is forgotten (kept alive: earlier callers may still hold it).
  static void setSharedLibraryForTesting(const QString& fileName);
  // Tests: whether shared() has read its cities (false while a reading is under way).
  static bool sharedLoadedForTesting();

  int cityCount() const { return int(fCities.size()); }
  // The place at a position by the rules above; nothing for a position outside -90..90 /
  // -180..180 or not a number.
  Place lookup(double latitude, double longitude) const;
  // The same by looking at every city (what the grid must agree with; for tests and benchmarks).
  Place lookupLinear(double latitude, double longitude) const;

  // The great-circle distance in kilometres.
  static double distanceKm(double lat1, double lon1, double lat2, double lon2);
  static bool validPosition(double latitude, double longitude);

 private:
  Place placeOf(const City* nearest, double distance) const;
  static int cellOf(int latCell, int lonCell) { return latCell * 360 + lonCell; }

  QList<City> fCities;
  QHash<int, QList<int>> fCells;  // cell -> indexes of its cities
};
