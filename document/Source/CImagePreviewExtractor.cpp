// The extractor base: what one extraction works on, the size classes of previews and the
// storing of a preview in its slot of the document.
#include "CImagePreviewExtractor.h"

#include <cerrno>
#include <cstdarg>
#include <cstdio>

#include "CFSlot.h"
#include "CImageDoc.h"
#include "CImageFormat.h"
#include "DocHandles.h"
#include "MetaData.h"
#include "QVLog.h"
#include "QVMetaDataSidecar.h"

namespace {
constexpr int kExtractorArgMissing = 1;

template <typename T>
void ReplaceCoreObject(T** slot, T* value) {
  // Taking the new reference first keeps the object alive when it already sits in the slot.
  if (value) value->AddRef();
  if (*slot) (*slot)->Release();
  *slot = value;
}

template <typename Ref, void (*RetainFn)(Ref), void (*ReleaseFn)(Ref)>
void ReplaceHandle(Ref* slot, Ref value) {
  if (value) RetainFn(value);
  if (*slot) ReleaseFn(*slot);
  *slot = value;
}

}  // namespace

CImagePreviewExtractor::CImagePreviewExtractor() = default;

CImagePreviewExtractor::~CImagePreviewExtractor() {
  if (fMetaData) fMetaData->Release();
  if (fStream) QVStreamRelease(fStream);
  if (fOptions) fOptions->Release();
  if (fProgress) QVProgressRelease(fProgress);
  if (fName) CFRelease(fName);
  if (fPath) CFRelease(fPath);
}

void CImagePreviewExtractor::setStream(QVStreamRef stream) {
  ReplaceHandle<QVStreamRef, QVStreamRetain, QVStreamRelease>(&fStream, stream);
}
void CImagePreviewExtractor::setOptions(CImageFormatOptions* options) { ReplaceCoreObject(&fOptions, options); }
void CImagePreviewExtractor::setProgress(QVProgressRef progress) {
  ReplaceHandle<QVProgressRef, QVProgressRetain, QVProgressRelease>(&fProgress, progress);
}
void CImagePreviewExtractor::setMetaData(MetaData* metaData) { ReplaceCoreObject(&fMetaData, metaData); }
void CImagePreviewExtractor::setName(CFStringRef name) {
  CFTypeRef slot = fName;
  ReplaceCF<CFTypeRef>(&slot, name);
  fName = static_cast<CFStringRef>(slot);
}

void CImagePreviewExtractor::setPath(CFURLRef path) {
  CFTypeRef slot = fPath;
  ReplaceCF<CFTypeRef>(&slot, path);
  fPath = static_cast<CFURLRef>(slot);
  CFStringRef name = parseNameFromPath(path);
  // Path and name change together: a name set earlier is overwritten, and a null path clears it.
  setName(name);
  if (name) CFRelease(name);
}

CFStringRef CImagePreviewExtractor::parseNameFromPath(CFURLRef path) {
  if (!path) return nullptr;
  CFStringRef full = CFURLCopyFileSystemPath(path, kCFURLPOSIXPathStyle);
  if (!full) return nullptr;
  // Searching from the end finds the last component: in "/Photos/_A1.raw" the slash is at 7, so
  // the name starts at 8 and is "_A1.raw", extension included.
  CFRange slash = CFStringFind(full, CFSTR("/"), kCFCompareBackwards);
  CFStringRef name = nullptr;
  if (slash.location == kCFNotFound) {
    // An extra reference is taken so that the caller owns the result on this path too, although
    // full is released below.
    name = static_cast<CFStringRef>(CFRetain(full));
  } else {
    const CFIndex start = slash.location + 1;
    name = CFStringCreateWithSubstring(kCFAllocatorDefault, full, CFRangeMake(start, CFStringGetLength(full) - start));
  }
  CFRelease(full);
  return name;
}

MetaData* CImagePreviewExtractor::getOrCreateMetaData() {
  // A sidecar is read only when the record is made here, so options and path must be set before
  // the first call. A record given through setMetaData is returned as it stands.
  if (fMetaData) return fMetaData;
  MetaData* created = new (std::nothrow) MetaData();
  if (!created) {
    QV_LOG_EVENT(kQVResultNotCreated);
    return nullptr;
  }
  // The record is stored before the sidecar is tried, so a missing or unreadable sidecar still
  // leaves one to fill.
  fMetaData = created;
  const bool noSidecar = fOptions && (fOptions->fPreviewTypes & kQVPreviewNoSidecar);
  if (!noSidecar && fPath) {
    bool found = false;
    int err = QVMetaDataReadXMPSidecarForImage(Ref(fMetaData), fPath, 0, &found);
    // A photo without a sidecar (ENOENT) is the usual case.
    if (err && err != ENOENT && err != kQVResultCancelled) logLine(2, "no sidecar read (%d).\n", err);
  }
  return fMetaData;
}

// ---- wanted kinds ----

bool CImagePreviewExtractor::getThumbnail() const {
  return fOptions && (fOptions->fPreviewTypes & (kQVPreviewAny | kQVPreviewThumbnail));
}
bool CImagePreviewExtractor::getFullSize() const {
  return fOptions && (fOptions->fPreviewTypes & (kQVPreviewAny | kQVPreviewFullSize));
}
bool CImagePreviewExtractor::getCustomSize() const {
  return fOptions && (fOptions->fPreviewTypes & (kQVPreviewAny | kQVPreviewRequestedSize));
}
bool CImagePreviewExtractor::getIntermediateSize() const {
  return fOptions && (fOptions->fPreviewTypes & kQVPreviewAny);
}

// The size is written even when the answer is false; without options it is 0 x 0. Both sides must
// be positive to count as a request.
bool CImagePreviewExtractor::getRequestedSize(_QVSize* outSize) const {
  _QVSize size = fOptions ? fOptions->fRequestedPreviewSize : _QVSize{0, 0};
  if (outSize) *outSize = size;
  return size.width > 0 && size.height > 0;
}

// ---- size classes ----

bool CImagePreviewExtractor::isThumbnailSize(int32_t width, int32_t height) const {
  // Landscape up to 330 x 299 and portrait up to 300 x 330.
  return (width <= 300 && height <= 300) || (width <= 330 && height < 300) || (width <= 300 && height <= 330);
}

// A missing image is an error, not a plain "no". The answer is false in both cases, so callers
// have to look at the result code as well.
int CImagePreviewExtractor::isPreviewThumbnailSize(QVImageRef image, bool* outAnswer) const {
  *outAnswer = false;
  if (!image) {
    QV_LOG_EVENT(kExtractorArgMissing);
    return kExtractorArgMissing;
  }
  *outAnswer = isThumbnailSize(QVImageGetWidth(image), QVImageGetHeight(image));
  return 0;
}

// One side reaching 99 % of the document is enough: for 6000 x 4000 a width from 5940 or a height
// from 3960 qualifies. The document must know its size by then, since against 0 x 0 any picture
// above thumbnail size would pass.
int CImagePreviewExtractor::isPreviewFullSize(QVImageRef image, CImageDoc* doc, bool* outAnswer) const {
  *outAnswer = false;
  if (!image || !doc) {
    QV_LOG_EVENT(kExtractorArgMissing);
    return kExtractorArgMissing;
  }
  const int32_t w = QVImageGetWidth(image), h = QVImageGetHeight(image);
  // Thumbnail size wins over the comparison with the document: a 300 x 200 preview of a 300 x 200
  // document is not full size.
  if (isThumbnailSize(w, h)) return 0;
  *outAnswer = double(w) >= 0.99 * doc->GetWidth() || double(h) >= 0.99 * doc->GetHeight();
  return 0;
}

int CImagePreviewExtractor::isPreviewCustomSize(QVImageRef image, bool* outAnswer) const {
  *outAnswer = false;
  if (!image) {
    QV_LOG_EVENT(kExtractorArgMissing);
    return kExtractorArgMissing;
  }
  _QVSize wanted;
  // One side reaching the request is enough here, while shouldWeExtractThisPreview wants both. For
  // a request of 1000 x 1000, a 1200 x 800 picture passes here but not there.
  if (!getCustomSize() || !getRequestedSize(&wanted)) return 0;
  *outAnswer = wanted.width <= QVImageGetWidth(image) || wanted.height <= QVImageGetHeight(image);
  return 0;
}

bool CImagePreviewExtractor::shouldWeExtractThisPreview(int32_t width, int32_t height) const {
  _QVSize wanted;
  if (getRequestedSize(&wanted) && wanted.width <= width && wanted.height <= height) return true;
  return getThumbnail() && isThumbnailSize(width, height);
}

// Reads the flags that storePreview raises, so it can be asked after each stored preview. Without
// options the answer is never yes.
bool CImagePreviewExtractor::isExtractionSatisfied(CImageDoc*) const {
  if (!fOptions) return false;
  const int32_t kinds = fOptions->fPreviewTypes;
  // Later tests overwrite earlier ones. With thumbnail and full size both wanted, a stored
  // thumbnail is not enough, because the full-size test has the last word. With only a thumbnail
  // wanted, any stored preview will do.
  bool satisfied = (kinds & kQVPreviewRequestedSize) && fCustomSizeSatisfied;
  if (kinds & kQVPreviewThumbnail)
    satisfied = fThumbnailStored || fIntermediateStored || fCustomSizeSatisfied || fFullSizeStored;
  if (kinds & kQVPreviewFullSize) satisfied = fFullSizeStored;
  return satisfied || extractMetaDataOnly();
}

bool CImagePreviewExtractor::extractMetaDataOnly() const {
  if (!fOptions) return false;
  const int32_t kinds = fOptions->fPreviewTypes;
  // The first test needs exactly these two flags, so one more kind makes it fail; the
  // metadata-only flag is enough beside any others.
  return kinds == (kQVPreviewMetaData | kQVPreviewFromExtraction) || (kinds & kQVPreviewMetaDataOnly);
}

// ---- storing ----

int CImagePreviewExtractor::storePreview(CImageDoc* doc, QVImageRef image, bool alreadyOriented,
                                         bool useCameraOrientation) {
  if (!doc || !image) {
    QV_LOG_EVENT(kExtractorArgMissing);
    return kExtractorArgMissing;
  }
  MetaData* metaData = doc->GetMetaData();
  QVMetaDataOrientation orientation = 0;
  if (metaData) metaData->GetOrientation(&orientation);
  if (orientation != 0 && orientation != 1 && fLogLevel >= 2)
    QVLogUTF8("RAW Extract::StorePreview() Rotating preview to orientation %d.\n", int(orientation));

  // From here on turned owns one reference, to the given picture or to its rotated replacement,
  // and each way out has to release it.
  QVImageRef turned = QVImageRetain(image);
  if (!alreadyOriented) {
    QVMetaDataOrientation camera = 0;
    const bool haveCamera = metaData && metaData->GetCameraOrientation(&camera) && camera != 0;
    // The camera's value only fills a gap: an orientation already in the document's metadata takes
    // precedence.
    if (useCameraOrientation && haveCamera && orientation == 0) orientation = camera;
    if (orientation != 1) {
      const QVMetaDataOrientation shot = haveCamera ? camera : 1;
      const int32_t w = QVImageGetWidth(image), h = QVImageGetHeight(image);
      // A sideways camera orientation with a preview shaped like the stored frame turned (a
      // standing preview of a lying sensor): the camera turned it.
      const bool frameStands = fStoredFrame.width > 0 && fStoredFrame.width < fStoredFrame.height;
      // With a stored frame of 6000 x 4000 and a camera orientation that swaps sides, a 1080 x
      // 1620 preview is left as it is, while 1620 x 1080 is turned. A square preview shows no
      // direction and goes on to be turned. An unknown frame counts as lying.
      if (CImageFormat::OrientationSwapsSides(shot) && w != h && (w < h) != frameStands) {
        if (fLogLevel >= 1) QVLogUTF8("RAW Extract::StorePreview() Preview looks like it was already rotated.\n");
      } else if (orientation != 0) {
        QVImageRef oriented = nullptr;
        int err = CImageFormat::CreateOrientedImage(image, orientation, 1, &oriented);
        if (err) {
          QVImageRelease(turned);
          return err;
        }
        QVImageRelease(turned);
        turned = oriented;
      }
      // This also runs when the preview was found already turned. A value taken from the camera
      // thereby becomes the document's orientation, and the next preview starts from it instead of
      // 0.
      if (metaData && orientation != 0) metaData->SetOrientation(orientation);
    }
  }

  bool answer = false;
  // The size tests must see the turned picture, since width is compared with width and height with
  // height. Full size is tried first, then thumbnail, and whatever is left becomes the
  // intermediate preview.
  int err = isPreviewFullSize(turned, doc, &answer);
  if (!err && answer) {
    doc->SetFullSizePreview(turned);
    fFullSizeStored = true;
  } else if (!err) {
    err = isPreviewCustomSize(turned, &answer);
    if (!err) {
      // A custom size has no slot of its own: the flag is raised and the picture still goes to the
      // thumbnail or intermediate slot below.
      if (answer) fCustomSizeSatisfied = true;
      err = isPreviewThumbnailSize(turned, &answer);
    }
    if (!err && answer) {
      doc->SetThumbnail(turned);
      fThumbnailStored = true;
    } else if (!err) {
      doc->SetIntermediatePreview(turned);
      fIntermediateStored = true;
    }
  }
  QVImageRelease(turned);
  return err;
}

// ---- colour and diagnostics ----

int CImagePreviewExtractor::setColorProfileFromExif(MetaData*, CImageDoc* doc) {
  if (!doc) return 0;
  // Under the DCF naming rules for cameras a leading underscore marks an Adobe RGB picture, so
  // "_ABC0001" gets that profile. Other names, and a missing one, get sRGB. The name must
  // therefore be set before this call.
  const bool underscore = fName && CFStringHasPrefix(fName, CFSTR("_"));
  QVColorProfileRef profile =
      QVColorProfileCreateStandard(underscore ? kQVColorProfileStandardAdobeRGB1998 : kQVColorProfileStandardSRGB);
  if (profile) {
    doc->SetColorProfile(profile);
    QVColorProfileRelease(profile);
  }
  return 0;
}

void CImagePreviewExtractor::debugLogGps(const char* maker, int32_t directoryIndex, MetaData* metaData) {
  if (fLogLevel <= 1 || !metaData || !metaData->HasGPS()) return;
  // Level 2 names only the directory; from level 3 the coordinates follow, printed as the
  // numerators of their fractions.
  if (fLogLevel == 2) {
    QVLogUTF8("%s extractor: GPS coordinates found in IFD%d.\n", maker, int(directoryIndex));
    return;
  }
  _QVGPSCoordinate lat{}, lon{};
  metaData->GetGPSLatitude(&lat);
  metaData->GetGPSLongitude(&lon);
  QVLogUTF8("%s extractor: GPS coordinates found in IFD%d:\n* Latitude: %d:%d:%d\n* Longitude: %d:%d:%d\n", maker,
            int(directoryIndex), int(lat.degrees.numerator), int(lat.minutes.numerator), int(lat.seconds.numerator),
            int(lon.degrees.numerator), int(lon.minutes.numerator), int(lon.seconds.numerator));
}

void CImagePreviewExtractor::logLine(int32_t level, const char* format, ...) const {
  if (!logs(level)) return;
  char line[1024];
  va_list args;
  va_start(args, format);
  // The output is cut to 1023 characters plus the terminator, so a longer message is shortened and
  // cannot overrun the buffer.
  vsnprintf(line, sizeof line, format, args);
  va_end(args);
  QVLogUTF8("%s%s", fLogPrefix, line);
}

bool CImagePreviewExtractor::noteCandidate(const char* directory, uint32_t tag, uint64_t offset, uint64_t length,
                                           bool jpeg) {
  if (!fCandidates) return false;
  // True means that candidates are being collected, not that this one was added: a block announced
  // as JPEG that fails the check is dropped without notice to the caller. Blocks not announced as
  // JPEG are listed unchecked.
  if (jpeg && !isJpegBlock(fStream, offset, length)) return true;
  fCandidates->push_back(PreviewCandidate{directory ? directory : "", tag, offset, length, jpeg});
  return true;
}
