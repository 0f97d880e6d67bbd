// The metadata field changes and the record they make: every field type turned into a sparse
// record and read back out of it, the rules of the creator, label and copyright status texts,
// a record of an older catalogue read and written without losing what it held, the blocks.
#include <gtest/gtest.h>

#include <QDateTime>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QStringList>

#include <memory>

#include "BREditMetaDataMsg.h"
#include "QVExploreMetadataBlocks.h"
#include "QVExploreMetadataLocker.h"
#include "QVExploreMetadataProperties.h"

namespace {

struct RecordDeleter {
  void operator()(QVExploreMetadataProperties* record) const {
    if (record) record->Release();
  }
};
using Record = std::unique_ptr<QVExploreMetadataProperties, RecordDeleter>;

QJsonObject SparseJson(BREditMetaDataType type, const QVariant& value) {
  BREditMetaDataMsg message(type, value);
  Record record(message.metaDataCopy());
  return record->toJson(true);
}

// Every field type but the keyword ones: the value sent, the one JSON key its sparse record
// holds, and the value read back out of that record.
TEST(MetadataFields, EachTypeMakesARecordOfItsOneFieldAndReadsTheValueBack) {
  const QDateTime date(QDate(2024, 5, 17), QTime(8, 30, 15), Qt::UTC);
  struct Case {
    BREditMetaDataType type;
    QVariant value;
    const char* key;
    QVariant back;
  };
  const QString text = QStringLiteral("Fjord, evening — ø");
  const Case cases[] = {
      {BREditMetaDataTypeUserComment, text, "userComment", text},
      {BREditMetaDataTypeGPS, QStringLiteral("59°54'N 10°45'E"), "gps", QStringLiteral("59°54'N 10°45'E")},
      {BREditMetaDataTypeCreator, QStringLiteral("Ann Vik, Bo Ek"), "artists",
       QStringList{QStringLiteral("Ann Vik"), QStringLiteral("Bo Ek")}},
      {BREditMetaDataTypeJobTitle, text, "jobTitle", text},
      {BREditMetaDataTypeContactAddress, text, "contactAddress", text},
      {BREditMetaDataTypeContactCity, text, "contactCity", text},
      {BREditMetaDataTypeContactState, text, "contactState", text},
      {BREditMetaDataTypeContactPostalCode, QStringLiteral("0150"), "contactPostalCode", QStringLiteral("0150")},
      {BREditMetaDataTypeContactCountry, text, "contactCountry", text},
      {BREditMetaDataTypeContactPhone, QStringLiteral("+47 22 00 00 00"), "contactPhone",
       QStringLiteral("+47 22 00 00 00")},
      {BREditMetaDataTypeContactEmail, QStringLiteral("a@b.no"), "contactEmail", QStringLiteral("a@b.no")},
      {BREditMetaDataTypeContactWebsite, QStringLiteral("https://b.no"), "contactWebsite",
       QStringLiteral("https://b.no")},
      {BREditMetaDataTypeHeadline, text, "headline", text},
      {BREditMetaDataTypeDescription, text, "description", text},
      {BREditMetaDataTypeSubjectCode, QStringLiteral("01000000"), "subjectCode", QStringLiteral("01000000")},
      {BREditMetaDataTypeDescriptionWriter, text, "descriptionWriter", text},
      {BREditMetaDataTypeIntellectualGenre, text, "intellectualGenre", text},
      {BREditMetaDataTypeSceneCode, QStringLiteral("011900"), "sceneCode", QStringLiteral("011900")},
      {BREditMetaDataTypeSublocation, text, "sublocation", text},
      {BREditMetaDataTypeLocationCity, QStringLiteral("Oslo"), "city", QStringLiteral("Oslo")},
      {BREditMetaDataTypeLocationState, QStringLiteral("Viken"), "state", QStringLiteral("Viken")},
      {BREditMetaDataTypeRating, 3, "rating", 3},
      {BREditMetaDataTypeLabel, QStringLiteral("Purple"), "label", QStringLiteral("Purple")},
      {BREditMetaDataTypeUserFlag, 4, "userFlag", 4},
      {BREditMetaDataTypeCaptureDate, date, "captureDate", date},
      {BREditMetaDataTypeCaptureDateAlias, date, "captureDate", date},
      {BREditMetaDataTypeLocationCountry, QStringLiteral("Norge"), "country", QStringLiteral("Norge")},
      {BREditMetaDataTypeLocationISOCountryCode, QStringLiteral("NOR"), "isoCountryCode", QStringLiteral("NOR")},
      {BREditMetaDataTypeGPSAltitude, QStringLiteral("140.5 m"), "gpsAltitude", QStringLiteral("140.5")},
      {BREditMetaDataTypeGPSDirection, QStringLiteral("271.25"), "gpsDirection", QStringLiteral("271.25")},
      {BREditMetaDataTypeTitle, text, "title", text},
      {BREditMetaDataTypeJobIdentifier, QStringLiteral("J-77"), "jobIdentifier", QStringLiteral("J-77")},
      {BREditMetaDataTypeInstructions, text, "instructions", text},
      {BREditMetaDataTypeCreditLine, text, "creditLine", text},
      {BREditMetaDataTypeSource, text, "source", text},
      {BREditMetaDataTypeCopyright, QStringLiteral("© 2024 Ann Vik"), "copyright", QStringLiteral("© 2024 Ann Vik")},
      {BREditMetaDataTypeUsageTerms, text, "usageTerms", text},
      {BREditMetaDataTypeCopyrightURL, QStringLiteral("https://b.no/c"), "copyrightURL",
       QStringLiteral("https://b.no/c")},
      {BREditMetaDataTypeTemplateGUID, QStringLiteral("5E0C-11AA"), "metadataTemplateGUID",
       QStringLiteral("5E0C-11AA")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(int(c.type));
    const QJsonObject json = SparseJson(c.type, c.value);
    // A position's text brings its numbers along; every other type its one field.
    const QStringList keys = c.type == BREditMetaDataTypeGPS
                                 ? QStringList{QStringLiteral("gps"), QStringLiteral("gpsLatitude"),
                                               QStringLiteral("gpsLongitude")}
                                 : QStringList{QString::fromLatin1(c.key)};
    EXPECT_EQ(json.keys(), keys);
    BREditMetaDataMsg message(c.type, c.value);
    Record record(message.metaDataCopy());
    const BREditMetaDataMsg back(c.type, record.get());
    EXPECT_EQ(back.value(), c.back);
    // The value read back makes the same record again (what an undo writes).
    EXPECT_EQ(SparseJson(c.type, back.value()), json);
    if (c.type == BREditMetaDataTypeGPS) {
      EXPECT_NEAR(json.value("gpsLatitude").toDouble(), 59.9, 0.001);
      EXPECT_NEAR(json.value("gpsLongitude").toDouble(), 10.75, 0.001);
    }
  }
  // No field: an empty record and no value, at both ends of the range and past it.
  for (const int type : {-1, 43, 1000}) {
    SCOPED_TRACE(type);
    EXPECT_TRUE(SparseJson(BREditMetaDataType(type), QStringLiteral("x")).isEmpty());
    Record full(new QVExploreMetadataProperties());
    full->setTitle(QStringLiteral("t"));
    EXPECT_FALSE(BREditMetaDataMsg::getValueForMetaDataType(BREditMetaDataType(type), full.get()).isValid());
  }
  EXPECT_FALSE(BREditMetaDataMsg::getValueForMetaDataType(BREditMetaDataTypeTitle, nullptr).isValid());
}

// The texts with rules of their own.
TEST(MetadataFields, CreatorLabelAltitudeAndCopyrightStatusTextsFollowTheirRules) {
  // Punctuation and blanks beside a comma go with it, empty parts drop, a name repeated once.
  EXPECT_EQ(SparseJson(BREditMetaDataTypeCreator, QStringLiteral("Ann ; , Bo,, Ann")).value("artists"),
            QJsonArray({"Ann", "Bo"}));
  // An empty creator text clears the creators.
  EXPECT_TRUE(SparseJson(BREditMetaDataTypeCreator, QString()).isEmpty());
  // Any label text is the label's name; an empty one clears it.
  EXPECT_EQ(SparseJson(BREditMetaDataTypeLabel, QStringLiteral("red")).value("label"), "red");
  EXPECT_TRUE(SparseJson(BREditMetaDataTypeLabel, QString()).isEmpty());
  // An altitude text without a number to start with changes nothing.
  EXPECT_TRUE(SparseJson(BREditMetaDataTypeGPSAltitude, QStringLiteral("high")).isEmpty());
  EXPECT_EQ(SparseJson(BREditMetaDataTypeGPSAltitude, QStringLiteral("-3")).value("gpsAltitude"), -3);
  struct Status {
    const char* text;
    QJsonValue marked;  // undefined: no mark
  };
  const Status statuses[] = {
      {"http://ns.useplus.org/ldf/vocab/CS-PRO", true},
      {"CS-PUB", false},
      {"CS-UNK", QJsonValue(QJsonValue::Undefined)},
      {"", QJsonValue(QJsonValue::Undefined)},
  };
  for (const Status& s : statuses) {
    SCOPED_TRACE(s.text);
    const QJsonObject json = SparseJson(BREditMetaDataTypeCopyrightStatus, QString::fromUtf8(s.text));
    EXPECT_EQ(json.value("copyrightStatus"), QString::fromUtf8(s.text));
    EXPECT_EQ(json.value("rightsMarked"), s.marked);
  }
}

// A field the record does not hold reads as no value, and taking it out again leaves it absent,
// not an empty text (an undo of the first edit of a field).
TEST(MetadataFields, AnAbsentFieldReadsAsNoValueAndIsTakenOutAgain) {
  Record record(new QVExploreMetadataProperties());
  record->setTitle(QString());
  EXPECT_TRUE(BREditMetaDataMsg(BREditMetaDataTypeTitle, record.get()).value().isValid());
  for (const BREditMetaDataType type : {BREditMetaDataTypeHeadline, BREditMetaDataTypeCreator,
                                        BREditMetaDataTypeGPSAltitude, BREditMetaDataTypeCopyrightStatus}) {
    SCOPED_TRACE(int(type));
    EXPECT_FALSE(BREditMetaDataMsg(type, record.get()).value().isValid());
  }
  BREditMetaDataMsg status(BREditMetaDataTypeCopyrightStatus, QStringLiteral("CS-PRO"));
  Record change(status.metaDataCopy());
  record->mergeLocked(change.get(), false, false);
  BREditMetaDataMsg::clearField(BREditMetaDataTypeCopyrightStatus, record.get());
  EXPECT_EQ(record->toJson(true), QJsonObject({{"title", ""}}));
}

// A record as the catalogue stored it before these fields had names: the names it does not know
// are kept, the location and contact texts are read into their fields, and it writes back the
// same object; a field of the wrong kind is not present and the others stay.
TEST(MetadataFields, AnOlderRecordReadsIntoTheNewFieldsAndWritesBackWhatItHeld) {
  const QByteArray stored = R"({"make":"Fujifilm","model":"X-T5","rating":2,"artists":["Ann Vik"],
    "city":"Oslo","country":"Norge","state":"Oslo","sublocation":"Aker brygge","headline":"Harbour",
    "contactEmail":"ann@vik.no","serialNumber":"8A1","statusTitle":"Final","rightsMarked":true,
    "metadataTemplateChecksum":4000000000,"captureDate":"2024-05-17T08:30:15"})";
  const QJsonObject object = QJsonDocument::fromJson(stored).object();
  ASSERT_FALSE(object.isEmpty());
  QVExploreMetadataProperties record;
  record.fromJson(object);
  EXPECT_EQ(record.locationCity(), "Oslo");
  EXPECT_EQ(record.locationCountry(), "Norge");
  EXPECT_EQ(record.sublocation(), "Aker brygge");
  EXPECT_EQ(record.headline(), "Harbour");
  EXPECT_EQ(record.contactEmail(), "ann@vik.no");
  EXPECT_TRUE(record.rightsMarked());
  EXPECT_EQ(record.metadataTemplateChecksum(), 4000000000u);
  EXPECT_FALSE(record.hasLocationState() && record.locationState() != "Oslo");
  EXPECT_EQ(record.toJson(true), object);

  QJsonObject wrong = object;
  wrong.insert("headline", 5);
  wrong.insert("rightsMarked", "yes");
  wrong.insert("metadataTemplateChecksum", -1);
  record.fromJson(wrong);
  EXPECT_FALSE(record.hasHeadline());
  EXPECT_FALSE(record.hasRightsMarked());
  EXPECT_FALSE(record.hasMetadataTemplateChecksum());
  EXPECT_EQ(record.locationCity(), "Oslo");
  EXPECT_EQ(record.toJson(true).value("serialNumber"), "8A1");
}

// The blocks choose the groups a copy takes; the contact block alone takes the creator and the
// contact texts and nothing else.
TEST(MetadataFields, BlocksCopyTheirFieldsOnly) {
  QVExploreMetadataProperties full;
  full.fromJson(QJsonObject{{"artists", QJsonArray{"Ann"}}, {"contactCity", "Oslo"}, {"jobTitle", "Photographer"},
                            {"title", "T"}, {"rating", 4}, {"city", "Bergen"}, {"copyright", "©"},
                            {"keywords", QJsonArray{"sea"}}, {"make", "Fujifilm"}, {"serialNumber", "8A1"}});
  QVExploreMetadataBlocks contact;
  contact.IPTC_Contact = true;
  QVExploreMetadataProperties copy;
  EXPECT_EQ(copy.copyBlocks(&full, contact), 0);
  EXPECT_EQ(copy.toJson(true),
            QJsonObject({{"artists", QJsonArray{"Ann"}}, {"contactCity", "Oslo"}, {"jobTitle", "Photographer"}}));
  EXPECT_EQ(copy.copyBlocks(nullptr, contact), 1005);
  QVExploreMetadataProperties all;
  EXPECT_EQ(all.copyBlocks(&full, QVExploreMetadataBlocks::all()), 0);
  QJsonObject expected = full.toJson(true);
  expected.remove("serialNumber");
  EXPECT_EQ(all.toJson(true), expected);
  EXPECT_EQ(QVExploreMetadataBlocks::all().count(), QVExploreMetadataBlocks::kCount);
  // Every field of the record but the preset reference lies in a block.
  for (const QString& key : QStringList{"userComment", "gps", "gpsDirection", "headline", "isoCountryCode",
                                        "creditLine", "usageTerms", "copyrightStatus", "rightsMarked"})
    EXPECT_GE(QVExploreMetadataProperties::blockOfKey(key), 0) << qPrintable(key);
  EXPECT_EQ(QVExploreMetadataProperties::blockOfKey("metadataTemplateGUID"), -1);
}

}  // namespace
