// The exported metadata functions for the GPS fields: position, references, altitude,
// direction, map datum and the GPS date and time stamps; the removal of the GPS fields, or of
// any one field by its name (from the fields and the raw packets alike).
#include <cmath>
#include <cstdio>

#include "MetaDataCalls.h"
#include "QVUtilsString.h"
#include "TiffMetaDataUtils.h"

namespace {

// A whole number of a time stamp part, or -1 when the rational is not a finite number in
// range (a zero denominator, a corrupt file).
int32_t TimePart(QVRational part, int32_t max) {
  const float value = QVUtilsRationalToFloat(part);
  // The upper bound lies just below max + 1, so a fraction may run past max: with max 60, 60.9
  // passes and is cut to 60, while 61 gives -1. The isfinite test is needed for NaN, which fails
  // both comparisons and would otherwise reach the integer cast, where its result is undefined.
  if (!std::isfinite(value) || value < 0 || value >= float(max) + 1) return -1;
  return static_cast<int32_t>(value);
}

}  // namespace

CFStringRef QVMetaDataGetGPSCopy(QVMetaDataRef h, int32_t mode) {
  QV_META_REQUIRE(h, nullptr);
  // The return type is spelled out because the lambda returns both strings and a bare nullptr,
  // from which no common type can be deduced.
  return MetaGuard<CFStringRef>(nullptr, [&]() -> CFStringRef {
    if (mode == 0) return Of(h)->GetGPSDegreesCopy();
    if (mode == 1) return Of(h)->GetGPSDMSCopy();
    // Any mode other than 0 and 1 gives nullptr without a log entry.
    return nullptr;
  });
}

void QVMetaDataRemoveGPS(QVMetaDataRef h) {
  QV_META_REQUIRE(h, );
  MetaGuardVoid([&] {
    MetaDataModel* model = Model(h);
    // Entries are removed during the walk, so the loop depends on GetKeys() handing out a list
    // that RemoveEntry does not change. A key qualifies by its name space or by its name: rfind
    // with position 0 is a prefix test, so GPSAltitude matches in any name space and MyGPS does
    // not.
    for (const MetaDataModel::Key& key : model->GetKeys())
      if (key.second == kQVMetaDataNameSpaceGPS || key.first.rfind("GPS", 0) == 0) {
        CFStringRef name = CFStringCreateWithCString(nullptr, key.first.c_str(), kCFStringEncodingUTF8);
        // A key that does not convert to a string is skipped, and the removal goes on with the
        // others.
        if (!name) continue;
        model->RemoveEntry(key.second, name);
        CFRelease(name);
      }
    // The raw packets carry their own copy of the fields, which would outlast the removal from the
    // model.
    Of(h)->RemoveFromRawBlocks(CFSTR("GPS"));
  });
}

void QVMetaDataRemoveField(QVMetaDataRef h, CFStringRef name) {
  QV_META_REQUIRE(h, );
  // A null name removes nothing and is not logged, unlike a null handle.
  if (!name) return;
  MetaGuardVoid([&] {
    MetaDataModel* model = Model(h);
    // Converting the name gives it the form the model's keys have. Only the text part is kept for
    // the comparison, so a field held in both EXIF and Global is removed from both.
    const std::string wanted = MetaDataModel::ConvertKey(name, kQVMetaDataNameSpaceGPS).first;
    for (const MetaDataModel::Key& key : model->GetKeys())
      if (key.first == wanted) model->RemoveEntry(key.second, name);
    Of(h)->RemoveFromRawBlocks(name);
  });
}

void QVMetaDataSetGPSVersion(QVMetaDataRef h, CFStringRef version) {
  QV_META_REQUIRE(h, );
  MetaGuardVoid([&] { Model(h)->SetValueString(kQVMetaDataNameSpaceGPS, kQVMetaDataGPSVersionID, version); });
}

void QVMetaDataSetGPSLatitude(QVMetaDataRef h, _QVGPSCoordinate latitude) {
  QV_META_REQUIRE(h, );
  MetaGuardVoid([&] { Of(h)->SetGPSLatitude(latitude); });
}

QV_META_GET(QVMetaDataGetGPSLatitude, _QVGPSCoordinate, GetGPSLatitude)

void QVMetaDataSetGPSLongitude(QVMetaDataRef h, _QVGPSCoordinate longitude) {
  QV_META_REQUIRE(h, );
  MetaGuardVoid([&] { Of(h)->SetGPSLongitude(longitude); });
}

QV_META_GET(QVMetaDataGetGPSLongitude, _QVGPSCoordinate, GetGPSLongitude)
QV_META_SET(QVMetaDataSetGPSLatitudeRef, CFStringRef, SetGPSLatitudeRef)
QV_META_COPY(QVMetaDataGetGPSLatitudeRefCopy, CFStringRef, GetGPSLatitudeRefCopy)

void QVMetaDataSetGPSLongitudeRef(QVMetaDataRef h, CFStringRef ref) {
  QV_META_REQUIRE(h, );
  QV_META_REQUIRE(ref, );
  MetaGuardVoid([&] { Of(h)->SetGPSLongitudeRef(ref); });
}

// Despite its name this function reads: it is bound to GetGPSLongitudeRefCopy. The function that
// writes is QVMetaDataSetGPSLongitudeRef above.
QV_META_COPY(QVMetaDataSetGPSLongitudeRefCopy, CFStringRef, GetGPSLongitudeRefCopy)
QV_META_FIELD_RATIONAL(QVMetaDataGetGPSAltitude, QVMetaDataSetGPSAltitude, kQVMetaDataNameSpaceGPS,
                       kQVMetaDataGPSAltitude)
QV_META_FIELD_RATIONAL(QVMetaDataGetGPSDirection, QVMetaDataSetGPSDirection, kQVMetaDataNameSpaceGPS,
                       kQVMetaDataGPSImgDirection)

int QVMetaDataSetGPSAltitudeRef(QVMetaDataRef h, int32_t ref) {
  QV_META_REQUIRE(h, kQVResultBadParam);
  // EXIF keeps the altitude without a sign and puts the direction here, 0 for above sea level and
  // 1 for below, so no other number has a meaning.
  if (ref != 0 && ref != 1) return kQVResultBadParam;  // refused without logging
  return QVGuard([&] {
    Model(h)->SetValueInt32(kQVMetaDataNameSpaceGPS, kQVMetaDataGPSAltitudeRef, ref);
    return 0;
  });
}

bool QVMetaDataGetGPSAltitudeRef(QVMetaDataRef h, int32_t* outRef) {
  QV_META_REQUIRE_OUT(h, outRef);
  return Model(h)->GetValueInt32(kQVMetaDataNameSpaceGPS, kQVMetaDataGPSAltitudeRef, outRef);
}

void QVMetaDataSetGPSMapDatum(QVMetaDataRef h, CFStringRef datum) {
  QV_META_REQUIRE(h, );
  QV_META_REQUIRE(datum, );
  MetaGuardVoid([&] { Model(h)->SetValueString(kQVMetaDataNameSpaceGPS, kQVMetaDataGPSMapDatum, datum); });
}

void QVMetaDataSetGPSDateStamp(QVMetaDataRef h, QVDateRef date) {
  QV_META_REQUIRE(h, );
  QV_META_REQUIRE(date, );
  MetaGuardVoid([&] {
    QVDateComponents parts;
    QVDateGetComponents(date, &parts);
    char text[48];
    // EXIF separates the parts with colons: 7 March 2024 becomes 2024:03:07. Even three
    // 11-character numbers, two colons and the terminator take 36 bytes, which fits the buffer.
    std::snprintf(text, sizeof text, "%d:%02d:%02d", parts.year, parts.month, parts.day);
    CFStringRef stamp = CFStringCreateWithCString(nullptr, text, kCFStringEncodingASCII);
    if (!stamp) throw static_cast<int>(kQVResultNotCreated);
    Model(h)->SetValueString(kQVMetaDataNameSpaceGPS, kQVMetaDataGPSDateStamp, stamp);
    CFRelease(stamp);
  });
}

bool QVMetaDataGetGPSDateStamp(QVMetaDataRef h, QVDateRef* outDate) {
  QV_META_REQUIRE_OUT(h, outDate);
  return MetaGuard(false, [&] {
    // The whole entry is fetched because the stamp may be held as a date or as text, such as the
    // text written by QVMetaDataSetGPSDateStamp. A date is preferred.
    const MetaDataEntry* entry = Model(h)->FindEntry(kQVMetaDataNameSpaceGPS, kQVMetaDataGPSDateStamp);
    if (!entry) return false;
    if (QVDateRef date = entry->GetDate()) {
      // The entry keeps its own reference to the date; this one is for the caller.
      QVDateRetain(date);
      *outDate = date;
    } else if (CFStringRef text = entry->GetString()) {
      *outDate = TiffMetaDataUtils::StringToDate(QVUtilsCFStringToStdString(text).c_str(), 0);
    }
    // If the entry has neither date nor text, nothing above writes *outDate, so the false result
    // depends on it being null beforehand.
    return *outDate != nullptr;
  });
}

void QVMetaDataSetGPSTimeStamp(QVMetaDataRef h, QVDateRef date) {
  QV_META_REQUIRE(h, );
  QV_META_REQUIRE(date, );
  MetaGuardVoid([&] {
    QVDateComponents parts;
    QVDateGetComponents(date, &parts);
    // The time travels in the coordinate type: degrees, minutes and seconds hold hours, minutes
    // and seconds, each over 1. 14:05:09 becomes 14/1, 5/1 and 9/1, and QVMetaDataGetGPSTimeStamp
    // reads the slots in the same order.
    const _QVGPSCoordinate stamp = {{parts.hour, 1}, {parts.minute, 1}, {parts.second, 1}};
    Model(h)->SetValueGPSCoordinate(kQVMetaDataNameSpaceGPS, kQVMetaDataGPSTimeStamp, stamp);
  });
}

bool QVMetaDataGetGPSTimeStamp(QVMetaDataRef h, QVDateRef* outDate) {
  QV_META_REQUIRE_OUT(h, outDate);
  return MetaGuard(false, [&] {
    _QVGPSCoordinate stamp;
    if (!Model(h)->GetValueGPSCoordinate(kQVMetaDataNameSpaceGPS, kQVMetaDataGPSTimeStamp, &stamp)) return false;
    // The parts of a file's stamp may be anything: only whole times of day make a date.
    QVDateComponents parts = {};
    parts.hour = TimePart(stamp.degrees, 24);
    parts.minute = TimePart(stamp.minutes, 60);
    parts.second = TimePart(stamp.seconds, 60);
    // One bad part discards the whole stamp: 14, 75 and 9 give -1 for the minute, and no date is
    // made.
    if (parts.hour < 0 || parts.minute < 0 || parts.second < 0) return false;
    // Year, month and day are still 0 from the initialiser, so only the time of day in the new
    // date carries information.
    return QVDateCreate(&parts, outDate) == 0;
  });
}
