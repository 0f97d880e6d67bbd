// The options of one image read or write: plain values that readers and writers read and
// write back directly, and the retained values behind accessors.
#pragma once

#include <CoreFoundation/CFString.h>

#include <cstdint>

#include "CBaseCore.h"
#include "CImageFormatLensData.h"
#include "QVImageFormatOptions.h"

class CImageFormatOptions : public CBaseCore {
 public:
  CImageFormatOptions() = default;
  ~CImageFormatOptions() override;

  int32_t fJpegQuality = 100;
  int32_t fCompositeOnly = 0;
  int32_t fLoad15Bit = 0;
  int32_t fAddTransparency = 0;
  int32_t fNormalizePSDLayerMasks = 0;
  int32_t fMetaDataOnly = 0;
  int32_t fNoMetaData = 0;
  int32_t fLoad16Bit = 0;
  int32_t fPreviewTypes = 0;
  int32_t fAlwaysLoadComposite = 0;
  int32_t fSkipThumbnail = 0;
  QVMetaDataOrientation fOrientation = 0;
  QVMetaDataOrientation fCameraOrientation = 0;
  int32_t fThreadCount = 1;
  QVImageFormatImplementation fImplementation = kQVImageFormatImplementationAny;
  int32_t fConvertProxyToFullSize = 1;
  int32_t fAutoOrient = 1;
  _QVSize fRequestedPreviewSize = {0, 0};
  _QVSize fReducedDecodeBox = {0, 0};
  bool fLoadGPUData = false;
  QVRAWPARAMETERS* fRawParams = nullptr;  // borrowed
  QVImageDataSourceType fDataSourceType = 0;
  int32_t fColorProfile = kQVProfileSRGB;
  QVImageFormatCompressType fCompressType = 0;
  bool fLoadCompleteSmartPhoto = false;
  bool fComputeLensMatch = false;
  bool fComputeMatchRef = false;
  // The consumer of decoded rows (QVImageFormatOptionsSetRowSink), handed to the read's own
  // reader only (CImageFormat::SetRowSink).
  QVImageRowSinkCallback fRowSink = nullptr;
  void* fRowSinkRefCon = nullptr;
  // The producer of a save's rows (QVImageFormatOptionsSetRowSource), for writers that take one.
  QVImageRowSourceCallback fRowSource = nullptr;
  void* fRowSourceRefCon = nullptr;

  void GetCalibrationInfo(void* out) const;
  void SetCalibrationInfo(const void* info);
  QVImageRef GetRefImage() const { return fRefImage; }
  void SetRefImage(QVImageRef image);
  CFStringRef GetCameraModel() const { return fCameraModel; }
  void SetCameraModel(CFStringRef model);
  CFStringRef GetCameraMake() const { return fCameraMake; }
  void SetCameraMake(CFStringRef make);
  CImageFormatLensData* GetLensCorrectionData() const { return fLensCorrectionData; }
  void SetLensCorrectionData(CImageFormatLensData* data);

 private:
  uint8_t fCalibrationInfo[kQVCalibrationInfoSize] = {};
  QVImageRef fRefImage = nullptr;
  CFStringRef fCameraModel = nullptr;
  CFStringRef fCameraMake = nullptr;
  CImageFormatLensData* fLensCorrectionData = nullptr;
};
