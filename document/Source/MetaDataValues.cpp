// The metadata object's numeric fields: rating, user flag, exposure values, focal lengths,
// focus distance, duration, EXIF codes, dimensions, bits per sample and panorama data.
#include "MetaData.h"
#include "QVMetaData.h"

#include "MetaDataNameSpaces.h"
#include "QVLog.h"

using namespace metans;

namespace {

// A rational getter: false when the field is absent or its denominator is 0.
bool GetRationalValue(const MetaDataModel* model, QVMetaDataNameSpace nameSpace, CFStringRef field, QVRational* out) {
  // The denominator is looked at only after a successful read, since out may not be filled
  // otherwise. A stored 28/0 is written to out and still gives false, so callers have to go by the
  // result and not by the value.
  return model->GetValueRational(nameSpace, field, out) && out->denominator != 0;
}
}  // namespace

bool MetaData::GetRating(int32_t* outRating) const { return GetInt32(kGlobal, kQVMetaDataRating, outRating); }

// Takes 0 to 5 inclusive. For -1 or 6 it logs, returns the error and leaves the stored rating as
// it was.
int MetaData::SetRating(int32_t rating) {
  if (rating < 0 || rating > 5) {
    QV_LOG_EVENT(kQVResultBadParam);
    return kQVResultBadParam;
  }
  fModel->SetValueInt32(kGlobal, kQVMetaDataRating, rating);
  return 0;
}

// The flag lives in the maker's name space, which the reconcile table does not list, so it is read
// straight from there.
bool MetaData::GetFlag(QVMetaDataUserFlags* outFlags) const {
  return GetInt32(kQVMetaDataNameSpaceZarvo, kQVMetaDataZarvoFlag, outFlags);
}

void MetaData::SetFlag(QVMetaDataUserFlags flags) {
  fModel->SetValueInt32(kQVMetaDataNameSpaceZarvo, kQVMetaDataZarvoFlag, flags);
}

bool MetaData::GetISO(int32_t* outISO) const { return GetInt32(kGlobal, kQVMetaDataISOSpeedRatings, outISO); }
void MetaData::SetISO(int32_t iso) { fModel->SetValueInt32(kGlobal, kQVMetaDataISOSpeedRatings, iso); }

bool MetaData::GetAperture(QVRational* outFNumber) const {
  return GetRationalValue(fModel, kGlobal, kQVMetaDataFNumber, outFNumber);
}

// The same field as a plain number: 28/10 gives 2.8. The rational overload has already refused a
// denominator of 0, so the division is defined, and on failure the caller gets 0.
bool MetaData::GetAperture(float* outFNumber) const {
  *outFNumber = 0;
  QVRational r;
  if (!GetAperture(&r)) return false;
  *outFNumber = static_cast<float>(r.numerator) / static_cast<float>(r.denominator);
  return true;
}

// A separate field from the F-number. EXIF stores it as an APEX value, where the F-number is 2 to
// the power of half the value, so 4 means f/4; it is handed out without conversion.
bool MetaData::GetApertureValue(QVRational* outAperture) const {
  return GetRationalValue(fModel, kGlobal, kQVMetaDataApertureValue, outAperture);
}

void MetaData::SetAperture(QVRational fNumber) { fModel->SetValueRational(kGlobal, kQVMetaDataFNumber, fNumber); }

// Unlike the aperture getters, this one returns the stored rational as it is, so a caller has to
// test the denominator before dividing.
bool MetaData::GetShutterSpeed(QVRational* outExposureTime) const {
  return fModel->GetValueRational(kGlobal, kQVMetaDataExposureTime, outExposureTime);
}

void MetaData::SetShutterSpeed(QVRational exposureTime) {
  fModel->SetValueRational(kGlobal, kQVMetaDataExposureTime, exposureTime);
}

// A numerator of 0 is a real answer here, no compensation, so true with 0/1 differs from false for
// an absent field. The denominator is not tested.
bool MetaData::GetExposureBias(QVRational* outBias) const {
  return fModel->GetValueRational(kGlobal, kQVMetaDataExposureBiasValue, outBias);
}

void MetaData::SetExposureBias(QVRational bias) {
  fModel->SetValueRational(kGlobal, kQVMetaDataExposureBiasValue, bias);
}

// A focal length of 0 is treated as not given, so 0/1 is refused as well as 50/0. The reconcile
// table has no row for this field, which is why it is read from EXIF and not from Global.
bool MetaData::GetFocalLength(QVRational* outFocalLength) const {
  return fModel->GetValueRational(kEXIF, kQVMetaDataFocalLength, outFocalLength) && outFocalLength->numerator != 0 &&
         outFocalLength->denominator != 0;
}

void MetaData::SetFocalLength(QVRational focalLength) {
  fModel->SetValueRational(kEXIF, kQVMetaDataFocalLength, focalLength);
}

// A stored equivalent wins. Without one it is worked out from the scale factor and the real focal
// length: a factor of 1.5 and a focal length of 50/1 give 75.
bool MetaData::Get35mmFocalLengthEquivalent(float* outFocalLength) const {
  *outFocalLength = 0;
  if (fModel->GetValueFloat(kGlobal, kQVMetaDataFocalLengthIn35mmFilm, outFocalLength)) return true;
  float scale = 0;
  QVRational focal;
  // Both parts are needed. GetFocalLength has already refused a zero numerator or denominator, so
  // the conversion to float never divides by 0.
  if (fModel->GetValueFloat(kGlobal, kQVMetaData35mmScaleFactor, &scale) && GetFocalLength(&focal)) {
    *outFocalLength = scale * QVUtilsRationalToFloat(focal);
    return true;
  }
  return false;
}

// Stores the equivalent itself, which the getter then prefers to the one computed from the scale
// factor.
int MetaData::Set35mmFocalLengthEquivalent(float focalLength) {
  fModel->SetValueFloat(kGlobal, kQVMetaDataFocalLengthIn35mmFilm, focalLength);
  return 0;
}

bool MetaData::Get35mmScaleFactor(float* outScale) const {
  *outScale = 0;
  return fModel->GetValueFloat(kGlobal, kQVMetaData35mmScaleFactor, outScale);
}

int MetaData::Set35mmScaleFactor(float scale) {
  fModel->SetValueFloat(kGlobal, kQVMetaData35mmScaleFactor, scale);
  return 0;
}

bool MetaData::GetFocusDistance(float* outDistance) const {
  *outDistance = 0;
  return fModel->GetValueFloat(kGlobal, kQVMetaDataFocusDistance, outDistance);
}

// A distance of 0 is accepted; a negative one is logged and refused, and the stored value stays.
int MetaData::SetFocusDistance(float distance) {
  if (distance < 0) {
    QV_LOG_EVENT(kQVResultBadParam);
    return kQVResultBadParam;
  }
  fModel->SetValueFloat(kGlobal, kQVMetaDataFocusDistance, distance);
  return 0;
}

bool MetaData::GetDuration(int32_t* outSeconds) const { return GetInt32(kGlobal, kQVMetaDataDuration, outSeconds); }

// Takes 0 to 86400 seconds, so a full day is still accepted and 86401 is refused.
int MetaData::SetDuration(int32_t seconds) {
  if (seconds < 0 || seconds > 86400) {
    QV_LOG_EVENT(kQVResultBadParam);
    return kQVResultBadParam;
  }
  fModel->SetValueInt32(kGlobal, kQVMetaDataDuration, seconds);
  return 0;
}

// These four EXIF codes stay in the EXIF name space, as the reconcile table has no rows for them.
// The setters store them as 32-bit integers, which hold every uint16_t value unchanged.
bool MetaData::GetExposureProgram(uint16_t* outValue) const { return GetUInt16(kQVMetaDataExposureProgram, outValue); }
void MetaData::SetExposureProgram(uint16_t value) { fModel->SetValueInt32(kEXIF, kQVMetaDataExposureProgram, value); }
bool MetaData::GetMeteringMode(uint16_t* outValue) const { return GetUInt16(kQVMetaDataMeteringMode, outValue); }
void MetaData::SetMeteringMode(uint16_t value) { fModel->SetValueInt32(kEXIF, kQVMetaDataMeteringMode, value); }
bool MetaData::GetFlash(uint16_t* outValue) const { return GetUInt16(kQVMetaDataFlash, outValue); }
void MetaData::SetFlash(uint16_t value) { fModel->SetValueInt32(kEXIF, kQVMetaDataFlash, value); }
bool MetaData::GetWhiteBalance(uint16_t* outValue) const { return GetUInt16(kQVMetaDataWhiteBalance, outValue); }
void MetaData::SetWhiteBalance(uint16_t value) { fModel->SetValueInt32(kEXIF, kQVMetaDataWhiteBalance, value); }

// Width and height are taken from one source and never mixed: Global first, then the EXIF pixel
// dimensions if Global has neither.
bool MetaData::GetDimensions(_QVSize* outSize) const {
  *outSize = {0, 0};
  bool hasWidth = fModel->GetValueInt32(kGlobal, kQVMetaDataImageWidth, &outSize->width);
  bool hasHeight = fModel->GetValueInt32(kGlobal, kQVMetaDataImageLength, &outSize->height);
  // One side in Global is enough to settle the source. A Global width of 6000 without a length
  // gives false, even if EXIF holds a full pair, and outSize then keeps the lone width.
  if (hasWidth || hasHeight) return hasWidth && hasHeight;
  hasWidth = fModel->GetValueInt32(kEXIF, kQVMetaDataPixelXDimension, &outSize->width);
  hasHeight = fModel->GetValueInt32(kEXIF, kQVMetaDataPixelYDimension, &outSize->height);
  return hasWidth && hasHeight;
}

int MetaData::SetDimensions(_QVSize size) {
  fModel->SetValueInt32(kGlobal, kQVMetaDataImageWidth, size.width);
  fModel->SetValueInt32(kGlobal, kQVMetaDataImageLength, size.height);
  // The EXIF pair is dropped so that the old size does not stay beside the new one.
  fModel->RemoveEntry(kEXIF, kQVMetaDataPixelXDimension);
  fModel->RemoveEntry(kEXIF, kQVMetaDataPixelYDimension);
  return 0;
}

void MetaData::SetBitsPerSample(int32_t bitsPerSample) {
  fModel->SetValueInt32(kGlobal, kQVMetaDataBitsPerSample, bitsPerSample);
  // TIFF and EXIF are brought in line only where they already hold the field; no entry is added
  // there.
  for (QVMetaDataNameSpace nameSpace : {QVMetaDataNameSpace{kQVMetaDataNameSpaceTIFF}, kEXIF})
    if (fModel->EntryExist(nameSpace, kQVMetaDataBitsPerSample))
      fModel->SetValueInt32(nameSpace, kQVMetaDataBitsPerSample, bitsPerSample);
}

namespace {
// The six panorama integers and their fields, in record order.
struct PanoramaField {
  // A pointer to member lets one loop reach the six integers, for reading through outData and for
  // storing from data.
  int32_t QVMetaDataPanoramaData::*member;
  const CFStringRef* field;
};
// Reading, storing and removing all walk this table, so a row added here takes part in all three.
const PanoramaField kPanoramaFields[] = {
    {&QVMetaDataPanoramaData::fullWidth, &kQVMetaDataPanoramaFullWidth},
    {&QVMetaDataPanoramaData::fullHeight, &kQVMetaDataPanoramaFullHeight},
    {&QVMetaDataPanoramaData::cropWidth, &kQVMetaDataPanoramaCropWidth},
    {&QVMetaDataPanoramaData::cropHeight, &kQVMetaDataPanoramaCropHeight},
    {&QVMetaDataPanoramaData::cropLeft, &kQVMetaDataPanoramaCropLeft},
    {&QVMetaDataPanoramaData::cropTop, &kQVMetaDataPanoramaCropTop},
};
}  // namespace

bool MetaData::GetPanoramaData(QVMetaDataPanoramaData* outData) const {
  *outData = {};
  // Without one of the two known type texts the data counts as no panorama: the result is false
  // and outData stays zeroed. The comparison is exact, so a difference in case is enough to miss.
  CFStringRef type = fModel->GetValueString(kGPano, kQVMetaDataPanoramaType);
  QVMetaDataPanoramaType projection = kQVMetaDataPanoramaTypeNone;
  if (type && CFStringCompare(type, kQVMetaDataPanoramaType_Equirectangular, 0) == kCFCompareEqualTo)
    projection = kQVMetaDataPanoramaTypeEquirectangular;
  else if (type && CFStringCompare(type, kQVMetaDataPanoramaType_Cylindrical, 0) == kCFCompareEqualTo)
    projection = kQVMetaDataPanoramaTypeCylindrical;
  else
    return false;
  outData->projectionType = projection;
  // The read stands before "&& all" in the loop, so it runs even after an earlier field was
  // missing. With only cropLeft absent the result is false, but the other five values are filled
  // in.
  bool all = true;
  for (const PanoramaField& p : kPanoramaFields)
    all = fModel->GetValueInt32(kGPano, *p.field, &(outData->*p.member)) && all;
  return all;
}

int MetaData::SetPanoramaData(const QVMetaDataPanoramaData& data) {
  switch (data.projectionType) {
    // Removes the type and the six integers together, so no crop values stay behind without a
    // projection and GetPanoramaData returns false afterwards.
    case kQVMetaDataPanoramaTypeNone:
      fModel->RemoveEntry(kGPano, kQVMetaDataPanoramaType);
      for (const PanoramaField& p : kPanoramaFields) fModel->RemoveEntry(kGPano, *p.field);
      return 0;
    case kQVMetaDataPanoramaTypeEquirectangular:
    case kQVMetaDataPanoramaTypeCylindrical:
      fModel->SetValueString(kGPano, kQVMetaDataPanoramaType,
                             data.projectionType == kQVMetaDataPanoramaTypeEquirectangular
                                 ? kQVMetaDataPanoramaType_Equirectangular
                                 : kQVMetaDataPanoramaType_Cylindrical);
      for (const PanoramaField& p : kPanoramaFields) fModel->SetValueInt32(kGPano, *p.field, data.*p.member);
      return 0;
    // An unknown projection is refused before anything is stored, so the existing panorama data
    // stays whole.
    default:
      QV_LOG_EVENT(kQVResultBadParam);
      return kQVResultBadParam;
  }
}
