// The DNG reader and writer over the DNG library: one-layer documents in and out, the camera
// colour record shared with the raw engine, the private calibration block and the in-place XMP merge.
#pragma once

#include <CoreFoundation/CFData.h>
#include <CoreFoundation/CFURL.h>

#include "CImageFormat.h"
#include "LumoraBinding.h"
#include "QVDNG.h"
#include "QVLumora.h"

class CImageDoc;
class MetaData;

// The functions of the DNG library, in the order they are looked up.
struct DNGLibraryFunctions {
  decltype(&QVDNGInit) init = nullptr;
  decltype(&QVDNGMergeSidecar) mergeSidecar = nullptr;
  decltype(&QVDNGOpen) open = nullptr;
  decltype(&QVDNGRead2) read2 = nullptr;
  decltype(&QVDNGSave2) save2 = nullptr;
  decltype(&QVDNGRetain) retain = nullptr;
  decltype(&QVDNGRelease) release = nullptr;
  decltype(&QVDNGGetDimensions) getDimensions = nullptr;
  decltype(&QVDNGGetPlanes) getPlanes = nullptr;
  decltype(&QVDNGGetMetadata) getMetadata = nullptr;
  decltype(&QVDNGMetadataRelease) metadataRelease = nullptr;
  decltype(&QVDNGMakeThumbnail) makeThumbnail = nullptr;
  decltype(&QVDNGCreateComposite) createComposite = nullptr;
  decltype(&QVDNGCreateLinearRGB) createLinearRGB = nullptr;
  decltype(&QVDNGSetImage) setImage = nullptr;  // hands the layer's pixels to a save
};

class CImageFormatDNG : public CImageFormat {
 public:
  CImageFormatDNG();
  ~CImageFormatDNG() override;

  int Open(CFURLRef url, CFStringRef mode) override;
  int Open(QVStreamRef stream) override;
  int Close() override;
  int CreateDoc(CImageDoc** outDoc) override;
  int SaveDoc(CImageDoc* doc) override;

  // Binds the DNG library and the raw engine's colour functions, then starts the library; a
  // failed binding is tried again by the next call. 0 or the failure.
  static int InitLibrary();
  // Puts an XMP packet into a DNG file in place.
  static int MergeSidecar(CFURLRef url, CFDataRef xmp);

  // The private calibration block: the signature, then a big-endian TIFF structure of nine
  // entries. Load leaves the record as it was for short data or another signature.
  static int LoadPrivateData(_QVLumoraCameraData* record, CFDataRef data);
  static int PopulatePrivateData(const _QVLumoraCameraData* record, CFDataRef* outData);
  // 43.266617 mm over the sensor diagonal from the focal-plane resolutions (pixels per unit)
  // and the image size; 0 when they do not give one.
  static float CropFactor(QVRational xResolution, QVRational yResolution, uint32_t unit, int32_t width, int32_t height);
  // The engine's linear description of camera-linear samples that a save writes back as these
  // colour tags: colour matrix 1 (XYZ to the samples, row by row) under the illuminant (an EXIF
  // light-source code), the as-shot neutral and the white level. One reference in outInfo.
  static int CreateLinearImageInfo(const float colorMatrix[9], const float neutral[3], uint32_t illuminant,
                                   uint32_t whiteLevel, QVLinearImageInfoRef* outInfo);

 private:
  int LoadMetadata(CImageDoc* doc, _QVLumoraCameraData* camera, _QVLumoraLensData* lens);
  static int PopulateMetadata(MetaData* metaData, uint32_t colorSpace, _QVLumoraCameraData* camera,
                              _QVDNGMetaData* record);
  static const DNGLibraryFunctions* Functions();
  static const LumoraDNGFunctions* Engine();

  QVDNGRef fDNG = nullptr;
};
