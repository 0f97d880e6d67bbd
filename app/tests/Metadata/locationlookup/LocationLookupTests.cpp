// The offline city index: positions named by the nearest city within 50 km, by its state and
// country only up to 200 km, by nothing beyond or for a position that is none; the grid agrees
// with a look at every city; the mapping service's answers over it, and no answer without the
// library; the job fills only a photo's empty place fields, one group a place.
#include <gtest/gtest.h>

#include <QRandomGenerator>

#include <cmath>
#include <limits>

#include "BRLocationLookupJob.h"
#include "QVExploreMetadataLocker.h"
#include "QVExploreMetadataProperties.h"
#include "QVMappingService.h"
#include "QVPlaceIndex.h"

namespace {

// The machine's index; a test that needs it skips without the library.
#define REQUIRE_GEONAMES()                                                                   \
  do {                                                                                       \
    if (!QVPlaceIndex::shared()) GTEST_SKIP() << "libgeonames0 is not installed here";       \
  } while (0)

const QVPlaceIndex& Shipped() { return *QVPlaceIndex::shared(); }

TEST(LocationLookup, TheGeoNamesCitiesNameKnownPositions) {
  REQUIRE_GEONAMES();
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
    const QVPlaceIndex::Place place = Shipped().lookup(c.latitude, c.longitude);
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
  const double nan = std::numeric_limits<double>::quiet_NaN();
  QVPlaceIndex table;
  table.add({0.0, 10.0, "Alpha", "North", "Landia", "LA"});
  table.add({0.0, 179.9, "Edge", "Far", "Islands", "IS"});
  table.add({91.0, 0.0, "Broken", "X", "Y", "ZZ"});  // no position
  table.add({nan, 0.0, "Broken", "X", "Y", "ZZ"});
  table.add({10.0, 10.0, "", "X", "Y", "ZZ"});  // no name
  EXPECT_EQ(table.cityCount(), 2);
  const double kmPerDegree = QVPlaceIndex::distanceKm(0, 0, 0, 1);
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
    const QVPlaceIndex::Place place = table.lookup(c.latitude, c.longitude);
    EXPECT_EQ(place.city, QString::fromUtf8(c.city));
    EXPECT_EQ(place.country, QString::fromUtf8(c.country));
    EXPECT_EQ(place.found(), *c.country != 0);
    if (*c.country) EXPECT_FALSE(place.state.isEmpty());
  }
  for (auto [lat, lon] : {std::pair{nan, 10.0}, {0.0, nan}, {90.5, 10.0}, {0.0, 180.5}, {-91.0, 0.0}, {0.0, -181.0}})
    EXPECT_FALSE(table.lookup(lat, lon).found()) << lat << " " << lon;

  QVPlaceIndex none;
  EXPECT_EQ(none.loadLibrary(QStringLiteral("/nonexistent/libgeonames.so.0")), 1016);
  EXPECT_EQ(none.loadLibrary(QStringLiteral("libz.so.1")), 1016);  // a library without the calls
  EXPECT_FALSE(none.lookup(0, 10).found());
}

TEST(LocationLookup, TheGridFindsWhatALookAtEveryCityFinds) {
  REQUIRE_GEONAMES();
  QRandomGenerator random(140);
  int named = 0;
  for (int i = 0; i < 3000; ++i) {
    // Near the poles as well as over land and sea.
    const double latitude = random.bounded(180.0) - 90.0, longitude = random.bounded(360.0) - 180.0;
    const QVPlaceIndex::Place grid = Shipped().lookup(latitude, longitude);
    const QVPlaceIndex::Place linear = Shipped().lookupLinear(latitude, longitude);
    ASSERT_EQ(grid.found(), linear.found()) << latitude << " " << longitude;
    if (!grid.found()) continue;
    ++named;
    EXPECT_DOUBLE_EQ(grid.distanceKm, linear.distanceKm) << latitude << " " << longitude;
    EXPECT_EQ(grid.city, linear.city);
  }
  EXPECT_GT(named, 100);
}

// The service's three steps: an address of this machine's own form, its answer looked up here,
// the answer read; any other address is refused without being opened.
TEST(LocationLookup, TheMappingServiceAnswersPositionsFromTheIndex) {
  REQUIRE_GEONAMES();
  const QVMappingService* service = QVMappingService::sharedInstance();
  EXPECT_TRUE(service->getMapServiceKey().isEmpty());
  QUrl address;
  ASSERT_EQ(service->getLocationUrlForKey(48.8566, 2.3522, &address), 0);
  EXPECT_EQ(address.toString(), "geo:48.856600,2.352200");
  int status = 0;
  QByteArray answer;
  ASSERT_EQ(service->downloadLocationData(address, 2000, &status, &answer), 0);
  EXPECT_EQ(status, 200);
  QVMappingService::MappingData place;
  ASSERT_EQ(service->getLocationFromResponse(answer, &place), 0);
  EXPECT_EQ(place.city, "Paris");
  EXPECT_EQ(place.isoCountryCode, "FR");
  EXPECT_EQ(place.country, "France");

  // The open sea: an answer with nothing in it.
  ASSERT_EQ(service->getLocationUrlForKey(0.0, -30.0, &address), 0);
  ASSERT_EQ(service->downloadLocationData(address, 2000, &status, &answer), 0);
  ASSERT_EQ(service->getLocationFromResponse(answer, &place), 0);
  EXPECT_TRUE(place.city.isEmpty() && place.state.isEmpty() && place.country.isEmpty());

  const double nan = std::numeric_limits<double>::quiet_NaN();
  for (auto [lat, lon] : {std::pair{nan, 1.0}, {1.0, nan}, {90.5, 1.0}, {1.0, -180.5}}) {
    EXPECT_EQ(service->getLocationUrlForKey(lat, lon, &address), 1005) << lat << " " << lon;
    EXPECT_TRUE(address.isEmpty());
  }
  for (const char* other : {"https://example.com/reverse?lat=48.85&lon=2.35", "geo:48.85", "geo:95,2", "geo:a,b"}) {
    EXPECT_EQ(service->downloadLocationData(QUrl(QString::fromLatin1(other)), 2000, &status, &answer), 0) << other;
    EXPECT_EQ(status, 400) << other;
    EXPECT_TRUE(answer.isEmpty());
  }
  EXPECT_EQ(service->getLocationFromResponse(QByteArray(), &place), 1003);
  EXPECT_EQ(service->getLocationFromResponse("[1,2]", &place), 1003);
  EXPECT_EQ(service->getLocationFromResponse("{\"city\":", &place), 1003);
  const QByteArray big = "{\"city\":\"" + QByteArray(QVMappingService::kMaxResponseBytes, 'a') + "\"}";
  EXPECT_EQ(service->getLocationFromResponse(big, &place), 1003);
  EXPECT_TRUE(place.city.isEmpty());
}

// Without the library nothing can be named: the command's road is off, an answer says so.
TEST(LocationLookup, WithoutTheLibraryTheServiceNamesNothing) {
  QVPlaceIndex::setSharedLibraryForTesting(QStringLiteral("libgeonames-absent.so.0"));
  EXPECT_EQ(QVPlaceIndex::shared(), nullptr);
  EXPECT_FALSE(QVMappingService::locationLookupAvailable());
  const QVMappingService* service = QVMappingService::sharedInstance();
  QUrl address;
  ASSERT_EQ(service->getLocationUrlForKey(48.8566, 2.3522, &address), 0);
  int status = 0;
  QByteArray answer;
  EXPECT_EQ(service->downloadLocationData(address, 2000, &status, &answer), 1016);
  EXPECT_EQ(status, 503);
  EXPECT_TRUE(answer.isEmpty());
  BRLocationLookupJob job(service);
  QVExploreMetadataProperties* record = new QVExploreMetadataProperties();
  record->setGPSLatitude(48.8566);
  record->setGPSLongitude(2.3522);
  EXPECT_FALSE(job.add(QVExploreKey(1, 1), record));
  record->Release();
  EXPECT_TRUE(job.groups().isEmpty());
  QVPlaceIndex::setSharedLibraryForTesting(QString());
}

QVExploreMetadataProperties* Record(double latitude, double longitude, const QString& city = {}) {
  auto* record = new QVExploreMetadataProperties();
  record->setGPSLatitude(latitude);
  record->setGPSLongitude(longitude);
  if (!city.isEmpty()) record->setLocationCity(city);
  return record;
}

TEST(LocationLookup, TheJobFillsOnlyEmptyFieldsAndGroupsPhotosOfOnePlace) {
  REQUIRE_GEONAMES();
  BRLocationLookupJob job(QVMappingService::sharedInstance());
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
