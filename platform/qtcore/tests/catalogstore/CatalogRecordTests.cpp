// The catalogue's metadata record: present flags, its JSON form read back, values of the wrong
// kind or range left out, fields of other kinds kept, and counted copies.
#include <gtest/gtest.h>

#include <QJsonArray>
#include <QtGlobal>

#include <ctime>

#include "QVExploreMetadataLocker.h"
#include "QVExploreMetadataProperties.h"

namespace {

// The record is filled through its setters, written to JSON and then read back from a copy, so a
// field whose presence is lost at either step shows up as a difference.
TEST(CatalogRecord, FieldsCarryTheirPresenceThroughJson) {
  QVRef<QVExploreMetadataProperties> record(new QVExploreMetadataProperties());
  EXPECT_TRUE(record->isEmpty());
  {
    QVExploreMetadataLocker lock(record.get());
    record->setMake("Zelk");
    record->setModel("Zelk T1");
    record->setCaptureDate(QDateTime(QDate(2021, 7, 4), QTime(10, 11, 12), Qt::UTC));
    // Zero is a deliberate choice: presence has to be kept apart from the value, or an explicit
    // rating of 0 would look like no rating.
    record->setRating(0);
    record->setGPSLatitude(-33.5);
    record->setTitle("Harbour");
    record->setArtists({"A. Photographer"});
    // The label is given a value first, so that the null below has to take away a field that was
    // present.
    record->setLabel("Red");
    record->setLabelToNull();
  }
  // The model already begins with the make, so the camera name is "Zelk T1" and not "Zelk Zelk
  // T1".
  EXPECT_EQ(record->camera(), "Zelk T1");
  const QJsonObject json = record->toJson(true);
  EXPECT_EQ(json.value("captureDate").toString(), "2021-07-04T10:11:12");
  EXPECT_TRUE(json.contains("rating")) << "a rating of 0 is present";
  EXPECT_FALSE(json.contains("label")) << "a label set to null is not";
  EXPECT_FALSE(json.contains("iso"));

  QVRef<QVExploreMetadataProperties> copy(record->copy());
  EXPECT_EQ(copy->toJson(true), json);
  EXPECT_EQ(copy->captureDate(), record->captureDate());
  EXPECT_EQ(copy->artists(), QStringList{"A. Photographer"});
  // The copy starts its own count, and the QVRef takes over that first reference without adding
  // another.
  EXPECT_EQ(copy->RefCount(), 1);
}

// Each row feeds one value in through fromJson and looks for its key in toJson. The date rows
// cover both shape and calendar: 2021-02-29 is well formed but 2021 is no leap year, and 24:00:00
// is past the last hour.
TEST(CatalogRecord, ValuesOfTheWrongKindOrRangeAreNotPresentAndOtherFieldsAreKept) {
  struct Case {
    const char* key;
    QJsonValue value;
    bool present;
  } cases[] = {
      {"iso", 200, true},
      {"iso", "200", false},
      {"iso", 1.5, false},
      {"rating", 5, true},
      {"rating", 9, false},
      {"orientation", 0, false},
      {"gpsLatitude", 91, false},
      {"captureDate", "yesterday", false},
      {"captureDate", "2021-07-04T10:11:12", true},
      {"captureDate", "2021-02-29T10:11:12", false},
      {"captureDate", "2021-13-04T10:11:12", false},
      {"captureDate", "2021-07-04T24:00:00", false},
      {"captureDate", "2021-07-04 10:11:12", false},
      {"captureDate", "2021-07-04T10:11:12Z", false},
      {"captureDate", "+021-07-04T10:11:12", false},
      {"captureDate", "0000-07-04T10:11:12", false},
      {"artists", QJsonArray{1}, false},
      {"title", QJsonArray{}, false},
  };
  for (const Case& c : cases) {
    // A fresh record for each row keeps a value accepted earlier, such as iso 200, from making a
    // later rejected one seem present.
    QVExploreMetadataProperties record;
    record.fromJson(QJsonObject{{c.key, c.value}, {"copyright", "© 2026"}});
    const QJsonObject back = record.toJson(true);
    EXPECT_EQ(back.contains(c.key), c.present) << c.key;
    EXPECT_EQ(back.value("copyright").toString(), "© 2026") << c.key;
    EXPECT_FALSE(record.isEmpty());
  }
}

// A record's dates are wall clocks without a zone: each reads back as it was written, whatever
// the machine's zone, also one that falls in that zone's daylight-saving gap or overlap.
TEST(CatalogRecord, DatesReadBackAsTheWallClockTheyHoldInAnyZone) {
  const QByteArray zone = qgetenv("TZ");
  // qgetenv gives an empty array both for an unset variable and for an empty one, so this flag is
  // needed to restore the right state.
  const bool hadZone = qEnvironmentVariableIsSet("TZ");
  qputenv("TZ", "Europe/Berlin");
  // The C library keeps the zone it last read; tzset makes it take up the changed TZ.
  tzset();
  const struct {
    const char* text;
    // UTC serves only as a carrier without clock changes. In Berlin 02:30 on 29 March 2026 does
    // not exist, as clocks go from 02:00 to 03:00, yet here it can be held exactly.
    QDateTime wall;
  } cases[] = {
      {"2026-03-29T02:30:00", QDateTime(QDate(2026, 3, 29), QTime(2, 30), Qt::UTC)},  // the spring gap
      {"2026-10-25T02:30:00", QDateTime(QDate(2026, 10, 25), QTime(2, 30), Qt::UTC)},  // the autumn overlap
      {"1969-12-31T23:59:59", QDateTime(QDate(1969, 12, 31), QTime(23, 59, 59), Qt::UTC)},
  };
  for (const auto& c : cases) {
    QVExploreMetadataProperties record;
    record.fromJson(QJsonObject{{"captureDate", c.text}});
    EXPECT_EQ(record.captureDate(), c.wall) << c.text;
    EXPECT_EQ(record.toJson(true).value("captureDate").toString(), c.text);
  }
  // The environment belongs to the whole process, so later tests would run in Berlin time if this
  // were not put back.
  if (hadZone)
    qputenv("TZ", zone);
  else
    qunsetenv("TZ");
  tzset();
}

}  // namespace
