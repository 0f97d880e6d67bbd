// Positions turned into place names on this machine: the nearest of the shipped cities (GeoNames'
// list) found through a grid of one-degree cells; nothing is asked of any network service.
#pragma once

#include <QHash>
#include <QIODevice>
#include <QList>
#include <QString>

class BRPlaceLookup {
 public:
  // A city within this distance names the city, its state, country and ISO code.
  static constexpr double kCityRadiusKm = 50.0;
  // Beyond it, up to this distance, only the state, country and ISO code are named.
  static constexpr double kRegionRadiusKm = 200.0;
  // The table the program ships (a resource of the program).
  static const char* const kShippedTable;

  struct Place {
    QString city;
    QString state;
    QString country;
    QString isoCountryCode;
    double distanceKm = -1;  // to the nearest city; -1 when nothing was found
    bool found() const { return distanceKm >= 0; }
  };

  // Reads a table of tab-separated lines "latitude longitude city state country iso" ("#" lines
  // are comments); a line with a position out of range or a missing name is left out. 0, 1016
  // when the table cannot be opened, 1005 when it holds no city.
  int load(QIODevice* table);
  int loadFile(const QString& path);
  // The shipped table, loaded once for the process at its first use; null when it cannot be.
  static const BRPlaceLookup* shared();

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
  struct City {
    double latitude;
    double longitude;
    QString name;
    QString state;
    QString country;
    QString iso;
  };
  Place placeOf(const City* nearest, double distance) const;
  static int cellOf(int latCell, int lonCell) { return latCell * 360 + lonCell; }

  QList<City> fCities;
  QHash<int, QList<int>> fCells;  // cell -> indexes of its cities
};
