// The offline city index: positions named by the nearest city within 50 km, by its state and
// country only up to 200 km, by nothing beyond or for a position that is none; the grid agrees
// with a look at every city; the mapping service's answers over it, and no answer without the
// library; the background job fills only a photo's empty place fields.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QRandomGenerator>
#include <QThread>

#include <chrono>
#include <cmath>
#include <limits>

#include "BREditMetaDataMsg.h"
#include "BRMapViewController.h"
#include "BRMapViewSetLocationJob.h"
#include "BRMapViewSetLocationJobParams.h"
#include "BRUndoCmdEditMetaData.h"
#include "BrowseFixtures.h"
#include "EventWaits.h"
#include "QVBackgroundTaskMgr.h"
#include "QVExploreBaseItem.h"
#include "QVExploreItemLocker.h"
#include "QVExploreMediaItem.h"
#include "QVExploreService.h"
#include "QVMappingService.h"
#include "QVPlaceIndex.h"

namespace {

// The machine's index; scripts/packages.txt installs the library, so a test that needs it fails without it.
#define REQUIRE_GEONAMES()                                                                   \
  do {                                                                                       \
    if (!QVPlaceIndex::shared()) FAIL() << "libgeonames0 is not installed (scripts/packages.txt)"; \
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
  QVPlaceIndex::setSharedLibraryForTesting(QString());
}

// Whether the library is there is asked without reading a city (what enabling a menu item asks);
// the cities are then read on a pool thread, and shared() has them.
TEST(LocationLookup, TheLibraryIsFoundWithoutReadingItsCities) {
  QVPlaceIndex::setSharedLibraryForTesting(QStringLiteral("libgeonames-absent.so.0"));
  EXPECT_FALSE(QVPlaceIndex::installed());
  QVPlaceIndex::loadInBackground();
  EXPECT_FALSE(QVPlaceIndex::sharedLoadedForTesting()) << "nothing is read without the library";
  QVPlaceIndex::setSharedLibraryForTesting(QString());
  if (!QVPlaceIndex::installed()) FAIL() << "libgeonames0 is not installed (scripts/packages.txt)";
  EXPECT_FALSE(QVPlaceIndex::sharedLoadedForTesting()) << "asked whether it is there, it reads no city";
  EXPECT_TRUE(QVMappingService::locationLookupAvailable());
  // The answer started the reading on a pool thread; shared() has its cities, once read.
  const QDeadlineTimer deadline(std::chrono::minutes(2));
  while (!QVPlaceIndex::sharedLoadedForTesting() && !deadline.hasExpired()) QThread::msleep(5);
  ASSERT_TRUE(QVPlaceIndex::sharedLoadedForTesting());
  ASSERT_NE(QVPlaceIndex::shared(), nullptr);
  EXPECT_GT(QVPlaceIndex::shared()->cityCount(), 20000);
  QVPlaceIndex::loadInBackground();  // read already: nothing more
  EXPECT_TRUE(QVMappingService::locationLookupAvailable());
}

// The job over the catalogue, on the background task manager: photos with a position get their
// empty place fields from the answer, a typed city stays, a photo without a position is skipped
// without an error, and the end is reported once with every photo counted.
class LocationJob : public browsetest::ServicesTest {
 protected:
  // The job's end is queued to this thread: the binary has no application of its own.
  static void SetUpTestSuite() {
    static int argc = 1;
    static char name[] = "app_locationlookup_tests";
    static char* argv[] = {name, nullptr};
    static QCoreApplication* application = QCoreApplication::instance() ? nullptr : new QCoreApplication(argc, argv);
    (void)application;
  }
};

void Tag(const QVExploreKey& key, BREditMetaDataType type, const QVariant& value) {
  BRUndoCmdEditMetaData edit(nullptr, nullptr, {key}, BREditMetaDataMsg(type, value));
  edit.redo();
  ASSERT_EQ(edit.result(), 0);
}

QString FieldOf(const QVExploreKey& key, const char* name) {
  QVExploreBaseItem* item = nullptr;
  if (QVExploreService::sharedInstance()->readCopy(key, QVExploreService::kReadMetadata, &item) != 0) return "?";
  auto* media = dynamic_cast<QVExploreMediaItem*>(item);
  QString value;
  if (media) {
    QVExploreItemLocker lock(media);
    value = media->metadata().value(QLatin1String(name)).toString();
  }
  item->Release();
  return value;
}

TEST_F(LocationJob, PhotosWithAPositionGetTheirEmptyPlaceFields) {
  REQUIRE_GEONAMES();
  const QVExploreKey paris = keyOf(jpeg(1)), typed = keyOf(jpeg(2)), none = keyOf(jpeg(3)), sea = keyOf(jpeg(4));
  Tag(paris, BREditMetaDataTypeGPS, "48.8566, 2.3522");
  Tag(typed, BREditMetaDataTypeGPS, "48.8570, 2.3500");
  Tag(typed, BREditMetaDataTypeLocationCity, "Lutèce");
  Tag(sea, BREditMetaDataTypeGPS, "0.0, -30.0");
  QVRef<QVBackgroundTaskMgr> tasks(new QVBackgroundTaskMgr());
  BRMapViewController controller(nullptr, nullptr);
  controller.setTaskMgr(tasks.get());
  EXPECT_EQ(controller.setLocationFromGps({}), 0);
  EXPECT_EQ(controller.locationJobsEnded(), 0) << "no photo: no job";
  ASSERT_EQ(controller.setLocationFromGps({paris, typed, none, sea}), 0);
  ASSERT_TRUE(apptest::WaitFor([&] { return controller.locationJobsEnded() == 1; }, 20000));
  EXPECT_EQ(FieldOf(paris, "city"), "Paris");
  EXPECT_EQ(FieldOf(paris, "country"), "France");
  EXPECT_EQ(FieldOf(paris, "isoCountryCode"), "FR");
  EXPECT_EQ(FieldOf(typed, "city"), QString::fromUtf8("Lutèce")) << "a city the user typed stays";
  EXPECT_EQ(FieldOf(typed, "country"), "France");
  EXPECT_TRUE(FieldOf(none, "country").isEmpty());
  EXPECT_TRUE(FieldOf(sea, "country").isEmpty()) << "nothing within 200 km";
  controller.shutdown();
  tasks->shutdown();
}

// The job's own steps: every photo counted once, in order; one without a position is no error;
// a cancel stops before the next photo.
TEST_F(LocationJob, TheJobCountsEveryPhotoAndStopsWhenCancelled) {
  REQUIRE_GEONAMES();
  // Photos of their own: the catalogue of this process keeps what the test before wrote.
  const QVExploreKey paris = keyOf(jpeg(5)), none = keyOf(jpeg(6));
  Tag(paris, BREditMetaDataTypeGPS, "48.8566, 2.3522");
  QVRef<BRMapViewSetLocationJobParams> record(new BRMapViewSetLocationJobParams({paris, none, paris}));
  QVRef<BRMapViewSetLocationJob> job(new BRMapViewSetLocationJob());
  EXPECT_EQ(job->estimatedSize(), 1);
  job->setParams(record.get());
  EXPECT_EQ(job->estimatedSize(), 3);
  job->run();
  EXPECT_EQ(record->getNumKeysProcessed(), 3);
  EXPECT_FALSE(record->getNextKeyToProcess().isValid());
  EXPECT_TRUE(job->errors().isEmpty());
  EXPECT_EQ(job->positionCount(), 2);
  EXPECT_EQ(job->filledCount(), 1) << "the second time Paris has its fields already";

  QVRef<BRMapViewSetLocationJobParams> five(new BRMapViewSetLocationJobParams({none, none, none, none, none}));
  QVRef<BRMapViewSetLocationJob> cancelled(new BRMapViewSetLocationJob());
  cancelled->setParams(five.get());
  bool done = false;
  EXPECT_EQ(cancelled->getLocationForNextKey(&done), 0);
  EXPECT_EQ(cancelled->getLocationForNextKey(&done), 0);
  cancelled->cancel();
  cancelled->run();
  EXPECT_EQ(five->getNumKeysProcessed(), 2);
  // A failure is one photo's error: recorded, and the job goes on.
  cancelled->handleError(1003);
  cancelled->handleError(0);
  ASSERT_EQ(cancelled->errors().size(), 1);
  EXPECT_EQ(cancelled->errors().at(0).message, "Error getting gps location for photo");
  EXPECT_EQ(cancelled->errors().at(0).code, 1003);
  EXPECT_EQ(cancelled->errors().at(0).severity, 2);
}

}  // namespace
