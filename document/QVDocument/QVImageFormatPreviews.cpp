// The preview read of the image-format C interface: embedded previews or a raw proxy first,
// when they serve, then a reader asked for what the preview types want.
#include <utility>

#include "CImageDocRawData.h"
#include "CImageFormat.h"
#include "CImageFormatLumora.h"
#include "CImageFormatQVPhoto.h"
#include "CImageLayer.h"
#include "CImagePreviewExtractor.h"
#include "LumoraLensOverride.h"
#include "MetaData.h"
#include "QVFileMgr.h"
#include "QVGuard.h"
#include "QVImageFormatCalls.h"
#include "QVLog.h"

namespace {
// Reads previews in two steps: a first attempt through the extractor or a raw proxy, then a full
// reader when the attempt gave nothing good enough. The caller's options are both input and
// output, because the read changes their metadata flag and notes in them which implementation
// served. ReadPreviews therefore copies the values it needs before it changes them. A result of 0
// does not promise a document: several paths return it with the output still null, so callers must
// test both.
constexpr int kPreviewArgMissing = 1;

// Option 0 makes the comparison exact, case included, so it relies on the extension having been
// normalized. A null extension matches nothing.
bool Is(CFStringRef ext, CFStringRef wanted) { return ext && CFStringCompare(ext, wanted, 0) == kCFCompareEqualTo; }

// Whether the extension holds the text, compared without regard to case.
bool Holds(CFStringRef ext, CFStringRef part) {
  return ext && CFStringFind(ext, part, kCFCompareCaseInsensitive).location != kCFNotFound;
}

// The orientation stored in the document's metadata, 0 when none.
int32_t DocOrientation(CImageDoc* doc) {
  QVMetaDataOrientation orientation = 0;
  if (doc->GetMetaData()) doc->GetMetaData()->GetOrientation(&orientation);
  return orientation;
}

// Logs 1005 for preview types that ask for metadata only together with pixels.
void CheckContradictions(int32_t types) {
  if (!(types & kQVPreviewMetaDataOnly)) return;
  const int32_t pixels = kQVPreviewFromExtraction | kQVPreviewThumbnail | kQVPreviewAny | kQVPreviewRequestedSize;
  // The contradiction is only logged. The read goes on with the types unchanged.
  if (types & pixels) QV_LOG_EVENT(kQVResultBadParam);
}

// The raw engine's proxy of a camera raw file: a reduced image as the intermediate preview of a
// document that keeps the engine's data, in ProPhoto 2.2, with the file's sidecar.
int BuildEngineProxy(CFURLRef url, bool dng, CImageFormatOptions& options, QVProgressRef progress, CImageDoc** outDoc) {
  // A DNG goes to the engine without the camera check. For other files the make and model from the
  // options are used when both are non-empty; otherwise the engine is asked about the file itself.
  if (!dng) {
    bool supported = false;
    CFStringRef make = options.GetCameraMake(), model = options.GetCameraModel();
    int err = (make && model && CFStringGetLength(make) && CFStringGetLength(model))
                  ? CImageFormatLumora::IsCameraSupported(make, model, &supported)
                  : CImageFormatLumora::IsCameraSupported(url, &supported);
    if (err) {
      if (err != kQVResultCancelled) QV_LOG_EVENT(err);
      return err;
    }
    // This code is not a final failure: ReadPreviews answers it by trying the second reader.
    if (!supported) return kQVDocErrRawEngineDeclines;
  }
  // Declared outside the if below because params.lensData points into it until BuildProxy4 has
  // returned.
  LumoraLensRecord lens;
  _QVLumoraBuildProxyParams params{};
  params.threadCount = options.fThreadCount;
  params.rawParams = options.fRawParams;
  if (CImageFormatLensData* data = options.GetLensCorrectionData()) {
    lens.Fill(*data);
    params.lensData = &lens.record;
  }
  params.referenceImage = options.GetRefImage();
  params.previewWidth = options.fRequestedPreviewSize.width;
  params.previewHeight = options.fRequestedPreviewSize.height;
  params.previewFlag800 = (options.fPreviewTypes & 0x800) ? 1 : 0;
  params.previewFlag1000 = (options.fPreviewTypes & 0x1000) ? 1 : 0;
  // The calibration block travels both ways: it is filled from the options, lent to the engine by
  // pointer, and stored back after the call, even when the call failed.
  uint8_t calibration[kQVCalibrationInfoSize];
  options.GetCalibrationInfo(calibration);
  params.calibration = calibration;
  params.computeMatchReference = options.fComputeMatchRef ? 1 : 0;
  params.computeLensMatch = options.fComputeLensMatch ? 1 : 0;
  QVImageRef image = nullptr;
  QVLumoraData* data = nullptr;
  int err = CImageFormatLumora::BuildProxy4(url, &params, progress, &image, &data);  // logs its failures
  options.SetCalibrationInfo(calibration);
  // The wrapper is made before the error check, so data that came back along with an error gets
  // one too. The plain pointer is still used below while raw is held.
  QVRef<CImageDocRawData> raw(data ? new CImageDocRawData(data) : nullptr);
  // With no error and no image this returns 0 without a document. ReadPreviews then sees a null
  // attempt and moves on to its fallback.
  if (err || !image) {
    if (image) QVImageRelease(image);
    return err;
  }
  const int32_t orientation = options.fOrientation;
  // Orientations 0 and 1 leave the image as it is.
  if (orientation >= 2) {
    QVImageRef oriented = nullptr;
    err = CImageFormat::CreateOrientedImage(image, orientation, options.fDataSourceType, &oriented);
    // Released before the error check, so the unturned image is let go on both paths.
    QVImageRelease(image);
    if (err) {
      QV_LOG_EVENT(err);
      return err;
    }
    image = oriented;
  }
  QVRef<CImageDoc> doc(new CImageDoc());
  doc->fImageFormat = 5;
  doc->SetImageMode(kQVColorSpaceRGB, 8);
  doc->SetIntermediatePreview(image);
  QVImageRelease(image);
  const bool swap = CImageFormat::OrientationSwapsSides(orientation);
  // The sides are swapped in the engine data itself, so the bounds below and the data kept by the
  // document agree. A 6000 x 4000 frame turned on its side becomes 4000 x 6000.
  if (data && swap) std::swap(data->fullFrameWidth, data->fullFrameHeight);
  // The bounds are those of the full frame, not of the reduced preview. Without engine data they
  // are 0 x 0.
  const _QVRect bounds{0, 0, data ? data->fullFrameWidth : 0, data ? data->fullFrameHeight : 0};
  doc->SetImageBounds(bounds);
  doc->fFilterRect = bounds;
  doc->setRawGPUData(raw.get());
  MetaData* metaData = doc->GetMetaData();
  if (metaData) {
    metaData->SetDimensions(_QVSize{bounds.width, bounds.height});
    if (orientation) metaData->SetOrientation(orientation);
    if (data && data->scaleFactor35mm != 0) {
      if ((err = metaData->Set35mmScaleFactor(data->scaleFactor35mm))) return err;
    }
  }
  int xmp = 0;
  if (!(options.fPreviewTypes & 0x400)) {
    xmp = CImageFormat::ReadSidecarFile(url, doc.get());
    // Reconciling runs only after a sidecar read that returned 0. Another code does not stop the
    // work: it is kept in xmp and returned at the end with the finished document.
    if (!xmp && (err = CImageFormat::ReconcileMetaData(doc.get()))) return err;
  }
  QVColorProfileRef profile = QVColorProfileCreateStandard(kQVColorProfileStandardProPhoto22);
  if (!profile) {
    QV_LOG_EVENT(kQVResultStandardProfileMissing);
    return kQVResultStandardProfileMissing;
  }
  doc->SetColorProfile(profile);
  QVColorProfileRelease(profile);
  *outDoc = doc.Detach();
  return xmp;
}

// The raw proxy of a camera raw file or a layered photo document: the layered photo document
// decodes its own proxy at the requested size, camera files go to the raw engine.
int BuildRawProxy(CFURLRef url, CFStringRef ext, CImageFormatOptions& options, QVProgressRef progress,
                  CImageDoc** outDoc) {
  *outDoc = nullptr;
  // Without an extension the file kind cannot be told, so the answer is the same as for an
  // unsupported camera and the second reader gets its turn.
  if (!ext) return kQVDocErrRawEngineDeclines;
  if (!Is(ext, CFSTR("qvphoto"))) return BuildEngineProxy(url, Is(ext, CFSTR("dng")), options, progress, outDoc);
  QVRef<CImageFormatQVPhoto> format(new CImageFormatQVPhoto);
  QVImageRef image = nullptr;
  CImageDoc* doc = nullptr;
  int err = ImageFormatCall([&] {
    return format->Decode(url, options.fOrientation, options.fThreadCount, progress, options.fRequestedPreviewSize,
                          &image, &doc);
  });
  if (err) {
    // A cancel or a decline is an expected outcome and stays out of the log; the caller handles
    // both.
    if (err != kQVResultCancelled && err != kQVDocErrRawEngineDeclines) QV_LOG_EVENT(err);
    return err;
  }
  // The proxy is handed over as the intermediate preview with no composite, the same place where
  // BuildEngineProxy puts its image.
  doc->SetCompositeImage(nullptr);
  doc->SetIntermediatePreview(image);
  if (image) QVImageRelease(image);
  *outDoc = doc;
  return kQVResultOK;
}

// The options of the reader that the preview read falls back to.
QVRef<CImageFormatOptions> FallbackOptions(const CImageFormatOptions& from, int32_t types, _QVSize size,
                                           int32_t threads) {
  // A fresh set is built, so settings not copied here, such as the row sink, do not reach the
  // reader through it.
  QVRef<CImageFormatOptions> o(new CImageFormatOptions);
  o->fDataSourceType = from.fDataSourceType;
  o->fOrientation = from.fOrientation;
  o->fCameraOrientation = from.fCameraOrientation;
  o->fAddTransparency = from.fAddTransparency;
  o->fSkipThumbnail = from.fSkipThumbnail;
  o->fCompositeOnly = 1;
  o->fThreadCount = threads;
  // Pixels are read only when both sides of the size are non-zero and no thumbnail is asked for. A
  // request of 1024 x 768 without the thumbnail bit gives 0; 1024 x 0 gives 1.
  o->fMetaDataOnly = (size.width == 0 || size.height == 0 || (types & kQVPreviewThumbnail)) ? 1 : 0;
  // Zero types leave the default of the new options in place.
  if (types) o->fPreviewTypes = types;
  if (size.width && size.height) o->fRequestedPreviewSize = size;
  return o;
}

int ReadPreviews(CFURLRef url, CImageFormatOptions* options, QVProgressRef progress, QVDocRef* outDoc) {
  CFStringRef ext = QVFileMgrGetNormalizedExtCopy(url);
  // Owns the copied extension, so each of the many returns below releases it.
  struct StringHolder {
    CFStringRef s;
    ~StringHolder() {
      if (s) CFRelease(s);
    }
  } extHolder{ext};
  // These files end here with 0 and no document.
  if (Is(ext, CFSTR("iiq"))) return kQVResultOK;

  // Copied now because the attempts below overwrite fImplementation and the fallback must start
  // from the caller's own choice.
  const int32_t types = options->fPreviewTypes;
  const _QVSize size = options->fRequestedPreviewSize;
  const int32_t threads = options->fThreadCount;
  const QVImageFormatImplementation impl = options->fImplementation;
  // Set for the extractor; it is cleared again below before the second reader is asked for an
  // image.
  options->fMetaDataOnly = 1;
  ImageFormatReadingScope reading(url);

  CheckContradictions(types);
  if (types & kQVPreviewMetaDataOnly) options->fSkipThumbnail = 1;

  // First attempt: the embedded previews, or a raw proxy when one is asked for at a size.
  CImageDoc* attempt = nullptr;
  bool enough = false;
  // A proxy needs a target size and makes no sense for a metadata-only read, so both conditions
  // must hold besides the proxy bit.
  const bool proxyWanted =
      (types & kQVPreviewRawProxy) && (types & kQVPreviewRequestedSize) && !(types & kQVPreviewMetaDataOnly);
  // A caller who names LibRaw skips the first attempt altogether and goes to the fallback.
  if (impl != kQVImageFormatImplementationLibRaw) {
    if (!proxyWanted) {
      if (isFormatSupportedForPreviewExtraction(url)) {
        int err = extractPreviews(url, options, progress, nullptr, &attempt);
        // An extraction error ends the read; the fallback is for files that gave too little, not
        // for files that failed here.
        if (err) {
          if (attempt) attempt->Release();
          return err;
        }
        if (attempt) {
          options->fImplementation = kQVImageFormatImplementationPreviews;
          const bool best =
              attempt->GetFullSizePreview() || attempt->GetIntermediatePreview() || attempt->GetThumbnail();
          // Metadata alone is enough when nothing else was asked for. A DNG is accepted even
          // without a preview, because the fallback below never hands a DNG to a reader.
          enough = best || (types & kQVPreviewMetaDataOnly) || Is(ext, CFSTR("dng"));
        }
      }
    } else {
      int err = BuildRawProxy(url, ext, *options, progress, &attempt);
      if (err == kQVResultCancelled) return err;
      if (err == kQVDocErrRawEngineDeclines) {
        // The second reader uses these same options and has to decode pixels this time.
        options->fMetaDataOnly = 0;
        err = ImageFormatReadWithSecondReader(url, progress, options, &attempt);
        if (err && err != kQVResultCancelled) QV_LOG_EVENT(err);
        if (err == kQVResultCancelled) return err;
      } else if (attempt) {
        options->fImplementation = kQVImageFormatImplementationRawEngine;
      }
      // A proxy that came with a non-zero code, for example from its sidecar, is not enough, and
      // the read goes on to the fallback.
      enough = attempt && !err;
    }
  }
  // Takes over the reference, so the returns below release the document unless it is detached
  // first.
  QVRef<CImageDoc> attemptHeld(attempt);

  if (progress) {
    if (int stop = QVProgressDoProgressUpdateStage(progress, 0)) return stop;
  }
  if (attempt && enough) {
    *outDoc = DocRef(attemptHeld.Detach());
    return kQVResultOK;
  }
  // An MRW file's own metadata (the camera's directories) is kept for the reader's document.
  QVRef<MetaData> setAside;
  if (attempt && Holds(ext, CFSTR("mrw")) && attempt->GetMetaData())
    setAside = QVRef<MetaData>::Retain(attempt->GetMetaData());
  // Drops the attempt. The metadata set aside survives because setAside holds its own reference.
  attemptHeld = QVRef<CImageDoc>();

  // Fall back to a reader.
  if ((types & kQVPreviewMetaDataOnly) && QVImageFormatIsRawFile(url)) return kQVResultOK;
  // Without a usable attempt these two get 0 and no document instead of a reader.
  if (Is(ext, CFSTR("dng")) || Is(ext, CFSTR("gpr"))) return kQVResultOK;
  QVImageFormatImplementation chosen = impl;
  QVRef<CImageFormat> reader(CImageFormat::CreateFromFile(url, &chosen, options));
  // CreateFromFile may change chosen, and the result is noted even when no reader was made.
  options->fImplementation = chosen;
  if (!reader) {
    QV_LOG_EVENT(kQVResultInvalidRequest);
    return kQVResultInvalidRequest;
  }
  QVRef<CImageFormatOptions> readerOptions = FallbackOptions(*options, types, size, threads);
  reader->SetOptions(readerOptions.get());
  // The sink is taken from the caller's options, since readerOptions carries none.
  reader->TakeRowSink(options);
  reader->SetProgress(progress);
  int err = ImageFormatCall([&] { return reader->Open(url, CFSTR("r")); });
  if (err) {
    if (err != kQVResultCancelled) QV_LOG_EVENT(err);
    return err;
  }
  CImageDoc* doc = nullptr;
  err = ImageFormatCall([&] { return reader->CreateDoc(&doc); });
  // Close runs after a failed CreateDoc too, and its result is ignored because the document's fate
  // is already decided.
  ImageFormatCall([&] { return reader->Close(); });
  // Held before the error check, so a document returned together with an error is released.
  QVRef<CImageDoc> held(doc);
  if (err) {
    if (err != kQVResultCancelled) QV_LOG_EVENT(err);
    return err;
  }
  if (doc && setAside) {
    // With no metadata of its own the document takes the set-aside one whole; otherwise the two
    // are merged, and a failed merge fails the read.
    if (!doc->GetMetaData()) {
      doc->SetMetaData(setAside.get());
    } else if (int merged = doc->GetMetaData()->Merge(setAside.get())) {
      QV_LOG_EVENT(merged);
      return merged;
    }
  }
  if (doc) {
    const int32_t orientation = DocOrientation(doc);
    // Stored dimensions are turned only for orientations that swap width and height.
    if (CImageFormat::OrientationSwapsSides(orientation)) CImageFormat::OrientDimensions(doc, orientation);
    *outDoc = DocRef(held.Detach());
  }
  return kQVResultOK;
}
}  // namespace

int QVImageFormatGetPreviews2(CFURLRef url, QVImageFormatOptionsRef options, QVProgressRef progress, QVDocRef* outDoc) {
  if (outDoc) *outDoc = nullptr;
  // The output is cleared first, so a refused call leaves a null document if there is a place for
  // one.
  if (!url || !options || !outDoc) {
    QV_LOG_EVENT(kPreviewArgMissing);
    return kPreviewArgMissing;
  }
  return QVGuard([&] { return ReadPreviews(url, OptionsOf(options), progress, outDoc); });
}

int QVImageFormatGetPreviews(CFURLRef url, int32_t previewTypes, const _QVSize* requestedSize, QVProgressRef progress,
                             QVDocRef* outDoc) {
  if (outDoc) *outDoc = nullptr;
  if (!url || !outDoc) {
    QV_LOG_EVENT(kPreviewArgMissing);
    return kPreviewArgMissing;
  }
  return QVGuard([&] {
    QVRef<CImageFormatOptions> options(new CImageFormatOptions);
    options->fPreviewTypes = previewTypes;
    // Without a size the default of the new options stays.
    if (requestedSize) options->fRequestedPreviewSize = *requestedSize;
    if (previewTypes & kQVPreviewMetaDataOnly) options->fSkipThumbnail = 1;
    // The options live only for this call, so the implementation noted in them is lost; callers
    // who need it use the other form.
    return QVImageFormatGetPreviews2(url, OptionsRef(options.get()), progress, outDoc);
  });
}
