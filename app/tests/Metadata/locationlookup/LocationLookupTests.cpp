// The offline place table: positions named by the nearest city within 50 km, by its state and
// country only up to 200 km, by nothing beyond or for a position that is none; the grid agrees
// with a look at every city; the job fills only a photo's empty place fields, one group a place.
#include <gtest/gtest.h>

#include <QBuffer>
#include <QFile>
#include <QRandomGenerator>

#include <cmath>
#include <limits>

#include "BRLocationLookupJob.h"
#include "BRPlaceLookup.h"
#include "QVExploreMetadataLocker.h"
#include "QVExploreMetadataProperties.h"

namespace {

const BRPlaceLookup& Shipped() {
  const BRPlaceLookup* table = BRPlaceLookup::shared();
  EXPECT_NE(table, nullptr);
  static BRPlaceLookup empty;
  return table ? *table : empty;
}

TEST(LocationLookup, TheShippedTableNamesCitiesAtKnownPositions) {
  ASSERT_GT(Shipped().cityCount(), 20000);
  struct Case {
    double latitude, longitude;
    const char* city;
    const char* state;
    const char* country;
    const char* iso;
  };
  const Case cases[] = {
      {48.8566, 2.3522, "Paris", "Île-de-France Region", "France", "FR"},
      {-33.8688, 151.2093, "Sydney", "New South Wales", "Australia", "AU"},
      {35.6762, 139.6503, "Tokyo", "Tokyo", "Japan", "JP"},
      {40.7128, -74.0060, "New York", "New York", "United States of America", "US"},
      {64.1466, -21.9426, "Reykjavik", "Capital Region", "Iceland", "IS"},
      {-34.6037, -58.3816, "Buenos Aires", "Buenos Aires F.D.", "Argentina", "AR"},
  };
  for (const Case& c : cases) {
    const BRPlaceLookup::Place place = Shipped().lookup(c.latitude, c.longitude);
    SCOPED_TRACE(c.city);
    ASSERT_TRUE(place.found());
    EXPECT_LT(place.distanceKm, 15.0);
    EXPECT_EQ(place.city, QString::fromUtf8(c.city));
    EXPECT_EQ(place.state, QString::fromUtf8(c.state));
    EXPECT_EQ(place.country, QString::fromUtf8(c.country));
    EXPECT_EQ(place.isoCountryCode, QString::fromUtf8(c.iso));
  }
}

// A table of three cities on the equator: the distance rules at their edges, the date line wrap
// and positions that are no position.
TEST(LocationLookup, CityWithinFiftyKilometresRegionWithinTwoHundredNothingBeyond) {
  QByteArray text =
      "# latitude\tlongitude\tcity\tstate\tcountry\tiso\n"
      "0.0\t10.0\tAlpha\tNorth\tLandia\tLA\n"
      "0.0\t179.9\tEdge\tFar\tIslands\tIS\n"
      "91.0\t0.0\tBroken\tX\tY\tZZ\n"
      "0.0\tten\tBad\tX\tY\tZZ\n"
      "short line\n";
  QBuffer buffer(&text);
  BRPlaceLookup table;
  ASSERT_EQ(table.load(&buffer), 0);
  EXPECT_EQ(table.cityCount(), 2);
  const double kmPerDegree = BRPlaceLookup::distanceKm(0, 0, 0, 1);
  struct Case {
    double latitude, longitude;
    const char* city;
    const char* country;
  };
  const Case cases[] = {
      {0.0, 10.0, "Alpha", "Landia"},
      {0.0, 10.0 + 49.0 / kmPerDegree, "Alpha", "Landia"},
      {0.0, 10.0 + 51.0 / kmPerDegree, "", "Landia"},
      {0.0, 10.0 - 199.0 / kmPerDegree, "", "Landia"},
      {0.0, 10.0 - 201.0 / kmPerDegree, "", ""},
      {0.0, -179.95, "Edge", "Islands"},  // across the date line
      {45.0, 10.0, "", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.longitude);
    const BRPlaceLookup::Place place = table.lookup(c.latitude, c.longitude);
    EXPECT_EQ(place.city, QString::fromUtf8(c.city));
    EXPECT_EQ(place.country, QString::fromUtf8(c.country));
    EXPECT_EQ(place.found(), *c.country != 0);
    if (*c.country) EXPECT_FALSE(place.state.isEmpty());
  }
  const double nan = std::numeric_limits<double>::quiet_NaN();
  for (auto [lat, lon] : {std::pair{nan, 10.0}, {0.0, nan}, {90.5, 10.0}, {0.0, 180.5}, {-91.0, 0.0}, {0.0, -181.0}})
    EXPECT_FALSE(table.lookup(lat, lon).found()) << lat << " " << lon;

  BRPlaceLookup none;
  QByteArray comments = "# nothing\n";
  QBuffer empty(&comments);
  EXPECT_EQ(none.load(&empty), 1005);
  EXPECT_EQ(none.loadFile(QStringLiteral("/nonexistent/cities.tsv")), 1016);
  EXPECT_FALSE(none.lookup(0, 10).found());
}

TEST(LocationLookup, TheGridFindsWhatALookAtEveryCityFinds) {
  QRandomGenerator random(140);
  int named = 0;
  for (int i = 0; i < 3000; ++i) {
    // Near the poles as well as over land and sea.
    const double latitude = random.bounded(180.0) - 90.0, longitude = random.bounded(360.0) - 180.0;
    const BRPlaceLookup::Place grid = Shipped().lookup(latitude, longitude);
    const BRPlaceLookup::Place linear = Shipped().lookupLinear(latitude, longitude);
    ASSERT_EQ(grid.found(), linear.found()) << latitude << " " << longitude;
    if (!grid.found()) continue;
    ++named;
    EXPECT_DOUBLE_EQ(grid.distanceKm, linear.distanceKm) << latitude << " " << longitude;
    EXPECT_EQ(grid.city, linear.city);
  }
  EXPECT_GT(named, 100);
}

QVExploreMetadataProperties* Record(double latitude, double longitude, const QString& city = {}) {
  auto* record = new QVExploreMetadataProperties();
  record->setGPSLatitude(latitude);
  record->setGPSLongitude(longitude);
  if (!city.isEmpty()) record->setLocationCity(city);
  return record;
}

TEST(LocationLookup, TheJobFillsOnlyEmptyFieldsAndGroupsPhotosOfOnePlace) {
  BRLocationLookupJob job(&Shipped());
  QVExploreKey keys[5];
  for (int i = 0; i < 5; ++i) keys[i] = QVExploreKey(1, qint64(i + 1));
  QVExploreMetadataProperties* records[] = {
      Record(48.8566, 2.3522),                            // Paris
      Record(48.8570, 2.3500),                            // Paris again: the same group
      Record(48.8566, 2.3522, QStringLiteral("Lutèce")),  // the typed city stays
      Record(0.0, -30.0),                                 // the middle of the Atlantic: nothing
      new QVExploreMetadataProperties(),                  // no position
  };
  for (int i = 0; i < 5; ++i) {
    job.add(keys[i], records[i]);
    records[i]->Release();
  }
  EXPECT_EQ(job.looked(), 5);
  EXPECT_EQ(job.filled(), 3);
  ASSERT_EQ(job.groups().size(), 2);
  const BRLocationLookupJob::Group& paris = job.groups().at(0);
  EXPECT_EQ(paris.keys, (QList<QVExploreKey>{keys[0], keys[1]}));
  {
    QVExploreMetadataLocker lock(paris.record);
    EXPECT_EQ(paris.record->locationCity(), "Paris");
    EXPECT_EQ(paris.record->locationCountry(), "France");
    EXPECT_EQ(paris.record->locationISOCountryCode(), "FR");
  }
  const BRLocationLookupJob::Group& typed = job.groups().at(1);
  EXPECT_EQ(typed.keys, QList<QVExploreKey>{keys[2]});
  QVExploreMetadataLocker lock(typed.record);
  EXPECT_FALSE(typed.record->hasLocationCity());
  EXPECT_EQ(typed.record->locationState(), QString::fromUtf8("Île-de-France Region"));
}

}  // namespace
