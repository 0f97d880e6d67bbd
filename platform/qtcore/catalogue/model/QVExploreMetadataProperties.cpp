// The catalogue's metadata record: its JSON form and its filling from the document framework.
#include "QVExploreMetadataProperties.h"

#include <CoreFoundation/CoreFoundation.h>

#include <QDate>
#include <QDateTime>
#include <QJsonArray>
#include <QJsonValue>
#include <QString>
#include <QTime>

#include <QSet>

#include <cmath>
#include <utility>
#include <limits>

#include "QVCatalogDocumentLibrary.h"
#include "QVColorProfile.h"
#include "QVDate.h"
#include "QVMetaData.h"
#include "QVQtCF.h"

namespace {

// The form of dates in the record: the wall clock as read, no zone.
const QString kMetadataDateFormat = QStringLiteral("yyyy-MM-ddTHH:mm:ss");

// These overloads are picked by field type when toJson expands the field list, and the
// MetadataFromJson ones below do the reverse. A field of a new type needs one of each.
QJsonValue MetadataToJson(const QString& value) { return value; }
QJsonValue MetadataToJson(int32_t value) { return value; }
QJsonValue MetadataToJson(double value) { return value; }
// The format ends at whole seconds, so milliseconds do not survive the trip through JSON.
QJsonValue MetadataToJson(const QDateTime& value) { return value.toString(kMetadataDateFormat); }
QJsonValue MetadataToJson(const QStringList& value) { return QJsonArray::fromStringList(value); }
QJsonValue MetadataToJson(bool value) { return value; }
// Goes through double, which holds each uint32_t value exactly.
QJsonValue MetadataToJson(uint32_t value) { return double(value); }

// The overloads of this name write *out only when they return true, and fromJson takes the result
// as the field's presence flag. Types are not converted: the number 1 or the text "true" is
// refused as a bool.
bool MetadataFromJson(const QJsonValue& value, bool* out) {
  if (!value.isBool()) return false;
  *out = value.toBool();
  return true;
}

bool MetadataFromJson(const QJsonValue& value, uint32_t* out) {
  if (!value.isDouble()) return false;
  const double number = value.toDouble();
  // JSON numbers arrive as doubles, so whole values are checked for here: 3.0 is taken, 3.5 and -1
  // are refused. The range must be tested before the cast, because converting an out-of-range
  // double to an integer is undefined.
  if (!std::isfinite(number) || number != std::floor(number) || number < 0 ||
      number > std::numeric_limits<uint32_t>::max())
    return false;
  *out = uint32_t(number);
  return true;
}

bool MetadataFromJson(const QJsonValue& value, QString* out) {
  if (!value.isString()) return false;
  *out = value.toString();
  return true;
}

bool MetadataFromJson(const QJsonValue& value, int32_t* out) {
  if (!value.isDouble()) return false;
  const double number = value.toDouble();
  // The same checks as for uint32_t, with negative numbers down to the int32_t minimum allowed.
  if (!std::isfinite(number) || number != std::floor(number) || number < std::numeric_limits<int32_t>::min() ||
      number > std::numeric_limits<int32_t>::max())
    return false;
  *out = int32_t(number);
  return true;
}

bool MetadataFromJson(const QJsonValue& value, double* out) {
  if (!value.isDouble() || !std::isfinite(value.toDouble())) return false;
  *out = value.toDouble();
  return true;
}

// The digits of text from at, count of them; -1 when one is not a digit.
int MetadataDigits(const QString& text, int at, int count) {
  // Does no bounds check of its own: at + count must lie within text, which the date reader
  // ensures by testing the length first. With at most four digits asked for, value cannot
  // overflow.
  int value = 0;
  for (int i = at; i < at + count; ++i) {
    const char16_t c = text[i].unicode();
    if (c < u'0' || c > u'9') return -1;
    value = value * 10 + (c - u'0');
  }
  return value;
}

// A date of kMetadataDateFormat read as it stands, the wall clock taken as UTC. Read by hand:
// parsing the format with QDateTime reads it as local time first, which costs a time-zone look-up
// (a stat of the zone file) per date and moves a wall clock that falls in a daylight-saving gap.
bool MetadataFromJson(const QJsonValue& value, QDateTime* out) {
  if (!value.isString()) return false;
  const QString text = value.toString();
  // The fixed length and separators pin each number to its position, as in "2024-03-10T02:30:00".
  // A zone suffix or fractional seconds make the text longer and so refuse it.
  if (text.size() != 19 || text[4] != u'-' || text[7] != u'-' || text[10] != u'T' || text[13] != u':' ||
      text[16] != u':')
    return false;
  const int year = MetadataDigits(text, 0, 4), month = MetadataDigits(text, 5, 2), day = MetadataDigits(text, 8, 2);
  const int hour = MetadataDigits(text, 11, 2), minute = MetadataDigits(text, 14, 2),
            second = MetadataDigits(text, 17, 2);
  // The year needs its own test because QDate accepts negative years, so a -1 from MetadataDigits
  // would pass as a year. A -1 in the other parts is refused by the validity checks, as are 30
  // February and hour 24.
  if (year < 0 || !QDate::isValid(year, month, day) || !QTime::isValid(hour, minute, second)) return false;
  *out = QDateTime(QDate(year, month, day), QTime(hour, minute, second), Qt::UTC);
  return true;
}

bool MetadataFromJson(const QJsonValue& value, QStringList* out) {
  if (!value.isArray()) return false;
  // Collected aside so that one entry that is not a string refuses the whole array without leaving
  // half a list in *out.
  QStringList list;
  for (const QJsonValue& entry : value.toArray()) {
    if (!entry.isString()) return false;
    list.append(entry.toString());
  }
  *out = list;
  return true;
}

// A copied CFString as trimmed text (released); empty when there is none.
QString MetadataTakeText(CFStringRef text) {
  // Takes over the caller's reference, so it can wrap a Copy getter directly; the string must not
  // be used or released afterwards.
  if (!text) return QString();
  const QString out = QVQtCF::toQString(text).trimmed();
  CFRelease(text);
  return out;
}

// A zero denominator gives NaN rather than a division result, and callers test with std::isfinite
// before they store the value.
double MetadataRational(QVRational r) { return r.denominator ? double(r.numerator) / double(r.denominator) : NAN; }

double MetadataCoordinate(const _QVGPSCoordinate& c) {
  // 48/1 degrees, 30/1 minutes and 36/1 seconds give 48 + 0.5 + 0.01 = 48.51. A NaN in one part
  // carries into the sum, so a single finite test covers all three.
  return MetadataRational(c.degrees) + MetadataRational(c.minutes) / 60.0 + MetadataRational(c.seconds) / 3600.0;
}

}  // namespace

// Copies by way of the JSON form, so the new record also gets the unknown keys held in fOther, and
// the range checks of fromJson apply to it. No lock is taken here.
QVExploreMetadataProperties* QVExploreMetadataProperties::copy() const {
  auto* record = new QVExploreMetadataProperties();
  record->fromJson(toJson(true));
  return record;
}

QString QVExploreMetadataProperties::camera() const {
  const QString make = fHasMake ? fMake.trimmed() : QString();
  const QString model = fHasModel ? fModel.trimmed() : QString();
  // Avoids naming the maker twice: make "Acme" with model "Acme X1" gives "Acme X1", while model
  // "X1" gives "Acme X1" by joining. The comparison is case-sensitive.
  if (!make.isEmpty() && model.startsWith(make)) return model;
  return (make + QLatin1Char(' ') + model).trimmed();
}

int QVExploreMetadataProperties::createLensCorrectionData(QVImageFormatLensDataRef& out) const {
  // Cleared first, so out is null on the early returns. A result of 0 alone does not mean there is
  // data: callers must look at out as well.
  out = nullptr;
  const QString lens = fHasLens ? fLens.trimmed() : QString();
  const double fNumber = fHasAperture ? fAperture : 0, focal = fHasFocalLength ? fFocalLength : 0;
  // Without a lens name, an aperture and a focal length there is nothing to look up, which counts
  // as success. Writing !(x > 0) also catches NaN, which x <= 0 would let through.
  if (lens.isEmpty() || !(fNumber > 0) || !(focal > 0) || !std::isfinite(fNumber) || !std::isfinite(focal)) return 0;
  QVQtCF::Ref<CFStringRef> make(fHasMake ? QVQtCF::createString(fMake.trimmed()) : nullptr);
  QVQtCF::Ref<CFStringRef> model(fHasModel ? QVQtCF::createString(fModel.trimmed()) : nullptr);
  QVQtCF::Ref<CFStringRef> lensModel(QVQtCF::createString(lens));
  const QVCatalogDocumentCalls* lib = QVCatalogDocumentLibrary::calls();
  // 1 reports that the document library is not available; past this point the result is the
  // library's own.
  if (!lib) return 1;
  return lib->QVImageFormatCreateLensCorrectionData2(make.get(), model.get(), nullptr, lensModel.get(), &out,
                                                     float(fNumber), float(focal), float(focal));
}

QJsonObject QVExploreMetadataProperties::toJson(bool) const {
  // Starts from the keys fromJson did not recognise, so reading a record and writing it back keeps
  // them.
  QJsonObject object = fOther;
// Absent fields get no key at all. A field that is present but empty is written, so the difference
// survives reading it back.
#define QV_EXPLORE_METADATA_TO_JSON(Type, name, Name, key) \
  if (fHas##Name) object.insert(QStringLiteral(key), MetadataToJson(f##Name));
  QV_EXPLORE_METADATA_FIELDS(QV_EXPLORE_METADATA_TO_JSON)
#undef QV_EXPLORE_METADATA_TO_JSON
  return object;
}

void QVExploreMetadataProperties::fromJson(const QJsonObject& object) {
  // Everything is reset first: the record ends up holding just what object says, not a mix with
  // its former values.
  fOther = QJsonObject();
#define QV_EXPLORE_METADATA_CLEAR(Type, name, Name, key) \
  f##Name = Type{};                                      \
  fHas##Name = false;
  QV_EXPLORE_METADATA_FIELDS(QV_EXPLORE_METADATA_CLEAR)
#undef QV_EXPLORE_METADATA_CLEAR
  for (auto it = object.constBegin(); it != object.constEnd(); ++it) {
    const QString& name = it.key();
    // Set once a key's name matches, even if its value has the wrong type. Such a value is dropped
    // and the field is absent; it does not go to fOther, from where toJson would write it out
    // again.
    bool known = false;
#define QV_EXPLORE_METADATA_FROM_JSON(Type, field, Name, key) \
  if (!known && name == QLatin1String(key)) {                 \
    known = true;                                             \
    fHas##Name = MetadataFromJson(it.value(), &f##Name);      \
    if (!fHas##Name) f##Name = Type{};                        \
  }
    QV_EXPLORE_METADATA_FIELDS(QV_EXPLORE_METADATA_FROM_JSON)
#undef QV_EXPLORE_METADATA_FROM_JSON
    if (!known) fOther.insert(name, it.value());
  }
  // Values outside their ranges are not present.
  if (fHasRating && (fRating < kInvalidRating || fRating > 5)) setRating(0, false);
  // The second argument of the setters is the presence flag, so an orientation of 9 leaves the
  // field absent, not present with 0.
  if (fHasOrientation && (fOrientation < 1 || fOrientation > 8)) setOrientation(0, false);
  if (fHasWidth && fWidth < 0) setWidth(0, false);
  if (fHasHeight && fHeight < 0) setHeight(0, false);
  // Each coordinate is judged alone: a latitude of 91 is dropped while a valid longitude beside it
  // stays.
  if (fHasGPSLatitude && std::fabs(fGPSLatitude) > 90) setGPSLatitude(0, false);
  if (fHasGPSLongitude && std::fabs(fGPSLongitude) > 180) setGPSLongitude(0, false);
}

bool QVExploreMetadataProperties::isEmpty() const {
  // Unrecognised keys count as content too, and so does a field that is present with an empty
  // value, since the flags are tested and not the values.
  bool any = !fOther.isEmpty();
#define QV_EXPLORE_METADATA_ANY(Type, name, Name, key) any = any || fHas##Name;
  QV_EXPLORE_METADATA_FIELDS(QV_EXPLORE_METADATA_ANY)
#undef QV_EXPLORE_METADATA_ANY
  return !any;
}

void QVExploreMetadataProperties::fromQVMetadata(QVMetaDataRef meta) {
  // A record of the document library's: the library is loaded.
  const QVCatalogDocumentCalls* lib = QVCatalogDocumentLibrary::calls();
  // Returns with the record unchanged. The function does not clear anything first either: a field
  // that meta lacks keeps what it held before the call.
  if (!meta || !lib) return;
  // Takes the setter as a member pointer so that one rule serves the text fields: an empty text is
  // not stored and the field stays as it was.
  auto text = [](QString value, void (QVExploreMetadataProperties::*set)(const QString&, bool),
                 QVExploreMetadataProperties* record) {
    if (!value.isEmpty()) (record->*set)(value, true);
  };
  text(MetadataTakeText(lib->QVMetaDataGetMakeCopy(meta)), &QVExploreMetadataProperties::setMake, this);
  text(MetadataTakeText(lib->QVMetaDataGetModelCopy(meta)), &QVExploreMetadataProperties::setModel, this);
  text(MetadataTakeText(lib->QVMetaDataGetLensModelCopy(meta)), &QVExploreMetadataProperties::setLens, this);
  text(MetadataTakeText(lib->QVMetaDataGetLensMakeCopy(meta)), &QVExploreMetadataProperties::setLensMake, this);
  text(MetadataTakeText(lib->QVMetaDataGetTitleCopy(meta)), &QVExploreMetadataProperties::setTitle, this);
  text(MetadataTakeText(lib->QVMetaDataGetDescriptionCopy(meta)), &QVExploreMetadataProperties::setDescription, this);
  text(MetadataTakeText(lib->QVMetaDataGetLabelCopy(meta)), &QVExploreMetadataProperties::setLabel, this);
  if (CFArrayRef artists = lib->QVMetaDataGetArtistsCopy(meta)) {
    QStringList list;
    for (CFIndex i = 0; i < CFArrayGetCount(artists); ++i) {
      const void* value = CFArrayGetValueAtIndex(artists, i);
      // CFArray holds untyped pointers, so the type is checked before the cast; other entries are
      // skipped.
      if (value && CFGetTypeID(value) == CFStringGetTypeID()) {
        const QString name = QVQtCF::toQString(static_cast<CFStringRef>(value)).trimmed();
        if (!name.isEmpty()) list.append(name);
      }
    }
    CFRelease(artists);
    // Names keep the file's order and repeats are kept, unlike in the keyword lists below. A list
    // with nothing but blanks sets no field.
    if (!list.isEmpty()) setArtists(list);
  }
  // The press fields and both keyword lists, so that what an embed wrote is read back whole.
  using Setter = void (QVExploreMetadataProperties::*)(const QString&, bool);
  // Pairs each library getter with the setter for its result. A further plain text field needs
  // just a row here, provided its getter returns a reference that MetadataTakeText may release.
  const std::pair<CFStringRef (*)(QVMetaDataRef), Setter> texts[] = {
      {lib->QVMetaDataGetUserCommentsCopy, &QVExploreMetadataProperties::setUserComments},
      {lib->QVMetaDataGetJobTitleCopy, &QVExploreMetadataProperties::setJobTitle},
      {lib->QVMetaDataGetHeadlineCopy, &QVExploreMetadataProperties::setHeadline},
      {lib->QVMetaDataGetSubjectCodeCopy, &QVExploreMetadataProperties::setSubjectCode},
      {lib->QVMetaDataGetDescriptionWriterCopy, &QVExploreMetadataProperties::setDescriptionWriter},
      {lib->QVMetaDataGetIntellectualGenreCopy, &QVExploreMetadataProperties::setIntellectualGenre},
      {lib->QVMetaDataGetSceneCodeCopy, &QVExploreMetadataProperties::setSceneCode},
      {lib->QVMetaDataGetSublocationCopy, &QVExploreMetadataProperties::setSublocation},
      {lib->QVMetaDataGetCityCopy, &QVExploreMetadataProperties::setLocationCity},
      {lib->QVMetaDataGetStateCopy, &QVExploreMetadataProperties::setLocationState},
      {lib->QVMetaDataGetCountryCopy, &QVExploreMetadataProperties::setLocationCountry},
      {lib->QVMetaDataGetISOCountryCodeCopy, &QVExploreMetadataProperties::setLocationISOCountryCode},
      {lib->QVMetaDataGetJobIdentifierCopy, &QVExploreMetadataProperties::setJobIdentifier},
      {lib->QVMetaDataGetInstructionsCopy, &QVExploreMetadataProperties::setInstructions},
      {lib->QVMetaDataGetCreditLineCopy, &QVExploreMetadataProperties::setCreditLine},
      {lib->QVMetaDataGetSourceCopy, &QVExploreMetadataProperties::setSource},
      {lib->QVMetaDataGetCopyrightCopy, &QVExploreMetadataProperties::setCopyright},
      {lib->QVMetaDataGetRightsUsageCopy, &QVExploreMetadataProperties::setUsageTerms},
      {lib->QVMetaDataGetCopyrightURLCopy, &QVExploreMetadataProperties::setCopyrightURL},
      {lib->QVMetaDataGetCopyrightStatusCopy, &QVExploreMetadataProperties::setCopyrightStatus},
  };
  for (const auto& [getter, setter] : texts) text(MetadataTakeText(getter(meta)), setter, this);
  bool marked = false;
  // The return value says whether the file records the mark and marked says what it is, so a
  // recorded false is stored as present and differs from no mark at all.
  if (lib->QVMetaDataGetRightsMarked(meta, &marked)) setRightsMarked(marked);
  QVMetaDataIPTCContactData contact{};
  // The struct's strings belong to the caller after this call. The loop below passes each listed
  // member through MetadataTakeText, which releases it even when its text is blank and is not
  // stored.
  if (lib->QVMetaDataGetCreatorsContactInfoCopy(meta, &contact)) {
    const std::pair<CFStringRef, Setter> members[] = {
        {contact.address, &QVExploreMetadataProperties::setContactAddress},
        {contact.city, &QVExploreMetadataProperties::setContactCity},
        {contact.state, &QVExploreMetadataProperties::setContactState},
        {contact.postalCode, &QVExploreMetadataProperties::setContactPostalCode},
        {contact.country, &QVExploreMetadataProperties::setContactCountry},
        {contact.phone, &QVExploreMetadataProperties::setContactPhone},
        {contact.email, &QVExploreMetadataProperties::setContactEmail},
        {contact.website, &QVExploreMetadataProperties::setContactWebsite}};
    for (const auto& [value, setter] : members) text(MetadataTakeText(value), setter, this);
  }
  // Takes over the array's reference and returns trimmed, non-blank texts in first-seen order,
  // each once: "cat", " cat ", "dog" gives "cat", "dog". Case is not folded, so "Cat" and "cat"
  // both stay.
  auto list = [](CFArrayRef array) {
    QStringList items;
    if (!array) return items;
    for (CFIndex i = 0; i < CFArrayGetCount(array); ++i) {
      const void* value = CFArrayGetValueAtIndex(array, i);
      if (value && CFGetTypeID(value) == CFStringGetTypeID()) {
        const QString item = QVQtCF::toQString(static_cast<CFStringRef>(value)).trimmed();
        if (!item.isEmpty() && !items.contains(item)) items.append(item);
      }
    }
    CFRelease(array);
    return items;
  };
  const QStringList keywords = list(lib->QVMetaDataGetKeywordsCopy(meta));
  if (!keywords.isEmpty()) setKeywords(keywords);
  const QStringList hierarchical = list(lib->QVMetaDataGetHierarchicalKeywordsCopy(meta));
  if (!hierarchical.isEmpty()) setHierarchicalKeywords(hierarchical);
  int32_t number = 0;
  // number is reused by later reads, so its value may be used only after the getter in the same
  // condition returned true.
  if (lib->QVMetaDataGetISO(meta, &number) && number > 0) setIso(number);
  // The camera's serial number and its exposure settings as the EXIF block records them.
  text(MetadataTakeText(lib->QVMetaDataGetCameraSerialNumberCopy(meta)), &QVExploreMetadataProperties::setCameraSerial,
       this);
  // Shared by the four reads below. They store 0 as well, because whether a setting is recorded is
  // told by the getter's result and not by its value.
  uint16_t setting = 0;
  if (lib->QVMetaDataGetExposureProgram(meta, &setting)) setExposureProgram(setting);
  if (lib->QVMetaDataGetFlash(meta, &setting)) setFlash(setting);
  if (lib->QVMetaDataGetMeteringMode(meta, &setting)) setMeteringMode(setting);
  if (lib->QVMetaDataGetWhiteBalance(meta, &setting)) setWhiteBalance(setting);
  float distance = 0;
  // Zero, negative and non-finite distances are treated as not recorded.
  if (lib->QVMetaDataGetFocusDistance(meta, &distance) && std::isfinite(distance) && distance > 0)
    setFocusDistance(distance);
  // The colour space the file names (one of the standard ones), by its profile's name.
  int32_t space = 0;
  // Space 0 is taken as no named colour space and sets nothing.
  if (lib->QVMetaDataGetColorSpace(meta, &space) && space != 0) {
    if (QVColorProfileRef profile = QVColorProfileCreateStandard(QVColorProfileStandardProfile(space))) {
      text(MetadataTakeText(QVColorProfileGetDisplayNameCopy(profile)), &QVExploreMetadataProperties::setColorSpace,
           this);
      // The name was copied out as a QString, so the profile can be released whether or not there
      // was a name.
      QVColorProfileRelease(profile);
    }
  }
  QVMetaDataOrientation orientation{};
  // The same range that fromJson accepts, so a stored orientation is not lost when the record goes
  // through JSON.
  if (lib->QVMetaDataGetOrientation(meta, &orientation) && int(orientation) >= 1 && int(orientation) <= 8)
    setOrientation(int32_t(orientation));
  // Ratings outside 0 to 5 leave the field as it was. This is narrower than fromJson, which lets
  // through values down to kInvalidRating.
  if (lib->QVMetaDataGetRating(meta, &number) && number >= 0 && number <= 5) setRating(number);
  if (CFStringRef label = lib->QVMetaDataGetLabelCopy(meta)) {
    const QString name = QVQtCF::toQString(label).trimmed();
    if (!name.isEmpty()) setLabel(name);
    CFRelease(label);
  }
  QVMetaDataUserFlags flags{};
  if (lib->QVMetaDataGetFlag(meta, &flags)) setUserFlag(int32_t(flags));
  // The density as the file records it: its unit (when it names one) and both axes.
  int32_t unit = 0;
  QVRational x{}, y{};
  // Another unit leaves the unit field alone, but the two densities below are still stored.
  if (lib->QVMetaDataGetResolutionUnits(meta, &unit) && unit >= 1 && unit <= 2) setResolutionUnit(unit);
  // Both axes must be positive fractions or neither is stored, so the record does not end up with
  // a new density on one axis only. 300/1 becomes 300.
  if (lib->QVMetaDataGetResolution(meta, &x, &y) && x.denominator > 0 && y.denominator > 0 && x.numerator > 0 &&
      y.numerator > 0) {
    setXResolution(double(x.numerator) / double(x.denominator));
    setYResolution(double(y.numerator) / double(y.denominator));
  }
  if (QVDateRef date = lib->QVMetaDataGetDateTimeCopy(meta)) {
    QVDateComponents c{};
    // A result of 0 means the components were filled in. A date without a year is passed over.
    if (QVDateGetComponents(date, &c) == 0 && c.year > 0) {
      // The wall clock is labelled UTC, as in the JSON reader, so that no time zone shifts it.
      // Parts that make no date, such as month 0, give an invalid value that is not stored.
      const QDateTime wall(QDate(c.year, c.month, c.day), QTime(c.hour, c.minute, c.second), Qt::UTC);
      if (wall.isValid()) setCaptureDate(wall);
    }
    QVDateRelease(date);
  }
  // Kept in a field of its own; the capture date above is not shifted by it.
  if (lib->QVMetaDataGetDateTimeOriginalOffset(meta, &number)) setCaptureOffset(number);
  QVRational r{};
  float f = 0;
  if (lib->QVMetaDataGetAperture(meta, &f) && std::isfinite(f)) setAperture(double(f));
  // 1/250 is stored as 0.004. A fraction with denominator 0 turns into NaN and fails the finite
  // test, here and in the reads that follow.
  if (lib->QVMetaDataGetShutterSpeed(meta, &r) && std::isfinite(MetadataRational(r))) setShutter(MetadataRational(r));
  if (lib->QVMetaDataGetFocalLength(meta, &r) && std::isfinite(MetadataRational(r)))
    setFocalLength(MetadataRational(r));
  if (lib->QVMetaDataGetExposureBias(meta, &r) && std::isfinite(MetadataRational(r)))
    setExposureBias(MetadataRational(r));
  _QVGPSCoordinate lat{}, lon{};
  // A position needs both coordinates: if one is missing or out of range, neither is stored and
  // the altitude is not read.
  if (lib->QVMetaDataGetGPSLatitude(meta, &lat) && lib->QVMetaDataGetGPSLongitude(meta, &lon)) {
    const double la = MetadataCoordinate(lat), lo = MetadataCoordinate(lon);
    if (std::isfinite(la) && std::isfinite(lo) && la <= 90 && lo <= 180) {
      const QString latRef = MetadataTakeText(lib->QVMetaDataGetGPSLatitudeRefCopy(meta));
      const QString lonRef = MetadataTakeText(lib->QVMetaDataSetGPSLongitudeRefCopy(meta));
      // The coordinate's own parts give the magnitude and the reference letter gives the sign:
      // 33.5 with "S" is stored as -33.5. Another letter, or none, leaves it positive.
      setGPSLatitude(latRef == QLatin1String("S") ? -la : la);
      setGPSLongitude(lonRef == QLatin1String("W") ? -lo : lo);
      // Starting from 0 makes the altitude positive unless the reference reads 1: 12 with a
      // reference of 1 is stored as -12.
      int32_t below = 0;
      if (lib->QVMetaDataGetGPSAltitude(meta, &r) && std::isfinite(MetadataRational(r))) {
        lib->QVMetaDataGetGPSAltitudeRef(meta, &below);
        setGPSAltitude(below == 1 ? -MetadataRational(r) : MetadataRational(r));
      }
    }
  }
  _QVSize size{0, 0};
  // Width and height are stored as a pair, and only when both are above 0.
  if (lib->QVMetaDataGetDimensions(meta, &size) && size.width > 0 && size.height > 0) {
    setWidth(size.width);
    setHeight(size.height);
  }
}

void QVExploreMetadataProperties::mergeLocked(const QVExploreMetadataProperties* from, bool replaceAll, bool) {
  // Merging a record into itself must return before the next line, which would otherwise lock the
  // same mutex twice.
  if (!from || from == this) return;
  // scoped_lock takes both mutexes without deadlock, so two threads may merge the same two records
  // in opposite directions.
  std::scoped_lock locks(fMutex, from->fMutex);
// With replaceAll an absent field in from also clears this record's: a title "A" here and none
// there ends up absent. Without it "A" stays. Keys in fOther are not part of the field list and
// are not merged.
#define QV_EXPLORE_METADATA_MERGE(Type, name, Name, key) \
  if (replaceAll || from->fHas##Name) {                  \
    f##Name = from->f##Name;                             \
    fHas##Name = from->fHas##Name;                       \
  }
  QV_EXPLORE_METADATA_FIELDS(QV_EXPLORE_METADATA_MERGE)
#undef QV_EXPLORE_METADATA_MERGE
}

bool QVExploreMetadataProperties::populateEmptyFields(const QVExploreMetadataProperties* from) {
  if (!from || from == this) return false;
  std::scoped_lock locks(fMutex, from->fMutex);
  // Becomes true once at least one field was filled, which tells the caller whether the record
  // changed.
  bool copied = false;
// Empty means absent here: a field that is present with an empty text counts as filled and is not
// replaced.
#define QV_EXPLORE_METADATA_FILL(Type, name, Name, key) \
  if (!fHas##Name && from->fHas##Name) {                \
    f##Name = from->f##Name;                            \
    fHas##Name = true;                                  \
    copied = true;                                      \
  }
  QV_EXPLORE_METADATA_FIELDS(QV_EXPLORE_METADATA_FILL)
#undef QV_EXPLORE_METADATA_FILL
  return copied;
}

namespace {

// Each field's block (its index in QVExploreMetadataBlocks) by JSON key; a key not listed belongs
// to no block.
struct MetadataBlockOfKey {
  const char* key;
  int block;
};
// The numbers are the indexes of QVExploreMetadataBlocks::flag, from 0 for keywords to 10 for
// cameraInfo, so a change of order there must be made here too. A key must be spelled as in the
// field list, or copyBlocks leaves its field out.
constexpr MetadataBlockOfKey kMetadataBlockOfKey[] = {
    {"keywords", 0},          {"hierarchicalKeywords", 0}, {"title", 1},
    {"description", 1},       {"rating", 2},               {"label", 2},
    {"userFlag", 2},          {"userComment", 3},          {"gps", 4},
    {"gpsLatitude", 4},       {"gpsLongitude", 4},         {"gpsAltitude", 4},
    {"gpsDirection", 4},      {"artists", 5},              {"jobTitle", 5},
    {"contactAddress", 5},    {"contactCity", 5},          {"contactState", 5},
    {"contactPostalCode", 5}, {"contactCountry", 5},       {"contactPhone", 5},
    {"contactEmail", 5},      {"contactWebsite", 5},       {"headline", 6},
    {"subjectCode", 6},       {"descriptionWriter", 6},    {"intellectualGenre", 7},
    {"sceneCode", 7},         {"sublocation", 7},          {"city", 7},
    {"state", 7},             {"country", 7},              {"isoCountryCode", 7},
    {"jobIdentifier", 8},     {"instructions", 8},         {"creditLine", 8},
    {"source", 8},            {"copyright", 9},            {"copyrightStatus", 9},
    {"rightsMarked", 9},      {"usageTerms", 9},           {"copyrightURL", 9},
    {"make", 10},             {"model", 10},               {"lens", 10},
    {"captureDate", 10},      {"captureOffset", 10},       {"editDate", 10},
    {"iso", 10},              {"aperture", 10},            {"shutter", 10},
    {"focalLength", 10},      {"exposureBias", 10},        {"width", 10},
    {"height", 10},           {"orientation", 10},         {"resolutionUnit", 10},
    {"xResolution", 10},      {"yResolution", 10},         {"colorSpace", 10},
    {"cameraSerial", 10},     {"exposureProgram", 10},     {"flash", 10},
    {"meteringMode", 10},     {"whiteBalance", 10},        {"focusDistance", 10},
    {"lensMake", 10},
};

QSet<QString> MetadataKeywordSet(const QStringList& flat, const QStringList& tree) {
  QSet<QString> set;
  for (const QString& k : flat) set.insert(k.trimmed());
  // The leading "|" keeps the two lists apart within one set: a flat "Cat" is entered as "Cat" and
  // a hierarchical "Cat" as "|Cat", so they do not match each other. Order and repeats no longer
  // count.
  for (const QString& k : tree) set.insert(QLatin1String("|") + k.trimmed());
  return set;
}

}  // namespace

int QVExploreMetadataProperties::blockOfKey(const QString& key) {
  for (const MetadataBlockOfKey& entry : kMetadataBlockOfKey)
    if (key == QLatin1String(entry.key)) return entry.block;
  // Callers must test for -1 before using the result as an index, because
  // QVExploreMetadataBlocks::flag answers an out-of-range index with the keywords block.
  return -1;
}

int QVExploreMetadataProperties::copyBlocks(const QVExploreMetadataProperties* from,
                                            const QVExploreMetadataBlocks& blocks) {
  // 1005 is returned for a null source. Copying from itself is a success with nothing to do, and
  // returning there also avoids locking one mutex twice.
  if (!from) return 1005;
  if (from == this) return 0;
  std::scoped_lock locks(fMutex, from->fMutex);
// Copies only what from has, so a chosen block never clears a field: with ratingsLabels chosen, a
// source with a rating but no label replaces the rating and leaves the label here. Fields without
// a block are not copied, whatever is chosen.
#define QV_EXPLORE_METADATA_COPY_BLOCK(Type, name, Name, key)           \
  if (from->fHas##Name) {                                               \
    const int block = blockOfKey(QStringLiteral(key));                  \
    if (block >= 0 && blocks.flag(block)) {                             \
      f##Name = from->f##Name;                                          \
      fHas##Name = true;                                                \
    }                                                                   \
  }
  QV_EXPLORE_METADATA_FIELDS(QV_EXPLORE_METADATA_COPY_BLOCK)
#undef QV_EXPLORE_METADATA_COPY_BLOCK
  return 0;
}

bool QVExploreMetadataProperties::keywordsEqual(const QVExploreMetadataProperties* other) const {
  // A record with neither list matches whatever other holds, even null, so the answer can depend
  // on which of two records is asked.
  if (!fHasKeywords && !fHasHierarchicalKeywords) return true;
  if (!other) return false;
  std::scoped_lock locks(fMutex, other->fMutex);
  // An absent list counts as an empty one, so a record with an empty hierarchical list can equal
  // one that has no such list.
  const QSet<QString> mine = MetadataKeywordSet(fHasKeywords ? fKeywords : QStringList(),
                                                fHasHierarchicalKeywords ? fHierarchicalKeywords : QStringList());
  const QSet<QString> theirs =
      MetadataKeywordSet(other->fHasKeywords ? other->fKeywords : QStringList(),
                         other->fHasHierarchicalKeywords ? other->fHierarchicalKeywords : QStringList());
  return mine == theirs;
}
