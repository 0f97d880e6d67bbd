// The metadata object's dates and GPS position: capture and metadata dates, the latitude
// and longitude triples with their references, the GPS field copy and the position texts.
#include "MetaData.h"
#include "MetaDataNameSpaces.h"
#include "QVMetaData.h"

#include <cmath>

using namespace metans;

namespace {

// Reads and stores dates and GPS positions in the model and turns a position into text. Date
// getters borrow from the model and pass through RetainedDate, so the caller owns what it
// receives. Both text getters first gather the position through FindPosition; the decimal one then
// applies the hemisphere sign, while the other prints the reference letters. CopyGPS carries a
// fixed list of fields into another object's model.
QVDateRef RetainedDate(QVDateRef date) {
  if (date) QVDateRetain(date);
  return date;
}

// A zero denominator counts as 0 instead of dividing by zero; 3050/100 gives 30.5.
double PartOf(QVRational r) { return r.denominator ? static_cast<double>(r.numerator) / r.denominator : 0.0; }

// The fields that make a GPS position, in the order CopyGPS copies them.
const CFStringRef* const kGPSFields[] = {&kQVMetaDataGPSVersionID,       &kQVMetaDataGPSLatitudeRef,
                                         &kQVMetaDataGPSLatitude,        &kQVMetaDataGPSLongitudeRef,
                                         &kQVMetaDataGPSLongitude,       &kQVMetaDataGPSAltitudeRef,
                                         &kQVMetaDataGPSAltitude,        &kQVMetaDataGPSTimeStamp,
                                         &kQVMetaDataGPSSatellites,      &kQVMetaDataGPSStatus,
                                         &kQVMetaDataGPSMeasureMode,     &kQVMetaDataGPSDOP,
                                         &kQVMetaDataGPSSpeedRef,        &kQVMetaDataGPSSpeed,
                                         &kQVMetaDataGPSTrackRef,        &kQVMetaDataGPSTrack,
                                         &kQVMetaDataGPSImgDirectionRef, &kQVMetaDataGPSImgDirection,
                                         &kQVMetaDataGPSMapDatum,        &kQVMetaDataGPSDestLatitudeRef,
                                         &kQVMetaDataGPSDestLatitude,    &kQVMetaDataGPSDestLongitudeRef,
                                         &kQVMetaDataGPSDestLongitude,   &kQVMetaDataGPSDestBearingRef,
                                         &kQVMetaDataGPSDestBearing,     &kQVMetaDataGPSDestDistanceRef,
                                         &kQVMetaDataGPSDestDistance,    &kQVMetaDataGPSProcessingMethod,
                                         &kQVMetaDataGPSAreaInformat,    &kQVMetaDataGPSDateStamp,
                                         &kQVMetaDataGPSDifferential};
// Ties the list to its expected length, so adding or dropping a field fails to compile until the
// number is changed too.
static_assert(sizeof kGPSFields / sizeof kGPSFields[0] == 31);
}  // namespace

QVDateRef MetaData::GetDateTimeCopy() const {
  // The original date wins whenever it is present; "DateTime" is only the fallback.
  if (QVDateRef original = fModel->GetValueDate(kGlobal, kQVMetaDataDateTimeOriginal)) return RetainedDate(original);
  return RetainedDate(fModel->GetValueDate(kGlobal, kQVMetaDataDateTime));
}

void MetaData::SetDateTime(QVDateRef date) { fModel->SetValueDate(kGlobal, kQVMetaDataDateTime, date); }

void MetaData::SetDateTimeOriginal(QVDateRef date) { fModel->SetValueDate(kGlobal, kQVMetaDataDateTimeOriginal, date); }

// Hands out a new reference although the name lacks "Copy", so the caller must release it.
QVDateRef MetaData::GetDateTimeMetadataModified() const {
  return RetainedDate(fModel->GetValueDate(kGlobal, kQVMetaDataDateMetadataModified));
}

// The result is 0 in every case, so it says nothing about the store.
int MetaData::SetDateTimeMetadataModified(QVDateRef date) {
  fModel->SetValueDate(kGlobal, kQVMetaDataDateMetadataModified, date);
  return 0;
}

// Gives the stored triple alone. North or south is kept in a separate reference field, so the sign
// has to come from NormalizeGPSCoordinate.
bool MetaData::GetGPSLatitude(_QVGPSCoordinate* outCoordinate) const {
  return fModel->GetValueGPSCoordinate(kGPS, kQVMetaDataGPSLatitude, outCoordinate);
}

void MetaData::SetGPSLatitude(const _QVGPSCoordinate& coordinate) {
  fModel->SetValueGPSCoordinate(kGPS, kQVMetaDataGPSLatitude, coordinate);
}

// As for the latitude, east or west is not part of the triple.
bool MetaData::GetGPSLongitude(_QVGPSCoordinate* outCoordinate) const {
  return fModel->GetValueGPSCoordinate(kGPS, kQVMetaDataGPSLongitude, outCoordinate);
}

void MetaData::SetGPSLongitude(const _QVGPSCoordinate& coordinate) {
  fModel->SetValueGPSCoordinate(kGPS, kQVMetaDataGPSLongitude, coordinate);
}

bool MetaData::HasGPS() const { return fModel->EntryExist(kGPS, kQVMetaDataGPSDestLatitudeRef); }

double MetaData::NormalizeGPSCoordinate(const _QVGPSCoordinate& coordinate, CFStringRef ref) {
  // 48 degrees, 30 minutes and 36 seconds give 48 + 0.5 + 0.01 = 48.51. Fractions may sit in any
  // of the three parts, and a part with a zero denominator adds nothing.
  double degrees = PartOf(coordinate.degrees) + PartOf(coordinate.minutes) / 60.0 + PartOf(coordinate.seconds) / 3600.0;
  // With "S" or "s" the example becomes -48.51. A null reference, or any text other than these two
  // letters, leaves the value as computed.
  bool negative = ref && (CFStringCompare(ref, CFSTR("S"), kCFCompareCaseInsensitive) == kCFCompareEqualTo ||
                          CFStringCompare(ref, CFSTR("W"), kCFCompareCaseInsensitive) == kCFCompareEqualTo);
  return negative ? -degrees : degrees;
}

namespace {
// The four position entries, or false when one is missing.
struct Position {
  // These pointers come straight from FindEntry and are neither retained nor released here, so
  // they are for use at once, before the model changes.
  MetaDataEntry* latitude;
  MetaDataEntry* latitudeRef;
  MetaDataEntry* longitude;
  MetaDataEntry* longitudeRef;
};

// Fills all four slots even when it answers false, so some may then be null and the caller must
// not use them.
bool FindPosition(const MetaDataModel* model, Position* out) {
  *out = {model->FindEntry(kGPS, kQVMetaDataGPSLatitude), model->FindEntry(kGPS, kQVMetaDataGPSLatitudeRef),
          model->FindEntry(kGPS, kQVMetaDataGPSLongitude), model->FindEntry(kGPS, kQVMetaDataGPSLongitudeRef)};
  return out->latitude && out->latitudeRef && out->longitude && out->longitudeRef;
}

// In 64 bits: the smallest numerator over -1 does not fit 32.
long long WholePart(QVRational r) { return r.denominator ? static_cast<long long>(r.numerator) / r.denominator : 0; }
}  // namespace

CFStringRef MetaData::GetGPSDegreesCopy() const {
  Position p;
  if (!FindPosition(fModel, &p)) return nullptr;
  // Each coordinate is paired with its own reference, which is why the position is useless with
  // one of the four missing.
  double latitude = NormalizeGPSCoordinate(p.latitude->GetGPSCoordinate(), p.latitudeRef->GetString());
  double longitude = NormalizeGPSCoordinate(p.longitude->GetGPSCoordinate(), p.longitudeRef->GetString());
  // No locale is passed, so the decimal separator is a point and cannot be confused with the comma
  // between the numbers. 48.51 north and 2.35 west print as "48.510000,-2.350000".
  return CFStringCreateWithFormat(kCFAllocatorDefault, nullptr, CFSTR("%f,%f"), latitude, longitude);
}

// The hemisphere appears as the stored reference text, so no sign is applied here. 48, 30, 36 with
// "N" and 2, 21, 0 with "E" print as 48°30'36.000000" N 2°21'0.000000" E.
CFStringRef MetaData::GetGPSDMSCopy() const {
  Position p;
  if (!FindPosition(fModel, &p)) return nullptr;
  _QVGPSCoordinate lat = p.latitude->GetGPSCoordinate(), lon = p.longitude->GetGPSCoordinate();
  CFStringRef degreeSign = CFSTR("\u00B0");
  // The %lld conversions must match the long long that WholePart returns; seconds go through
  // PartOf as a double and keep their fraction.
  return CFStringCreateWithFormat(kCFAllocatorDefault, nullptr, CFSTR("%lld%@%lld'%f\" %@ %lld%@%lld'%f\" %@"),
                                  WholePart(lat.degrees), degreeSign, WholePart(lat.minutes), PartOf(lat.seconds),
                                  p.latitudeRef->GetString(), WholePart(lon.degrees), degreeSign,
                                  WholePart(lon.minutes), PartOf(lon.seconds), p.longitudeRef->GetString());
}

// The target must not be null, as its model is used directly. The namespace chooses where the
// fields are read from, and the answer is 0 whichever of them are present.
int MetaData::CopyGPS(QVMetaDataNameSpace nameSpace, MetaData* target) const {
  for (const CFStringRef* field : kGPSFields) fModel->CopyTo(nameSpace, *field, target->fModel);
  return 0;
}
