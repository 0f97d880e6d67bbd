// The field change's record in both directions.
#include "BREditMetaDataMsg.h"

#include <QDateTime>
#include <QRegularExpression>
#include <QStringList>

#include <cmath>

#include "BRUtils.h"
#include "QVExploreBaseItem.h"
#include "QVExploreItemLocker.h"
#include "QVExploreMediaItem.h"
#include "QVExploreMetadataLocker.h"
#include "QVExploreMetadataProperties.h"
#include "QVQtLocationUtils.h"
#include "QVExploreService.h"

namespace {

// A comma-separated text as a list: punctuation and blanks beside a comma go with it, empty
// parts are dropped, each name once in first-seen order.
QStringList EditMetaDataSplitList(const QString& text) {
  // The class matches commas too, so a run of them collapses into one: "red. , ,blue" becomes
  // "red,blue".
  static const QRegularExpression kComma(QStringLiteral("[\\W]*,[\\W]*"));
  QString joined = text;
  joined.replace(kComma, QStringLiteral(","));
  // A comma at the start or end of the text leaves an empty part, which is skipped here.
  QStringList parts = joined.trimmed().split(QLatin1Char(','), Qt::SkipEmptyParts);
  parts.removeDuplicates();
  return parts;
}

// A text field of the record: the change's type and the record's accessors of it.
struct EditMetaDataTextField {
  // One row serves writing, reading and clearing alike, so the three cannot disagree about which
  // accessors belong to a type.
  BREditMetaDataType type;
  QString (QVExploreMetadataProperties::*get)() const;
  bool (QVExploreMetadataProperties::*has)() const;
  void (QVExploreMetadataProperties::*set)(const QString&, bool);
};

// For fields whose has and set accessors carry the same name as the change's type; only the
// getter's name is given apart.
#define EDIT_METADATA_TEXT(Type, Name) \
  {BREditMetaDataType##Type, &QVExploreMetadataProperties::Name, &QVExploreMetadataProperties::has##Type, \
   &QVExploreMetadataProperties::set##Type}
// For fields whose accessors are named differently from the type, such as type UserComment with
// hasUserComments and setUserComments.
#define EDIT_METADATA_TEXT_AS(Type, Field, Name)                                                      \
  {BREditMetaDataType##Type, &QVExploreMetadataProperties::Name, &QVExploreMetadataProperties::has##Field, \
   &QVExploreMetadataProperties::set##Field}
const EditMetaDataTextField kEditMetaDataTextFields[] = {
    EDIT_METADATA_TEXT_AS(UserComment, UserComments, userComments),
    EDIT_METADATA_TEXT(GPS, gps),
    EDIT_METADATA_TEXT(JobTitle, jobTitle),
    EDIT_METADATA_TEXT(ContactAddress, contactAddress),
    EDIT_METADATA_TEXT(ContactCity, contactCity),
    EDIT_METADATA_TEXT(ContactState, contactState),
    EDIT_METADATA_TEXT(ContactPostalCode, contactPostalCode),
    EDIT_METADATA_TEXT(ContactCountry, contactCountry),
    EDIT_METADATA_TEXT(ContactPhone, contactPhone),
    EDIT_METADATA_TEXT(ContactEmail, contactEmail),
    EDIT_METADATA_TEXT(ContactWebsite, contactWebsite),
    EDIT_METADATA_TEXT(Headline, headline),
    EDIT_METADATA_TEXT(Description, description),
    EDIT_METADATA_TEXT(SubjectCode, subjectCode),
    EDIT_METADATA_TEXT(DescriptionWriter, descriptionWriter),
    EDIT_METADATA_TEXT(IntellectualGenre, intellectualGenre),
    EDIT_METADATA_TEXT(SceneCode, sceneCode),
    EDIT_METADATA_TEXT(Sublocation, sublocation),
    EDIT_METADATA_TEXT(LocationCity, locationCity),
    EDIT_METADATA_TEXT(LocationState, locationState),
    EDIT_METADATA_TEXT(LocationCountry, locationCountry),
    EDIT_METADATA_TEXT(LocationISOCountryCode, locationISOCountryCode),
    EDIT_METADATA_TEXT(GPSDirection, gpsDirection),
    EDIT_METADATA_TEXT(Title, title),
    EDIT_METADATA_TEXT(JobIdentifier, jobIdentifier),
    EDIT_METADATA_TEXT(Instructions, instructions),
    EDIT_METADATA_TEXT(CreditLine, creditLine),
    EDIT_METADATA_TEXT(Source, source),
    EDIT_METADATA_TEXT(Copyright, copyright),
    EDIT_METADATA_TEXT(UsageTerms, usageTerms),
    EDIT_METADATA_TEXT(CopyrightURL, copyrightURL),
    EDIT_METADATA_TEXT_AS(TemplateGUID, MetadataTemplateGUID, metadataTemplateGUID),
    EDIT_METADATA_TEXT(CopyrightStatus, copyrightStatus),
};
#undef EDIT_METADATA_TEXT
#undef EDIT_METADATA_TEXT_AS

// Null means the type is not a plain text field, and the callers go on to their switch.
const EditMetaDataTextField* EditMetaDataTextFieldOf(BREditMetaDataType type) {
  for (const EditMetaDataTextField& field : kEditMetaDataTextFields)
    if (field.type == type) return &field;
  return nullptr;
}

// An altitude text ("12.5", "-3 m", "140 metres"): its leading number; false for a text that
// starts with none.
bool EditMetaDataAltitude(const QString& text, double* out) {
  // Anchored at the start and without exponents: "-3 m" gives -3, ".5" gives 0.5, "1e3" gives 1
  // and "about 3" gives nothing.
  static const QRegularExpression kNumber(QStringLiteral("^\\s*([+-]?(?:\\d+(?:\\.\\d*)?|\\.\\d+))"));
  const QRegularExpressionMatch match = kNumber.match(text);
  if (!match.hasMatch()) return false;
  bool ok = false;
  *out = match.captured(1).toDouble(&ok);
  // A digit run too large for a double is refused. The callers must use the output only when this
  // returns true.
  return ok && std::isfinite(*out);
}

}  // namespace

// Only the type and value are kept; the record is built when metaDataCopy first asks for it.
BREditMetaDataMsg::BREditMetaDataMsg(BREditMetaDataType type, const QVariant& value) : fType(type), fValue(value) {}

// Takes the value the record holds now, in the form createMetaDataProperties accepts, so the
// message can put that state back later.
BREditMetaDataMsg::BREditMetaDataMsg(BREditMetaDataType type, QVExploreMetadataProperties* record)
    : fType(type), fValue(getValueForMetaDataType(type, record)) {}

// A message carries one field, so with several parameters set the later test wins: rating over
// user flag over label. The label is tested for null and not for empty, because an empty label is
// a change of its own that removes the label.
BREditMetaDataMsg::BREditMetaDataMsg(const BItemMetadataParams& params) {
  if (!params.label.isNull()) {
    fType = BREditMetaDataTypeLabel;
    fValue = params.label;
  }
  if (params.userFlag != -1) {
    fType = BREditMetaDataTypeUserFlag;
    // Converted from the browser's flag here, since createMetaDataProperties writes the number
    // into the record as it is.
    fValue = int(BRUtils::convertUserFlag(BrowserItemUserFlag(params.userFlag)));
  }
  if (params.rating != QVExploreMetadataProperties::kInvalidRating) {
    fType = BREditMetaDataTypeRating;
    fValue = params.rating;
  }
}

// Copies share one record and hold a reference each; the record itself is not duplicated.
BREditMetaDataMsg::BREditMetaDataMsg(const BREditMetaDataMsg& other)
    : fType(other.fType), fValue(other.fValue), fRecord(other.fRecord) {
  if (fRecord) fRecord->AddRef();
}

BREditMetaDataMsg& BREditMetaDataMsg::operator=(const BREditMetaDataMsg& other) {
  if (this == &other) return *this;
  // The new reference is taken and the old one given back while both pointers are still at hand;
  // fRecord is overwritten only afterwards.
  if (other.fRecord) other.fRecord->AddRef();
  if (fRecord) fRecord->Release();
  fType = other.fType;
  fValue = other.fValue;
  fRecord = other.fRecord;
  return *this;
}

BREditMetaDataMsg::~BREditMetaDataMsg() {
  if (fRecord) fRecord->Release();
}

// Builds the record on the first call and returns the same one from then on. The message keeps its
// own reference and the caller gets another, which it must release. Since the record is shared, a
// change made to it is seen by everyone who holds it.
QVExploreMetadataProperties* BREditMetaDataMsg::metaDataCopy() {
  if (!fRecord) fRecord = createMetaDataProperties(fType, fValue);
  fRecord->AddRef();
  return fRecord;
}

// The result is a new record that carries only this field and the values tied to it. An unknown
// type gives a record with nothing set, not null, so metaDataCopy can use the result without a
// test.
QVExploreMetadataProperties* BREditMetaDataMsg::createMetaDataProperties(BREditMetaDataType type,
                                                                         const QVariant& value) {
  auto* record = new QVExploreMetadataProperties();
  // The setter gets true even for an empty text, so emptying a field differs from clearField,
  // which passes false.
  if (const EditMetaDataTextField* field = EditMetaDataTextFieldOf(type)) {
    (record->*field->set)(value.toString(), true);
    if (type == BREditMetaDataTypeGPS) {
      // A position the location reader takes is kept as numbers too (the map and the search read
      // them); an empty text takes them away.
      double latitude = 0, longitude = 0;
      // A text that is neither a position nor blank sets only the text field; the coordinates of
      // the new record are left alone.
      if (QVQtLocationUtils::parseGPS(value.toString(), latitude, longitude)) {
        record->setGPSLatitude(latitude);
        record->setGPSLongitude(longitude);
      } else if (value.toString().trimmed().isEmpty()) {
        record->setGPSLatitude(0, false);
        record->setGPSLongitude(0, false);
      }
    }
    if (type == BREditMetaDataTypeCopyrightStatus) {
      // The rights mark follows the status's code: public domain, protected, or neither.
      const QString status = value.toString();
      // The code is looked for anywhere in the text, so a longer status that contains it matches
      // too.
      if (status.contains(QLatin1String("CS-PUB")))
        record->setRightsMarked(false);
      else if (status.contains(QLatin1String("CS-PRO")))
        record->setRightsMarked(true);
      else
        record->clearRightsMarked();
    }
    return record;
  }
  switch (type) {
    case BREditMetaDataTypeCreator: {
      // A list (the creators read back out of a record, which an undo puts back) is taken as it
      // stands; a text is split at its commas.
      QStringList names = value.typeId() == QMetaType::QStringList ? value.toStringList()
                                                                    : EditMetaDataSplitList(value.toString());
      // An empty name equals a null QString in Qt, so this removes both kinds. It matters for a
      // list, which did not pass through the comma split.
      names.removeAll(QString());
      names.removeDuplicates();
      // With no names left the field is cleared instead of being set to an empty list.
      if (names.isEmpty())
        record->clearArtists();
      else
        record->setArtists(names, true);
      break;
    }
    case BREditMetaDataTypeRating:
      record->setRating(value.toInt());
      break;
    case BREditMetaDataTypeLabel:
      // An empty text and a missing value both come out as empty strings, and both remove the
      // label.
      if (value.toString().isEmpty())
        record->setLabelToNull();
      else
        record->setLabel(value.toString());
      break;
    case BREditMetaDataTypeUserFlag:
      record->setUserFlag(value.toInt());
      break;
    // Both types write the same date. An invalid or missing value passes false as the second
    // argument.
    case BREditMetaDataTypeCaptureDate:
    case BREditMetaDataTypeCaptureDateAlias:
      record->setCaptureDate(value.toDateTime(), value.toDateTime().isValid());
      break;
    case BREditMetaDataTypeGPSAltitude: {
      double altitude = 0;
      // A text without a leading number leaves the altitude unset in the record.
      if (EditMetaDataAltitude(value.toString(), &altitude)) record->setGPSAltitude(altitude);
      break;
    }
    default:
      break;
  }
  return record;
}

QVariant BREditMetaDataMsg::getValueForMetaDataType(BREditMetaDataType type, QVExploreMetadataProperties* record) {
  if (!record) return QVariant();
  // Held until the function returns, so the has test and the read that follows it see the same
  // state.
  QVExploreMetadataLocker lock(record);
  // A field the record does not hold reads as no value, so that putting it back takes it away.
  // A position read from the file has numbers only: their text, so an undo puts them back.
  if (type == BREditMetaDataTypeGPS && !record->hasGPS() && record->hasGPSLatitude() && record->hasGPSLongitude())
    return QVQtLocationUtils::formatGPS(record->gpsLatitude(), record->gpsLongitude());
  // The has test keeps a missing field (an invalid QVariant) apart from one that holds an empty
  // text.
  if (const EditMetaDataTextField* field = EditMetaDataTextFieldOf(type))
    return (record->*field->has)() ? QVariant((record->*field->get)()) : QVariant();
  switch (type) {
    case BREditMetaDataTypeCreator:
      return record->hasArtists() ? QVariant(record->artists()) : QVariant();
    case BREditMetaDataTypeRating:
      return record->hasRating() ? QVariant(record->rating()) : QVariant();
    // Label and capture date are returned without a has test: a null label or an invalid date
    // already says that there is none, and createMetaDataProperties treats them that way.
    case BREditMetaDataTypeLabel:
      return record->label();
    case BREditMetaDataTypeUserFlag:
      return record->hasUserFlag() ? QVariant(record->userFlag()) : QVariant();
    case BREditMetaDataTypeCaptureDate:
    case BREditMetaDataTypeCaptureDateAlias:
      return record->captureDate();
    case BREditMetaDataTypeGPSAltitude:
      // Given as text because createMetaDataProperties parses the altitude from text. With 15
      // significant digits 0.1 reads "0.1", without the binary tail.
      return record->hasGPSAltitude() ? QVariant(QString::number(record->gpsAltitude(), 'g', 15)) : QVariant();
    default:
      return QVariant();
  }
}

// Works on an existing record in place, unlike createMetaDataProperties, and changes nothing for a
// null record or an unknown type.
void BREditMetaDataMsg::clearField(BREditMetaDataType type, QVExploreMetadataProperties* record) {
  if (!record) return;
  QVExploreMetadataLocker lock(record);
  if (const EditMetaDataTextField* field = EditMetaDataTextFieldOf(type)) {
    (record->*field->set)(QString(), false);
    // The rights mark is derived from the status and must go with it.
    if (type == BREditMetaDataTypeCopyrightStatus) record->clearRightsMarked();
    // The coordinates go too; otherwise getValueForMetaDataType would form a position text from
    // them again.
    if (type == BREditMetaDataTypeGPS) {
      record->setGPSLatitude(0, false);
      record->setGPSLongitude(0, false);
    }
    return;
  }
  switch (type) {
    case BREditMetaDataTypeCreator:
      record->clearArtists();
      break;
    case BREditMetaDataTypeRating:
      // The 0 is only a filler; the false marks the field as not held. The user flag and altitude
      // below work the same way.
      record->setRating(0, false);
      break;
    case BREditMetaDataTypeLabel:
      record->setLabelToNull();
      break;
    case BREditMetaDataTypeUserFlag:
      record->setUserFlag(0, false);
      break;
    case BREditMetaDataTypeCaptureDate:
    case BREditMetaDataTypeCaptureDateAlias:
      record->setCaptureDate(QDateTime(), false);
      break;
    case BREditMetaDataTypeGPSAltitude:
      record->setGPSAltitude(0, false);
      break;
    default:
      break;
  }
}

// Expects an item that is not null. The item is locked before its record, and the locks end in the
// opposite order.
QVExploreMetadataProperties* BREditMetaDataMsg::itemRecordCopy(QVExploreMediaItem* media) {
  QVExploreItemLocker itemLock(media);
  QVExploreMetadataProperties* record = media->markedMetadataCopy();
  QVExploreMetadataLocker lock(record);
  // The item's own capture date replaces the one in the record, but only when valid, so a missing
  // date does not wipe it.
  if (media->captureDate().isValid()) record->setCaptureDate(media->captureDate());
  return record;
}

// A null result does not always come with an error: an item that is neither photo nor video gives
// null while rc keeps what readCopy returned. Callers need to test both.
QVExploreMetadataProperties* BREditMetaDataMsg::itemRecordCopy(QVExploreService* service, const QVExploreKey& key,
                                                               int* rc) {
  *rc = 0;
  if (!service) {
    *rc = 1063;
    return nullptr;
  }
  QVExploreBaseItem* item = nullptr;
  *rc = service->readCopy(key, QVExploreService::kReadMetadata, &item);
  QVExploreMetadataProperties* record = nullptr;
  // The type test has to precede the static_cast, which checks nothing itself; only photo and
  // video kinds are treated as media items.
  if (item && (QVExploreService::isPhotoAnalog(item->type()) || QVExploreService::isVideoAnalog(item->type())))
    record = itemRecordCopy(static_cast<QVExploreMediaItem*>(item));
  // Released only after the record was taken from it, and also when the item was of another kind.
  if (item) item->Release();
  return record;
}
