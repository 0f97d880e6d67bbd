// Read and write options: the retained values.
#include "CImageFormatOptions.h"

#include <cstring>

namespace {
// Holds the retained option values. Each setter retains the new value before releasing the old
// one, so setting the value already held cannot free it midway. Null empties a slot, which is how
// the destructor drops its references.
void ReplaceString(CFStringRef* slot, CFStringRef value) {
  if (value) CFRetain(value);
  if (*slot) CFRelease(*slot);
  *slot = value;
}
}  // namespace

CImageFormatOptions::~CImageFormatOptions() {
  SetRefImage(nullptr);
  SetCameraModel(nullptr);
  SetCameraMake(nullptr);
  SetLensCorrectionData(nullptr);
}

void CImageFormatOptions::GetCalibrationInfo(void* out) const {
  // Copies the whole block, so the caller's buffer must hold kQVCalibrationInfoSize bytes; null is
  // not checked for here or in the setter.
  std::memcpy(out, fCalibrationInfo, sizeof fCalibrationInfo);
}

void CImageFormatOptions::SetCalibrationInfo(const void* info) {
  std::memcpy(fCalibrationInfo, info, sizeof fCalibrationInfo);
}

void CImageFormatOptions::SetRefImage(QVImageRef image) {
  if (image) QVImageRetain(image);
  if (fRefImage) QVImageRelease(fRefImage);
  fRefImage = image;
}

void CImageFormatOptions::SetCameraModel(CFStringRef model) { ReplaceString(&fCameraModel, model); }

void CImageFormatOptions::SetCameraMake(CFStringRef make) { ReplaceString(&fCameraMake, make); }

void CImageFormatOptions::SetLensCorrectionData(CImageFormatLensData* data) {
  if (data) data->AddRef();
  if (fLensCorrectionData) fLensCorrectionData->Release();
  fLensCorrectionData = data;
}
