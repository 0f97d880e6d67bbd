// Choosing the extractor of a raw file by its extension (and, for DNG, its camera), running it
// and correcting the document's size from the raw engine's camera data.
#include <algorithm>
#include <iterator>
#include <map>
#include <mutex>
#include <string>

#include "CImageDoc.h"
#include "CImageFormat.h"
#include "CImageFormatLumora.h"
#include "CImagePreviewExtractor.h"
#include "CImagePreviewExtractorDNG.h"
#include "CImagePreviewExtractorLeicaDNG.h"
#include "CImagePreviewExtractorPentaxDNG.h"
#include "MetaData.h"
#include "QVFileMgr.h"
#include "QVImageFormat.h"
#include "QVLog.h"
#include "TiffDoc.h"

namespace {
// Turns a raw file's extension into an extractor, runs it over a stream and then adjusts the size
// of the document it made. Registrations fill one mutex-guarded table of factories, which lookups
// read under the same lock. extractPreviews and locatePreviews both go through RunExtraction,
// which takes the factory from the table or, for DNG, picks the extractor by the make and model
// read from the file. When a document is wanted, CorrectFromCameraData follows, and the stored
// dimensions are turned to the orientation only if it did not already store a size.
struct ExtractorTable {
  std::mutex mutex;
  std::map<std::string, PreviewExtractorFactory> factories;
};

// The table is built on the first call, so a registration object with static storage in another
// translation unit can use it whatever the order of static initialisation.
ExtractorTable& Table() {
  static ExtractorTable table;
  return table;
}

// Gives an empty string for null text and for text over 63 UTF-8 bytes, which callers then treat
// as an extension without an extractor.
std::string LowerUtf8(CFStringRef text) {
  std::string out;
  if (!text) return out;
  char buffer[64];
  if (!CFStringGetCString(text, buffer, sizeof buffer, kCFStringEncodingUTF8)) return out;
  out = buffer;
  // The parameter is unsigned because std::tolower is undefined for the negative values a plain
  // char may have in non-ASCII text.
  std::transform(out.begin(), out.end(), out.begin(), [](unsigned char c) { return char(std::tolower(c)); });
  return out;
}

bool ContainsNoCase(CFStringRef text, const char* part) {
  if (!text) return false;
  CFStringRef needle = CFStringCreateWithCString(kCFAllocatorDefault, part, kCFStringEncodingUTF8);
  const bool found = CFStringFind(text, needle, kCFCompareCaseInsensitive).location != kCFNotFound;
  CFRelease(needle);
  return found;
}

// Takes over the one reference a Copy or Create call returned and drops it on every way out. Do
// not copy a holder: both copies would release the same object.
struct PreviewCFHolder {
  CFTypeRef value = nullptr;
  ~PreviewCFHolder() {
    if (value) CFRelease(value);
  }
};

// A preview sorted as full size before the camera's size was known that is smaller than that
// size (the same test as the sorting's) goes to the intermediate slot, unless a larger one is
// there already.
void ResortFullSizePreview(const CImagePreviewExtractor* extractor, CImageDoc* doc, _QVSize camera) {
  QVImageRef full = doc->GetFullSizePreview();
  if (!full) return;
  const int32_t w = QVImageGetWidth(full), h = QVImageGetHeight(full);
  // One side at 99% of the camera's is enough to stay full size. With a camera of 6000 x 4000 the
  // limits are 5940 and 3960, so 5950 x 3000 stays and 3000 x 2000 moves.
  if (extractor->isThumbnailSize(w, h) || double(w) >= 0.99 * camera.width || double(h) >= 0.99 * camera.height) return;
  QVImageRef intermediate = doc->GetIntermediatePreview();
  // Compares pixel counts in 64 bits, as the product of two 32-bit sides can overflow; on a tie
  // the present intermediate preview stays.
  if (!intermediate || int64_t(QVImageGetWidth(intermediate)) * QVImageGetHeight(intermediate) < int64_t(w) * h)
    doc->SetIntermediatePreview(full);
  // Cleared last: `full` is used here without a reference of its own, so the intermediate slot has
  // to take the image first.
  doc->SetFullSizePreview(nullptr);
}

// The formats whose header the raw library reads for a camera's size: TIFF-structured files and
// the RAF and MRW containers. Not the CR3 and CRW containers: the raw library's parsers of those
// never return on some damaged files (a box of size 0), and their extractors know the size.
bool PreviewSizeFromRawLibrary(const std::string& extension) {
  static const char* const kExtensions[] = {"arw", "cr2", "mrw", "nef", "nrw", "orf",
                                            "pef", "raf", "rw2", "rwl", "srw"};
  return std::find(std::begin(kExtensions), std::end(kExtensions), extension) != std::end(kExtensions);
}

// Step after extraction: the camera's output size and 35 mm factor from the raw engine, the
// size from the file itself for a camera the engine's description does not list.
int CorrectFromCameraData(CFURLRef url, const std::string& extension, CImagePreviewExtractor* extractor, CImageDoc* doc,
                          bool* outStoredSize) {
  *outStoredSize = false;
  MetaData* metaData = doc->GetMetaData();
  // Missing metadata, export data, make or model is no failure: the extractor's own size then
  // stands.
  if (!metaData || metaData->GetExportData()) return 0;
  PreviewCFHolder make{metaData->GetMakeCopy()}, model{metaData->GetModelCopy()};
  if (!make.value || !model.value) return 0;
  _QVSize size{0, 0};
  float scale = 0;
  int err = CImageFormatLumora::LookupCameraData(static_cast<CFStringRef>(make.value),
                                                 static_cast<CFStringRef>(model.value), &size, &scale);
  if (err) {
    if (err != kQVResultCancelled) QV_LOG_EVENT(err);
    return err;
  }
  // A factor of 0 means none is known. It is set before the size is settled, so panoramas and
  // files without a known size get it too.
  if (scale != 0) metaData->Set35mmScaleFactor(scale);
  if ((size.width == 0 || size.height == 0) && !extractor->isPanorama() && PreviewSizeFromRawLibrary(extension)) {
    if ((err = CImageFormatLumora::LookupFileCameraData(url, &size))) {
      if (err != kQVResultCancelled) QV_LOG_EVENT(err);
      return err;
    }
  }
  if (size.width == 0 || size.height == 0 || extractor->isPanorama()) return 0;
  QVMetaDataOrientation orientation = 0;
  // A missing or zero orientation falls back to the camera's.
  if (!metaData->GetOrientation(&orientation) || orientation == 0) metaData->GetCameraOrientation(&orientation);
  const bool sideways = CImageFormat::OrientationSwapsSides(orientation);
  // The looked-up size is unrotated, so a sideways 6000 x 4000 becomes 4000 x 6000 before it is
  // compared with previews and stored.
  if (sideways) std::swap(size.width, size.height);
  ResortFullSizePreview(extractor, doc, size);
  _QVSize stored{0, 0};
  if (metaData->GetDimensions(&stored) && stored.width > 0 && stored.height > 0) {
    if (sideways) std::swap(stored.width, stored.height);
    // Stored dimensions smaller than the camera's on either side are kept, for example 5000 x 4000
    // against 6000 x 4000. The swap above touched only the local copy, and outStoredSize stays
    // false, so RunExtraction still orients the metadata's own values.
    if (stored.width < size.width || stored.height < size.height) return 0;
  }
  // Metadata and image bounds change together to the already oriented size; outStoredSize then
  // keeps RunExtraction from turning it a second time.
  metaData->SetDimensions(size);
  doc->SetImageBounds(_QVRect{0, 0, size.width, size.height});
  *outStoredSize = true;
  return 0;
}

// With a candidate list the document is only a by-product and is released; without one the caller
// gets it with its reference. A failed size correction still hands out the document along with the
// error, so the caller must release it whatever the result.
int RunExtraction(CFURLRef url, CImageFormatOptions* options, QVProgressRef progress, MetaData* metaData,
                  std::vector<PreviewCandidate>* candidates, CImageDoc** outDoc) {
  *outDoc = nullptr;
  if (!url) {
    QV_LOG_EVENT(1);
    return 1;
  }
  PreviewCFHolder ext{QVFileMgrGetNormalizedExtCopy(url)};
  const std::string extension = LowerUtf8(static_cast<CFStringRef>(ext.value));
  const bool dng = extension == "dng";
  // DNG skips the table because its extractor depends on the camera named inside the file, which
  // needs an open stream.
  PreviewExtractorFactory factory = dng ? nullptr : FindPreviewExtractorFactory(static_cast<CFStringRef>(ext.value));
  // -1 tells that no extractor is registered for the extension; the file has not been opened yet.
  if (!dng && !factory) return -1;

  QVStreamRef stream = QVStreamCreateForFile(url, CFSTR("r"));
  if (!stream) {
    QV_LOG_EVENT(kQVResultNotCreated);
    return kQVResultNotCreated;
  }
  // Declared before the extractor, so it is destroyed after it and the stream stays open for the
  // extractor's whole life. Close is called only once opening succeeded, release in either case.
  struct StreamHolder {
    QVStreamRef s;
    bool open = false;
    ~StreamHolder() {
      if (open) QVStreamClose(s);
      QVStreamRelease(s);
    }
  } held{stream};
  if (int err = QVStreamOpen(stream)) {
    if (err != kQVResultCancelled) QV_LOG_EVENT(err);
    return err;
  }
  held.open = true;
  QVStreamSetBuffer(stream, nullptr);
  QVStreamSetCaching(stream, false);

  QVRef<CImagePreviewExtractor> extractor(dng ? makeDngExtractor(stream) : factory());
  // The result is 0 with no document, also when a DNG's directories could not be read, so callers
  // must test the document as well as the result.
  if (!extractor) return 0;
  extractor->setLogLevel(QVImageFormatGetLogLevel());
  extractor->setPath(url);
  extractor->setStream(stream);
  extractor->setProgress(progress);
  extractor->setMetaData(metaData);
  // This changes the caller's options object, and the flag stays set after the call.
  if (options) options->fPreviewTypes |= kQVPreviewFromExtraction;
  extractor->setOptions(options);
  extractor->setCandidateList(candidates);

  CImageDoc* doc = nullptr;
  int result = extractor->extract(&doc);
  if (!doc || candidates) {
    if (doc) doc->Release();
    return result;
  }
  *outDoc = doc;
  bool storedSize = false;
  if (int err = CorrectFromCameraData(url, extension, extractor.get(), doc, &storedSize)) result = err;
  // Reached with the extractor's own dimensions still in place; an extractor that keeps its stored
  // dimensions opts out of the turn.
  if (result == 0 && !storedSize && doc->GetMetaData() && !extractor->keepsStoredDimensions()) {
    QVMetaDataOrientation orientation = 0;
    MetaData* m = doc->GetMetaData();
    if (!m->GetOrientation(&orientation) || orientation == 0) m->GetCameraOrientation(&orientation);
    if (orientation != 0) CImageFormat::OrientDimensions(doc, orientation);
  }
  return result;
}
}  // namespace

PreviewExtractorRegistration::PreviewExtractorRegistration(const char* extension, PreviewExtractorFactory factory) {
  ExtractorTable& table = Table();
  std::lock_guard<std::mutex> guard(table.mutex);
  std::string key(extension);
  std::transform(key.begin(), key.end(), key.begin(), [](unsigned char c) { return char(std::tolower(c)); });
  // emplace keeps an existing entry, so the first registration of an extension wins. The key is
  // lower case because lookups search in lower case.
  table.factories.emplace(key, factory);
}

PreviewExtractorFactory FindPreviewExtractorFactory(CFStringRef extension) {
  const std::string key = LowerUtf8(extension);
  if (key.empty()) return nullptr;
  ExtractorTable& table = Table();
  std::lock_guard<std::mutex> guard(table.mutex);
  auto found = table.factories.find(key);
  // Only the pointer is copied out under the lock; the caller runs the factory after the lock is
  // released.
  return found == table.factories.end() ? nullptr : found->second;
}

// Judges by the extension alone without opening the file, so true does not promise that previews
// will be found.
bool isFormatSupportedForPreviewExtraction(CFURLRef url) {
  if (!url) return false;
  PreviewCFHolder ext{QVFileMgrGetNormalizedExtCopy(url)};
  if (!ext.value) return false;
  if (LowerUtf8(static_cast<CFStringRef>(ext.value)) == "dng") return true;
  return FindPreviewExtractorFactory(static_cast<CFStringRef>(ext.value)) != nullptr;
}

int extractPreviews(CFURLRef url, CImageFormatOptions* options, QVProgressRef progress, MetaData* metaData,
                    CImageDoc** outDoc) {
  if (outDoc) *outDoc = nullptr;
  if (!outDoc) {
    QV_LOG_EVENT(1);
    return 1;
  }
  return RunExtraction(url, options, progress, metaData, nullptr, outDoc);
}

int locatePreviews(CFURLRef url, CImageFormatOptions* options, std::vector<PreviewCandidate>* outCandidates) {
  if (!outCandidates) {
    QV_LOG_EVENT(1);
    return 1;
  }
  // Cleared before the run, so a failure cannot leave candidates of an earlier call in the list.
  outCandidates->clear();
  CImageDoc* doc = nullptr;
  return RunExtraction(url, options, nullptr, nullptr, outCandidates, &doc);
}

// Both outputs are null from the start and stay so on an error; strings handed out belong to the
// caller. A file without a first directory gives 0 and no strings.
int getMakeFromTiffRAW(QVStreamRef stream, CFStringRef* outMake, CFStringRef* outModel) {
  if (outMake) *outMake = nullptr;
  if (outModel) *outModel = nullptr;
  if (!stream) {
    QV_LOG_EVENT(kQVResultBadParam);
    return kQVResultBadParam;
  }
  QVRef<TiffDoc> tiff(new TiffDoc);
  tiff->SetStream(stream);
  if (int err = tiff->Read()) {
    if (err != kQVResultCancelled) QV_LOG_EVENT(err);
    return err;
  }
  TiffIFD* first = tiff->GetIFD(0);
  if (!first) return 0;
  // Null for a missing tag, an entry without a string, or bytes that are not valid UTF-8.
  auto text = [first](uint32_t tag) -> CFStringRef {
    TiffIFDEntry* entry = first->GetEntry(tag);
    const std::string* value = entry ? entry->GetString() : nullptr;
    return value ? CFStringCreateWithCString(kCFAllocatorDefault, value->c_str(), kCFStringEncodingUTF8) : nullptr;
  };
  // Tags 271 and 272 are TIFF's Make and Model; either may be null while the other is set.
  if (outMake) *outMake = text(271);
  if (outModel) *outModel = text(272);
  return 0;
}

CImagePreviewExtractor* makeDngExtractor(QVStreamRef stream) {
  CFStringRef make = nullptr, model = nullptr;
  if (getMakeFromTiffRAW(stream, &make, &model) != 0) return nullptr;
  PreviewCFHolder makeHeld{make}, modelHeld{model};
  // Both strings must be present for a camera-specific extractor; otherwise the general one is
  // used. The model is tested first and without regard to case, the make with exact case.
  const bool both = make && model;
  if (both && ContainsNoCase(model, "PENTAX")) return new CImagePreviewExtractorPentaxDNG;
  if (both && CFStringFind(make, CFSTR("Leica Camera AG"), 0).location != kCFNotFound)
    return new CImagePreviewExtractorLeicaDNG;
  return new CImagePreviewExtractorDNG;
}

void setName(CImagePreviewExtractor* extractor, CFURLRef url) {
  if (!extractor) return;
  CFStringRef name = CImagePreviewExtractor::parseNameFromPath(url);
  extractor->setName(name);
  if (name) CFRelease(name);
}
