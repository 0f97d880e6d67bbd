// The exported metadata functions for dates and times: capture and metadata dates, the EXIF
// time offsets and the duration.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "MetaDataCalls.h"
#include "QVUtilsString.h"
#include "TiffMetaDataUtils.h"

namespace {

// An offset east of UTC in the EXIF form: "+05:30" for 19800 seconds, "-04:30" for -16200.
CFStringRef CreateOffsetText(int32_t seconds) {
  const long long magnitude = std::llabs(static_cast<long long>(seconds));
  char text[32];
  std::snprintf(text, sizeof text, "%c%02lld:%02lld", seconds < 0 ? '-' : '+', magnitude / 3600, magnitude % 3600 / 60);
  return CFStringCreateWithCString(nullptr, text, kCFStringEncodingASCII);
}

void SetOffset(QVMetaDataRef h, CFStringRef field, int32_t seconds) {
  QV_META_REQUIRE(h, );
  MetaGuardVoid([&] {
    CFStringRef text = CreateOffsetText(seconds);
    if (!text) throw static_cast<int>(kQVResultNotCreated);
    Model(h)->SetValueString(kQVMetaDataNameSpaceEXIF, field, text);
    CFRelease(text);
  });
}

bool GetOffset(QVMetaDataRef h, CFStringRef field, int32_t* out) {
  QV_META_REQUIRE(h, false);
  QV_META_REQUIRE(out, false);
  return MetaGuard(false, [&] {
    // A caller's value stands in the EXIF namespace; the reconcile every read runs moves the
    // file's value into Global.
    CFStringRef text = Model(h)->GetValueString(kQVMetaDataNameSpaceEXIF, field);
    if (!text) text = Model(h)->GetValueString(kQVMetaDataNameSpaceGlobal, field);
    if (!text) return false;
    *out = TiffMetaDataUtils::ConvertTimeOffset(QVUtilsCFStringToStdString(text).c_str());
    return true;
  });
}

}  // namespace

QV_META_COPY(QVMetaDataGetDateTimeCopy, QVDateRef, GetDateTimeCopy)

void QVMetaDataSetDateTime(QVMetaDataRef h, QVDateRef date) {
  QV_META_REQUIRE(h, );
  QV_META_REQUIRE(date, );
  MetaGuardVoid([&] { Of(h)->SetDateTime(date); });
}

void QVMetaDataSetDateTimeOriginal(QVMetaDataRef h, QVDateRef date) {
  QV_META_REQUIRE(h, );
  QV_META_REQUIRE(date, );
  MetaGuardVoid([&] { Of(h)->SetDateTimeOriginal(date); });
}

QV_META_COPY(QVMetaDataGetMetaDataModifiedDateTimeCopy, QVDateRef, GetDateTimeMetadataModified)

int QVMetaDataSetMetaDataModifiedDateTime(QVMetaDataRef h, QVDateRef date) {
  QV_META_REQUIRE(h, kQVResultBadParam);
  QV_META_REQUIRE(date, kQVResultBadParam);
  return QVGuard([&] { return Of(h)->SetDateTimeMetadataModified(date); });
}

bool QVMetaDataGetDateTimeOffset(QVMetaDataRef h, int32_t* outSeconds) {
  return GetOffset(h, kQVMetaDataOffsetTime, outSeconds);  // left alone without a text
}

bool QVMetaDataGetDateTimeOriginalOffset(QVMetaDataRef h, int32_t* outSeconds) {
  if (outSeconds) *outSeconds = 0;
  return GetOffset(h, kQVMetaDataOffsetTimeOriginal, outSeconds);
}

void QVMetaDataSetDateTimeOffset(QVMetaDataRef h, int32_t seconds) { SetOffset(h, kQVMetaDataOffsetTime, seconds); }

void QVMetaDataSetDateTimeOriginalOffset(QVMetaDataRef h, int32_t seconds) {
  SetOffset(h, kQVMetaDataOffsetTimeOriginal, seconds);
}

QV_META_GET(QVMetaDataGetDuration, int32_t, GetDuration)

int QVMetaDataSetDuration(QVMetaDataRef h, int32_t seconds) {
  QV_META_REQUIRE(h, 0);  // logged, and still 0
  return QVGuard([&] { return Of(h)->SetDuration(seconds); });
}
