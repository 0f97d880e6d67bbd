// Writing a one-layer document as a DNG: thumbnail and preview JPEGs, the camera colour record
// (from the layer's linear description, or the output space's matrix and tone curve for a
// rendered layer), the metadata record and the private calibration block.
#include <CoreFoundation/CFArray.h>
#include <CoreFoundation/CFString.h>

#include <cmath>
#include <cstring>

#include "CImageDoc.h"
#include "CImageFormatDNG.h"
#include "CImageLayer.h"
#include "MetaData.h"
#include "QVColorProfile.h"
#include "QVImageFormat.h"
#include "QVImageFormatCalls.h"
#include "QVLog.h"
#include "QVMetaData.h"
#include "QVRawImageInfo.h"

namespace {
constexpr int32_t kDNGJpegType = 2;

int DNGWriteResult(int result) {
  if (result != 0 && result != kQVResultCancelled) QV_LOG_EVENT(result);
  return result;
}

bool IsIdentityMatrix(const float* m) {
  for (int i = 0; i < 9; ++i)
    if (std::fabs(m[i] - ((i % 4 == 0) ? 1.0f : 0.0f)) > 0.0001f) return false;
  return true;
}

// Options for the JPEG blocks: the caller's, or defaults when the save has none.
struct DNGJpegOptions {
  QVImageFormatOptionsRef ref = nullptr;
  bool owned = false;
  explicit DNGJpegOptions(CImageFormatOptions* options) {
    if (options) {
      ref = OptionsRef(options);
    } else {
      ref = QVImageFormatOptionsCreate();
      owned = true;
    }
  }
  ~DNGJpegOptions() {
    if (owned && ref) QVImageFormatOptionsRelease(ref);
  }
};
}  // namespace

int CImageFormatDNG::PopulateMetadata(MetaData* metaData, uint32_t colorSpace, _QVLumoraCameraData* camera,
                                      _QVDNGMetaData* m) {
  if (!metaData) return DNGWriteResult(kQVResultInvalidRequest);
  auto* meta = reinterpret_cast<QVMetaDataRef>(metaData);
  QVMetaDataOrientation orientation = 0;
  m->orientation = QVMetaDataGetOrientation(meta, &orientation) && orientation ? orientation : 1;
  m->cameraMake = QVMetaDataGetMakeCopy(meta);
  if (!m->cameraMake && camera->cameraMake) m->cameraMake = static_cast<CFStringRef>(CFRetain(camera->cameraMake));
  m->cameraModel = QVMetaDataGetModelCopy(meta);
  if (!m->cameraModel && camera->cameraModel) m->cameraModel = static_cast<CFStringRef>(CFRetain(camera->cameraModel));
  if (CFArrayRef artists = QVMetaDataGetArtistsCopy(meta)) {
    if (CFArrayGetCount(artists) > 0) m->artist = CFStringCreateByCombiningStrings(nullptr, artists, CFSTR(";"));
    CFRelease(artists);
  }
  m->copyright = QVMetaDataGetCopyrightCopy(meta);
  m->userComment = QVMetaDataGetUserCommentsCopy(meta);
  int32_t metaSpace = 0;
  QVMetaDataGetColorSpace(meta, &metaSpace);
  m->colorSpace = metaSpace == kQVProfileAdobeRGB ? kQVDNGColorSpaceUncalibrated : kQVDNGColorSpaceSRGB;
  QVMetaDataGetApertureRational(meta, &m->fNumber);
  QVMetaDataGetShutterSpeed(meta, &m->shutterSpeed);
  m->rational60 = m->shutterSpeed;
  QVMetaDataGetApertureValueRational(meta, &m->apertureValue);
  QVMetaDataGetExposureBias(meta, &m->exposureBias);
  QVMetaDataGetFocalLength(meta, &m->focalLength);
  int32_t iso = 0;
  if (QVMetaDataGetISO(meta, &iso) && iso > 0)
    m->iso = static_cast<uint32_t>(iso);
  else if (camera->iso != 0 && camera->iso != 0xFFFF)
    m->iso = camera->iso;
  int32_t unit = 0;
  if (!QVMetaDataGetFocalPlaneResolutionRational(meta, &m->focalPlaneXResolution, &m->focalPlaneYResolution, &unit))
    unit = 0;
  m->focalPlaneResolutionUnit = unit ? static_cast<uint32_t>(unit) : 1;
  m->lensMake = QVMetaDataGetLensMakeCopy(meta);
  m->lensModel = QVMetaDataGetLensModelCopy(meta);
  uint16_t value = 0;
  if (QVMetaDataGetExposureProgram(meta, &value)) m->exposureProgram = value;
  if (QVMetaDataGetMeteringMode(meta, &value)) m->meteringMode = value;
  if (QVMetaDataGetFlash(meta, &value)) m->flash = value;
  if (QVMetaDataGetWhiteBalance(meta, &value)) m->whiteBalance = value;
  CFDataRef xmp = nullptr;
  const int xmpErr = QVMetaDataGetXMP(meta, &xmp, 0);
  if (xmpErr && xmpErr != kQVResultCancelled) QV_LOG_EVENT(xmpErr);
  m->xmp = xmp;
  m->bytesPerSample = 0xFFFF;
  m->value188 = 0xFFFF;

  // Colour data from the camera record.
  m->calibrationIlluminant1 = camera->calibrationIlluminant1;
  m->calibrationIlluminant2 = camera->calibrationIlluminant2;
  std::memcpy(m->matrices, camera->matrices, sizeof m->matrices);
  m->blackLevelRepeatRows = static_cast<uint32_t>(camera->blackLevelRepeatRows);
  m->blackLevelRepeatCols = static_cast<uint32_t>(camera->blackLevelRepeatCols);
  std::memcpy(m->blackLevels, camera->blackLevels, sizeof m->blackLevels);
  m->whiteLevel = camera->whiteLevel;
  m->value576 = camera->value420;
  std::memcpy(m->neutral, camera->neutral, sizeof m->neutral);
  m->neutralCount = camera->neutralCount;
  std::memcpy(m->rect, camera->rect, sizeof m->rect);
  std::memcpy(m->value612, camera->reserved12, sizeof m->value612);
  std::memcpy(m->value620, &camera->outputWidth, sizeof m->value620);
  m->value628 = camera->value460;
  std::memcpy(m->pairs, camera->pairs, sizeof m->pairs);
  m->pairCount = camera->pairCount;

  _QVGPSCoordinate coordinate{};
  if (QVMetaDataGetGPSLatitude(meta, &coordinate)) m->gpsLatitude = coordinate;
  if (QVMetaDataGetGPSLongitude(meta, &coordinate)) m->gpsLongitude = coordinate;
  m->gpsLatitudeRef = QVMetaDataGetGPSLatitudeRefCopy(meta);
  m->gpsLongitudeRef = QVMetaDataSetGPSLongitudeRefCopy(meta);
  QVMetaDataGetGPSAltitude(meta, &m->gpsAltitude);
  QVMetaDataGetGPSAltitudeRef(meta, &m->gpsAltitudeRef);
  QVMetaDataGetGPSTimeStamp(meta, &m->gpsTimeStamp);
  QVMetaDataGetGPSDateStamp(meta, &m->gpsDateStamp);
  float focal35 = 0;
  if (QVMetaDataGet35mmFocalLengthEquivalent(meta, &focal35) && focal35 > 0) m->focalLength35mm = focal35;

  // A rendered image, or camera data without a real matrix, is described by its output space.
  if (camera->neutralCount != 3 || IsIdentityMatrix(camera->matrices[0])) {
    const uint32_t code = colorSpace ? colorSpace : static_cast<uint32_t>(metaSpace);
    const float* matrix = QVDNGOutputSpaceMatrix(code);
    if (!matrix) return DNGWriteResult(kQVResultUnsupported);
    m->calibrationIlluminant1 = 0;
    std::memcpy(m->matrices[0], matrix, sizeof m->matrices[0]);
  }
  return DNGWriteResult(PopulatePrivateData(camera, &m->privateData));
}

int CImageFormatDNG::CreateLinearImageInfo(const float colorMatrix[9], const float neutral[3], uint32_t illuminant,
                                           uint32_t whiteLevel, QVLinearImageInfoRef* outInfo) {
  if (outInfo) *outInfo = nullptr;
  if (!colorMatrix || !neutral || !outInfo) return DNGWriteResult(kQVResultBadParam);
  if (int err = InitLibrary()) return err;
  const LumoraDNGFunctions* engine = Engine();
  if (!engine) return DNGWriteResult(kQVResultInvalidRequest);
  _QVLumoraCameraData camera;
  LumoraCameraDataSetDefaults(&camera);
  std::memcpy(camera.matrices[0], colorMatrix, sizeof camera.matrices[0]);
  std::memcpy(camera.neutral, neutral, sizeof camera.neutral);
  camera.neutralCount = 3;
  camera.calibrationIlluminant1 = illuminant;
  camera.whiteLevel = whiteLevel;
  QVLinearImageInfoRef info = QVLinearImageInfoCreate();
  int err = info ? LumoraCall([&] { return engine->populateLinearImageInfo(&camera, nullptr, info); })
                 : kQVResultNotCreated;
  engine->releaseCameraData(&camera);
  if (err) {
    if (info) QVLinearImageInfoRelease(info);
    return DNGWriteResult(err);
  }
  *outInfo = info;
  return 0;
}

int CImageFormatDNG::SaveDoc(CImageDoc* doc) {
  const DNGLibraryFunctions* dng = Functions();
  const LumoraDNGFunctions* engine = Engine();
  if (!dng || !engine) return DNGWriteResult(kQVResultInvalidRequest);
  _QVLumoraCameraData camera;
  LumoraCameraDataSetDefaults(&camera);
  _QVDNGMetaData m;
  std::memset(&m, 0, sizeof m);
  uint8_t linearization[36] = {};
  struct Released {
    const DNGLibraryFunctions* dng;
    const LumoraDNGFunctions* engine;
    _QVLumoraCameraData* camera;
    _QVDNGMetaData* record;
    ~Released() {
      engine->releaseCameraData(camera);
      dng->metadataRelease(record);
    }
  } released{dng, engine, &camera, &m};
  if (fOptions) fOptions->fImplementation = kQVImageFormatImplementationDNG;
  fWroteMetaData = false;

  if (!fDNG || !doc) return DNGWriteResult(kQVResultInvalidRequest);
  if (doc->GetLayerCount() != 1) return DNGWriteResult(kQVResultUnsupported);
  CImageLayer* layer = doc->GetLayerAtIndex(0);
  if (!layer) return DNGWriteResult(kQVResultMissingEntry);
  QVImageRef image = layer->GetImage();
  if (!image) return DNGWriteResult(kQVResultInvalidRequest);

  DNGJpegOptions jpeg(fOptions);
  if (QVImageRef thumbnail = doc->GetThumbnail()) {
    m.thumbnailWidth = static_cast<uint32_t>(QVImageGetWidth(thumbnail));
    m.thumbnailHeight = static_cast<uint32_t>(QVImageGetHeight(thumbnail));
    if (int err = QVImageFormatSaveImageToData4(thumbnail, nullptr, kDNGJpegType, jpeg.ref, &m.thumbnailJPEG))
      return DNGWriteResult(err);
  }
  QVImageRef preview = doc->GetCompositeImage();
  if (!preview) preview = doc->GetFullSizePreview();
  if (!preview) preview = doc->GetIntermediatePreview();
  if (preview) {
    m.previewWidth = static_cast<uint32_t>(QVImageGetWidth(preview));
    m.previewHeight = static_cast<uint32_t>(QVImageGetHeight(preview));
    auto* meta = reinterpret_cast<QVMetaDataRef>(doc->GetMetaData());
    if (int err = QVImageFormatSaveImageToData4(preview, meta, kDNGJpegType, jpeg.ref, &m.previewJPEG))
      return DNGWriteResult(err);
  }

  // Colour data.
  uint32_t code = 0;
  const int32_t depth = QVImageGetDepth(image);
  QVLinearImageInfoRef info = layer->GetLinearImageInfo();
  if (info) {
    if (int err = engine->populateCameraData(info, &camera)) return DNGWriteResult(err);
    code = kQVProfileProPhoto22;
    if (camera.neutralCount != 3) {
      if (int err = engine->createLinearizationTable(1, code, depth, linearization)) return DNGWriteResult(err);
      camera.whiteLevel = 0xFFFF;
    }
  } else {
    code = QVColorProfileGetStandard(doc->GetColorProfile());
    if (code == kQVColorProfileStandardNone || code == kQVColorProfileStandardOther) {
      int32_t metaSpace = 0;
      if (doc->GetMetaData()) QVMetaDataGetColorSpace(reinterpret_cast<QVMetaDataRef>(doc->GetMetaData()), &metaSpace);
      code = static_cast<uint32_t>(metaSpace);
    }
    if (int err = engine->createLinearizationTable(0, code, depth, linearization)) return DNGWriteResult(err);
    camera.whiteLevel = 0xFFFF;
  }
  camera.blackLevelRepeatRows = camera.blackLevelRepeatCols = 1;
  camera.blackLevels[0][0] = 0;
  m.linearization = linearization[0] ? linearization : nullptr;

  if (int err = PopulateMetadata(doc->GetMetaData(), code, &camera, &m)) return err;
  if (int err = dng->setImage(fDNG, image, info)) return DNGWriteResult(err);
  int err = LumoraCall([&] { return dng->save2(fDNG, &m, fProgress); });
  if (err) return DNGWriteResult(err);
  fWroteMetaData = true;
  return 0;
}
