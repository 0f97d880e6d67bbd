// The raw engine reader of one file: the document in ProPhoto 2.2 with its XMP, then either
// the engine's data kept for the graphics processor or a 16-bit RGB render, turned upright.
#include <CoreFoundation/CFString.h>

#include "CImageDoc.h"
#include "CImageDocRawData.h"
#include "CImageFormatLumora.h"
#include "CImageLayer.h"
#include "ImageFormatFactory.h"
#include "LumoraLensOverride.h"
#include "MetaData.h"
#include "QVColorProfile.h"
#include "QVDocumentTypes.h"
#include "QVFileMgr.h"
#include "QVImageFormat.h"
#include "QVLog.h"
#include "QVMetaData.h"
#include "RawContainerCheck.h"

namespace {
// Reads one raw file into a document. Open keeps the path and sets the engine up; CreateDoc then
// checks the container, gathers the options into LumoraReadSettings, and fills in metadata and
// colour profile. From there it ends in one of three ways: metadata only, engine data attached for
// the graphics processor, or a rendered RGB layer. The document is handed out only at the end of
// each way, so an error leaves the caller with null.
constexpr int kReaderFunctionMissing = 1058;
constexpr int32_t kColorSpaceOnePlaneRaw = 9;
constexpr int32_t kImageFormatRaw = 5;

// Logged unless it is success, a cancel or the engine declining the camera.
int ReaderResult(int result) {
  if (result != 0 && result != kQVResultCancelled && result != kQVDocErrRawEngineDeclines) QV_LOG_EVENT(result);
  return result;
}

// Owns one string reference and releases it on every return path. It must not be copied, since
// both copies would release the same string.
struct HeldText {
  CFStringRef text = nullptr;
  ~HeldText() {
    if (text) CFRelease(text);
  }
};

// Goes by the extension alone, in any letter case; a file without an extension is not a DNG.
bool IsDNG(CFURLRef url) {
  HeldText ext{QVFileMgrGetNormalizedExtCopy(url)};
  return ext.text && CFStringCompare(ext.text, CFSTR("dng"), kCFCompareCaseInsensitive) == kCFCompareEqualTo;
}

// The XMP packet a DNG carries, through a metadata-only preview read; none when it has none.
CFDataRef CopyEmbeddedXMP(CFURLRef url) {
  QVDocRef preview = nullptr;
  int err = QVImageFormatGetPreviews(url, kQVPreviewMetaDataOnly, nullptr, nullptr, &preview);
  // An error is only logged: a document that came back with it is still used, and without one the
  // caller turns to the sidecar.
  if (err) QV_LOG_EVENT(err);
  if (!preview) return nullptr;
  auto* doc = reinterpret_cast<CImageDoc*>(preview);
  CFDataRef packet = doc->GetMetaData() ? doc->GetMetaData()->GetRawXMP() : nullptr;
  // Retained before the document that holds it is released; the caller owns the returned
  // reference.
  if (packet) CFRetain(packet);
  doc->Release();
  return packet;
}

// What the reader takes from the read options; without options one thread and nothing else.
struct LumoraReadSettings {
  QVImageDataSourceType dataSource = 0;
  int32_t threads = 1;
  int32_t orientation = 0;
  bool addTransparency = false;
  bool gpu = false;
  bool metaDataOnly = false;
  bool computeLensMatch = false;
  bool computeMatchReference = false;
  // The image, the raw parameters and the lens data are neither retained nor released here, so the
  // options must outlive the read.
  QVImageRef referenceImage = nullptr;
  const QVRAWPARAMETERS* rawParams = nullptr;
  CImageFormatLensData* lens = nullptr;
  uint8_t calibration[kQVCalibrationInfoSize] = {};

  explicit LumoraReadSettings(CImageFormatOptions* o) {
    if (!o) return;
    // Written back into the options, and it stays set even if the read fails later.
    o->fImplementation = kQVImageFormatImplementationRawEngine;
    dataSource = o->fDataSourceType;
    threads = o->fThreadCount;
    orientation = o->fOrientation;
    addTransparency = o->fAddTransparency != 0;
    gpu = o->fLoadGPUData;
    // Either the flag or the preview type bit is enough to ask for metadata only.
    metaDataOnly = o->fMetaDataOnly != 0 || (o->fPreviewTypes & kQVPreviewMetaDataOnly);
    computeLensMatch = o->fComputeLensMatch;
    computeMatchReference = o->fComputeMatchRef;
    referenceImage = o->GetRefImage();
    rawParams = o->fRawParams;
    lens = o->GetLensCorrectionData();
    o->GetCalibrationInfo(calibration);
  }
};

// The document's metadata: a DNG's own packet, else the sidecar; reconciled once.
int ReadMetaData(CFURLRef url, CImageDoc* doc) {
  MetaData* metaData = doc->GetMetaData();
  bool packet = false;
  if (IsDNG(url) && metaData) {
    if (CFDataRef xmp = CopyEmbeddedXMP(url)) {
      metaData->SetRawXMP(xmp);
      CFRelease(xmp);
      packet = true;
    }
  }
  // Also reached by a DNG that carries no packet.
  if (!packet) CImageFormat::ReadSidecarFile(url, doc);
  return CImageFormat::ReconcileMetaData(doc);
}
}  // namespace

QV_REGISTER_IMAGE_FORMAT(RawEngine, CImageFormatLumora);

int CImageFormatLumora::Open(CFURLRef url, CFStringRef) {
  // The path is kept even when the set-up fails; CreateDoc gets it back through GetFilePath.
  if (url) SetFilePath(url);
  return InitSupport();
}

int CImageFormatLumora::SaveDoc(CImageDoc*) {
  QV_LOG_EVENT(kQVResultUnsupported);
  return kQVResultUnsupported;
}

int CImageFormatLumora::CreateDoc(CImageDoc** outDoc) {
  if (!outDoc) return ReaderResult(kQVResultBadParam);
  *outDoc = nullptr;
  CFURLRef url = GetFilePath();
  HeldText name{url ? QVFileMgrGetFileNameNoExtCopy(url) : nullptr};
  LumoraReaderFunctions engine;
  SetUpEngine(&engine);  // a failure leaves the functions missing, reported below
  // Both functions are required whatever the options ask for, so even a metadata-only read fails
  // without them.
  if (!engine.decode3 || !engine.decodeForGPU) return ReaderResult(kReaderFunctionMissing);
  if (!url) return ReaderResult(kQVResultBadParam);
  if (int err = RawContainerCheck::CheckFile(url)) return err;  // logged with its reason
  const LumoraReadSettings settings(fOptions);
  // Options with a thread count of 0 are refused; a read without options uses 1 and passes.
  if (settings.threads < 1) return ReaderResult(kQVResultBadParam);

  QVRef<CImageDoc> doc(new CImageDoc());
  doc->fImageFormat = kImageFormatRaw;
  doc->SetImageMode(kColorSpaceOnePlaneRaw, 16);
  if (int err = ReadMetaData(url, doc.get())) return ReaderResult(err);
  MetaData* metaData = doc->GetMetaData();
  // Set after the metadata is read, so this value has the last word and agrees with the profile
  // given to the document below.
  if (metaData) QVMetaDataSetColorSpace(reinterpret_cast<QVMetaDataRef>(metaData), kQVProfileProPhoto22);
  QVColorProfileRef profile = QVColorProfileCreateStandard(kQVColorProfileStandardProPhoto22);
  if (!profile) return ReaderResult(kQVResultStandardProfileMissing);
  doc->SetColorProfile(profile);
  QVColorProfileRelease(profile);
  // Such a document has metadata and a profile but no bounds set here and no layer.
  if (settings.metaDataOnly) {
    *outDoc = doc.Detach();
    return 0;
  }

  if (settings.gpu) {
    QVLumoraData* data = nullptr;
    int err = LumoraCall([&] {
      return engine.decodeForGPU(url, settings.threads, settings.referenceImage, settings.computeMatchReference,
                                 settings.computeLensMatch, settings.calibration, fProgress, &data);
    });
    if (err) return ReaderResult(err);
    if (!data) return ReaderResult(kQVResultInvalidRequest);
    // Makes the record hold the caller's reference image. The new image is retained before the old
    // one is released, because the record keeps a reference of its own.
    if (settings.referenceImage && settings.computeLensMatch && data->referenceImage != settings.referenceImage) {
      QVImageRetain(settings.referenceImage);
      if (data->referenceImage) QVImageRelease(data->referenceImage);
      data->referenceImage = settings.referenceImage;
    }
    // These values are read out before the record passes to CImageDocRawData; data is not used
    // after that.
    const int32_t width = data->fullFrameWidth, height = data->fullFrameHeight;
    const int32_t orientation = data->orientation;
    const float factor = data->scaleFactor35mm;
    QVRef<CImageDocRawData> raw(new CImageDocRawData(data));
    doc->setRawGPUData(raw.get());
    const bool swap = OrientationSwapsSides(orientation);
    // Only the bounds are turned here, by the orientation the engine reports: a 6000 x 4000 frame
    // with swapped sides gives 4000 x 6000.
    const _QVRect bounds{0, 0, swap ? height : width, swap ? width : height};
    doc->SetImageBounds(bounds);
    doc->fFilterRect = bounds;
    if (factor != 0 && metaData) {
      if (int e = metaData->Set35mmScaleFactor(factor)) return ReaderResult(e);
    }
    doc->SetImageMode(kColorSpaceOnePlaneRaw, 16);
    *outDoc = doc.Detach();
    return 0;
  }

  // Both objects are declared at this level because the decode below receives pointers into them.
  LumoraLensRecord lens;
  LumoraLensOverride override;
  const QVRAWPARAMETERS* rawParams = settings.rawParams;
  if (settings.lens) {
    lens.Fill(*settings.lens);
    if (override.Ask(lens.record.lensMake, lens.record.lensModel)) {
      lens.SetLens(override.lensMake, override.lensModel);
      // The override's parameters replace those of the options entirely; they are not merged.
      rawParams = &override.rawParams;
    }
  }
  QVImageRef image = nullptr;
  int err = LumoraCall([&] {
    return engine.decode3(url, settings.threads, settings.addTransparency, settings.referenceImage,
                          settings.calibration, rawParams, settings.lens ? &lens.record : nullptr, fProgress, &image);
  });
  if (err) {
    // An image may have been set despite the error, and nothing else would release it.
    if (image) QVImageRelease(image);
    return ReaderResult(err);
  }
  if (!image) return ReaderResult(kQVResultNotCreated);
  // The render replaces the one-plane raw mode set when the document was made.
  doc->SetImageMode(kQVColorSpaceRGB, 16);
  // Read only after the decode, which was given the address of this record.
  if (settings.lens && lens.record.lensCorrectionApplied) doc->fLensCorrectionBurned = true;
  const _QVRect imageBounds = QVImageGetBounds(image);
  // Uses the orientation of the options, unlike the engine data path. The document gets its final
  // upright size now, while the layer starts with the unturned bounds: a 6000 x 4000 render may
  // sit in a 4000 x 6000 document until OrientImage runs.
  const bool swap = OrientationSwapsSides(settings.orientation);
  const _QVRect bounds{0, 0, swap ? imageBounds.height : imageBounds.width,
                       swap ? imageBounds.width : imageBounds.height};
  doc->SetImageBounds(bounds);
  doc->fFilterRect = bounds;
  CImageLayer* layer =
      doc->AddLayer(name.text ? name.text : CFSTR(""), imageBounds, true, settings.addTransparency ? 1 : 0, 0, 0);
  if (!layer) {
    QVImageRelease(image);
    return ReaderResult(kQVResultInvalidRequest);
  }
  layer->SetImage(image);
  // Gives up the reference from the decode; the layer has the image from here on.
  QVImageRelease(image);
  if (settings.addTransparency) doc->fPlanes = 4;
  // Comes last because it needs the layer with its image in place. On failure the whole document
  // is dropped.
  if ((err = OrientImage(doc.get(), settings.orientation, settings.dataSource))) return ReaderResult(err);
  *outDoc = doc.Detach();
  return 0;
}
