// The metadata object's numeric fields: rating, user flag, exposure values, focal lengths,
// focus distance, duration, EXIF codes, dimensions, bits per sample and panorama data.
#include "MetaData.h"

#include "QVLog.h"

namespace {
constexpr QVMetaDataNameSpace kGlobal = kQVMetaDataNameSpaceGlobal;
constexpr QVMetaDataNameSpace kEXIF = kQVMetaDataNameSpaceEXIF;
constexpr QVMetaDataNameSpace kGPano = kQVMetaDataNameSpaceGPano;

// A rational getter: false when the field is absent or its denominator is 0.
bool GetRationalValue(const MetaDataModel* model, QVMetaDataNameSpace nameSpace, CFStringRef field, QVRational* out) {
  return model->GetValueRational(nameSpace, field, out) && out->denominator != 0;
}
}  // namespace

bool MetaData::GetRating(int32_t* outRating) const { return GetInt32(kGlobal, CFSTR("Rating"), outRating); }

int MetaData::SetRating(int32_t rating) {
  if (rating < 0 || rating > 5) {
    QV_LOG_EVENT(kQVResultBadParam);
    return kQVResultBadParam;
  }
  fModel->SetValueInt32(kGlobal, CFSTR("Rating"), rating);
  return 0;
}

bool MetaData::GetFlag(QVMetaDataUserFlags* outFlags) const {
  return GetInt32(kQVMetaDataNameSpaceZarvo, CFSTR("UserSelectedFlag"), outFlags);
}

void MetaData::SetFlag(QVMetaDataUserFlags flags) {
  fModel->SetValueInt32(kQVMetaDataNameSpaceZarvo, CFSTR("UserSelectedFlag"), flags);
}

bool MetaData::GetISO(int32_t* outISO) const { return GetInt32(kGlobal, CFSTR("ISOSpeedRatings"), outISO); }
void MetaData::SetISO(int32_t iso) { fModel->SetValueInt32(kGlobal, CFSTR("ISOSpeedRatings"), iso); }

bool MetaData::GetAperture(QVRational* outFNumber) const {
  return GetRationalValue(fModel, kGlobal, CFSTR("FNumber"), outFNumber);
}

bool MetaData::GetAperture(float* outFNumber) const {
  *outFNumber = 0;
  QVRational r;
  if (!GetAperture(&r)) return false;
  *outFNumber = static_cast<float>(r.numerator) / static_cast<float>(r.denominator);
  return true;
}

bool MetaData::GetApertureValue(QVRational* outAperture) const {
  return GetRationalValue(fModel, kGlobal, CFSTR("ApertureValue"), outAperture);
}

void MetaData::SetAperture(QVRational fNumber) { fModel->SetValueRational(kGlobal, CFSTR("FNumber"), fNumber); }

bool MetaData::GetShutterSpeed(QVRational* outExposureTime) const {
  return fModel->GetValueRational(kGlobal, CFSTR("ExposureTime"), outExposureTime);
}

void MetaData::SetShutterSpeed(QVRational exposureTime) {
  fModel->SetValueRational(kGlobal, CFSTR("ExposureTime"), exposureTime);
}

bool MetaData::GetExposureBias(QVRational* outBias) const {
  return fModel->GetValueRational(kGlobal, CFSTR("ExposureBiasValue"), outBias);
}

void MetaData::SetExposureBias(QVRational bias) { fModel->SetValueRational(kGlobal, CFSTR("ExposureBiasValue"), bias); }

bool MetaData::GetFocalLength(QVRational* outFocalLength) const {
  return fModel->GetValueRational(kEXIF, CFSTR("FocalLength"), outFocalLength) && outFocalLength->numerator != 0 &&
         outFocalLength->denominator != 0;
}

void MetaData::SetFocalLength(QVRational focalLength) {
  fModel->SetValueRational(kEXIF, CFSTR("FocalLength"), focalLength);
}

bool MetaData::Get35mmFocalLengthEquivalent(float* outFocalLength) const {
  *outFocalLength = 0;
  if (fModel->GetValueFloat(kGlobal, CFSTR("FocalLengthIn35mmFilm"), outFocalLength)) return true;
  float scale = 0;
  QVRational focal;
  if (fModel->GetValueFloat(kGlobal, CFSTR("ScaleFactor35efl"), &scale) && GetFocalLength(&focal)) {
    *outFocalLength = scale * QVUtilsRationalToFloat(focal);
    return true;
  }
  return false;
}

int MetaData::Set35mmFocalLengthEquivalent(float focalLength) {
  fModel->SetValueFloat(kGlobal, CFSTR("FocalLengthIn35mmFilm"), focalLength);
  return 0;
}

bool MetaData::Get35mmScaleFactor(float* outScale) const {
  *outScale = 0;
  return fModel->GetValueFloat(kGlobal, CFSTR("ScaleFactor35efl"), outScale);
}

int MetaData::Set35mmScaleFactor(float scale) {
  fModel->SetValueFloat(kGlobal, CFSTR("ScaleFactor35efl"), scale);
  return 0;
}

bool MetaData::GetFocusDistance(float* outDistance) const {
  *outDistance = 0;
  return fModel->GetValueFloat(kGlobal, CFSTR("FocusDistance"), outDistance);
}

int MetaData::SetFocusDistance(float distance) {
  if (distance < 0) {
    QV_LOG_EVENT(kQVResultBadParam);
    return kQVResultBadParam;
  }
  fModel->SetValueFloat(kGlobal, CFSTR("FocusDistance"), distance);
  return 0;
}

bool MetaData::GetDuration(int32_t* outSeconds) const { return GetInt32(kGlobal, CFSTR("Duration"), outSeconds); }

int MetaData::SetDuration(int32_t seconds) {
  if (seconds < 0 || seconds > 86400) {
    QV_LOG_EVENT(kQVResultBadParam);
    return kQVResultBadParam;
  }
  fModel->SetValueInt32(kGlobal, CFSTR("Duration"), seconds);
  return 0;
}

bool MetaData::GetExposureProgram(uint16_t* outValue) const { return GetUInt16(CFSTR("ExposureProgram"), outValue); }
void MetaData::SetExposureProgram(uint16_t value) { fModel->SetValueInt32(kEXIF, CFSTR("ExposureProgram"), value); }
bool MetaData::GetMeteringMode(uint16_t* outValue) const { return GetUInt16(CFSTR("MeteringMode"), outValue); }
void MetaData::SetMeteringMode(uint16_t value) { fModel->SetValueInt32(kEXIF, CFSTR("MeteringMode"), value); }
bool MetaData::GetFlash(uint16_t* outValue) const { return GetUInt16(CFSTR("Flash"), outValue); }
void MetaData::SetFlash(uint16_t value) { fModel->SetValueInt32(kEXIF, CFSTR("Flash"), value); }
bool MetaData::GetWhiteBalance(uint16_t* outValue) const { return GetUInt16(CFSTR("WhiteBalance"), outValue); }
void MetaData::SetWhiteBalance(uint16_t value) { fModel->SetValueInt32(kEXIF, CFSTR("WhiteBalance"), value); }

bool MetaData::GetDimensions(_QVSize* outSize) const {
  *outSize = {0, 0};
  bool hasWidth = fModel->GetValueInt32(kGlobal, CFSTR("ImageWidth"), &outSize->width);
  bool hasHeight = fModel->GetValueInt32(kGlobal, CFSTR("ImageLength"), &outSize->height);
  if (hasWidth || hasHeight) return hasWidth && hasHeight;
  hasWidth = fModel->GetValueInt32(kEXIF, CFSTR("PixelXDimension"), &outSize->width);
  hasHeight = fModel->GetValueInt32(kEXIF, CFSTR("PixelYDimension"), &outSize->height);
  return hasWidth && hasHeight;
}

int MetaData::SetDimensions(_QVSize size) {
  fModel->SetValueInt32(kGlobal, CFSTR("ImageWidth"), size.width);
  fModel->SetValueInt32(kGlobal, CFSTR("ImageLength"), size.height);
  fModel->RemoveEntry(kEXIF, CFSTR("PixelXDimension"));
  fModel->RemoveEntry(kEXIF, CFSTR("PixelYDimension"));
  return 0;
}

void MetaData::SetBitsPerSample(int32_t bitsPerSample) {
  fModel->SetValueInt32(kGlobal, CFSTR("BitsPerSample"), bitsPerSample);
  for (QVMetaDataNameSpace nameSpace : {QVMetaDataNameSpace{kQVMetaDataNameSpaceTIFF}, kEXIF})
    if (fModel->EntryExist(nameSpace, CFSTR("BitsPerSample")))
      fModel->SetValueInt32(nameSpace, CFSTR("BitsPerSample"), bitsPerSample);
}

namespace {
// The six panorama integers in record order.
constexpr int32_t QVMetaDataPanoramaData::*kPanoramaMembers[] = {
    &QVMetaDataPanoramaData::fullWidth, &QVMetaDataPanoramaData::fullHeight, &QVMetaDataPanoramaData::cropWidth,
    &QVMetaDataPanoramaData::cropHeight, &QVMetaDataPanoramaData::cropLeft, &QVMetaDataPanoramaData::cropTop};

CFStringRef PanoramaField(size_t i) {
  switch (i) {
    case 0: return CFSTR("PanoramaFullPanoWidthPixels");
    case 1: return CFSTR("PanoramaFullPanoHeightPixels");
    case 2: return CFSTR("PanoramaCroppedAreaImageWidthPixels");
    case 3: return CFSTR("PanoramaCroppedAreaImageHeightPixels");
    case 4: return CFSTR("PanoramaCroppedAreaLeftPixels");
    default: return CFSTR("PanoramaCroppedAreaTopPixels");
  }
}
}  // namespace

bool MetaData::GetPanoramaData(QVMetaDataPanoramaData* outData) const {
  *outData = {};
  CFStringRef type = fModel->GetValueString(kGPano, CFSTR("PanoramaProjectionType"));
  QVMetaDataPanoramaType projection = kQVMetaDataPanoramaTypeNone;
  if (type && CFStringCompare(type, CFSTR("equirectangular"), 0) == kCFCompareEqualTo)
    projection = kQVMetaDataPanoramaTypeEquirectangular;
  else if (type && CFStringCompare(type, CFSTR("cylindrical"), 0) == kCFCompareEqualTo)
    projection = kQVMetaDataPanoramaTypeCylindrical;
  else
    return false;
  outData->projectionType = projection;
  bool all = true;
  for (size_t i = 0; i < 6; ++i) all = fModel->GetValueInt32(kGPano, PanoramaField(i), &(outData->*kPanoramaMembers[i])) && all;
  return all;
}

int MetaData::SetPanoramaData(const QVMetaDataPanoramaData& data) {
  switch (data.projectionType) {
    case kQVMetaDataPanoramaTypeNone:
      fModel->RemoveEntry(kGPano, CFSTR("PanoramaProjectionType"));
      for (size_t i = 0; i < 6; ++i) fModel->RemoveEntry(kGPano, PanoramaField(i));
      return 0;
    case kQVMetaDataPanoramaTypeEquirectangular:
    case kQVMetaDataPanoramaTypeCylindrical:
      fModel->SetValueString(kGPano, CFSTR("PanoramaProjectionType"),
                             data.projectionType == kQVMetaDataPanoramaTypeEquirectangular ? CFSTR("equirectangular")
                                                                                           : CFSTR("cylindrical"));
      for (size_t i = 0; i < 6; ++i) fModel->SetValueInt32(kGPano, PanoramaField(i), data.*kPanoramaMembers[i]);
      return 0;
    default:
      QV_LOG_EVENT(kQVResultBadParam);
      return kQVResultBadParam;
  }
}
