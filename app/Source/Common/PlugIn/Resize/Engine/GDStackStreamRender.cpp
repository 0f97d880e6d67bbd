// The streamed bicubic render: the reader's rows through the working conversion, the band blits
// and the conversion into the file's profile to the writer, each step on the rows the one before
// has finished, on worker threads beside the decoding thread and the writer's; and the streamed
// read of another engine's render, which renders the working image whole once it is filled.
#include "GDStackStreamRender.h"

#include "GDStackBundleGalleryWrap.h"

#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "GDFilterResize.h"
#include "GDStackCtrlr.h"
#include "GDStackDocBuilder.h"
#include "GDStackDocCtrlr.h"
#include "QVBlitter.h"
#include "QVImageFormatDesc.h"
#include "QVLayer.h"
#include "QVLog.h"
#include "QVMetaData.h"
#include "QVProcess.h"
#include "QVQtCF.h"

namespace {

constexpr int32_t kSourceBandRows = 64;   // decoded rows converted into the working space at once
constexpr int32_t kOutputBandRows = 128;  // output rows blitted and converted at once
constexpr int32_t kPopulateRows = 256;    // decoded rows whose pages are made ahead at once
// Workers beside the decoding thread and the writer's: they keep pace with the decoder with three
// (a 24 MP photo at 1.5 x: 3 to 13 workers all end within the noise); more only take processors
// from the decoder, whose time is the render's.
constexpr int kMostWorkers = 6;

// A memory image over rows of a buffer it does not own (bounds give the rows' place).
QVImageRef RowsImage(_QVRect bounds, int32_t depth, int32_t channels, int32_t transparency, void* rows) {
  QVImageRef image = nullptr;
  if (QVImageCreateMemory(bounds, depth, channels, kQVColorSpaceRGB, transparency, rows, &image) != 0) return nullptr;
  return image;
}

// Anonymous pages of the system's for a large image, asked in huge pages where the system grants
// them (fewer faults as the pixels are first written, and a quick teardown). The mapping's length
// is kept in the page before the pixels, for the image's free callback.
constexpr size_t kMappingHeader = 4096;

void* MapPixels(size_t bytes) {
  const size_t length = bytes + kMappingHeader;
  void* mapped = mmap(nullptr, length, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
  if (mapped == MAP_FAILED) return nullptr;
  madvise(mapped, length, MADV_HUGEPAGE);
  *static_cast<size_t*>(mapped) = length;
  return static_cast<uint8_t*>(mapped) + kMappingHeader;
}

void UnmapPixels(void* pixels) {
  if (!pixels) return;
  void* mapped = static_cast<uint8_t*>(pixels) - kMappingHeader;
  munmap(mapped, *static_cast<size_t*>(mapped));
}

// A memory image of its own, rows without padding (bands of it are made over its rows).
QVImageRef OwnImage(int32_t width, int32_t height, uint8_t*& outRows) {
  outRows = nullptr;
  auto* rows = static_cast<uint8_t*>(MapPixels(size_t(width) * size_t(height) * 6));
  if (!rows) return nullptr;
  QVImageRef image = RowsImage({0, 0, width, height}, 16, 3, 0, rows);
  if (!image || QVImageSetFreeCB(image, &UnmapPixels) != 0) {
    if (image) QVImageRelease(image);
    UnmapPixels(rows);
    return nullptr;
  }
  outRows = rows;
  return image;
}

// Gives back the whole pages of [first, end) (they read as zeros after).
void ReleasePages(const uint8_t* first, const uint8_t* end) {
  const uintptr_t page = uintptr_t(sysconf(_SC_PAGESIZE));
  const uintptr_t from = (uintptr_t(first) + page - 1) / page * page, to = uintptr_t(end) / page * page;
  if (to > from) madvise(reinterpret_cast<void*>(from), size_t(to - from), MADV_DONTNEED);
}

bool SameProfile(QVColorProfileRef a, QVColorProfileRef b) {
  if (!a || !b) return a == b;
  QVQtCF::Ref<CFDataRef> da(QVColorProfileCreateICCData(a)), db(QVColorProfileCreateICCData(b));
  return da.get() && db.get() && CFEqual(da.get(), db.get());
}

// The work of one render and its threads' shared state (fMutex guards everything below it).
class Pipeline {
 public:
  // The fixed parts, set before any thread starts.
  int32_t width = 0, height = 0;  // of the working image
  uint8_t* workingRows = nullptr;
  uint8_t* outputRows = nullptr;
  int64_t outputWidth = 0, outputHeight = 0;
  QVColorProfileRef sourceProfile = nullptr;  // borrowed
  QVBlitterRef blitter = nullptr;             // borrowed
  _QVRect source{0, 0, 0, 0};                 // the working image's pixels the blit scales
  std::vector<int32_t> bandNeeds;             // working rows (an end) each output band reads
  std::vector<int32_t> bandFirsts;            // and the first of them
  QVProgressRef progress = nullptr;
  QVImageRef output = nullptr;  // borrowed
  // The conversion of the output into the file's profile, made by the first band that needs it.
  QVColorProfileRef workingProfile = nullptr, fileProfile = nullptr;  // borrowed

  ~Pipeline() {
    stop();
    QVColorConversionDestroy(fIntoWorking);
    QVColorConversionDestroy(fIntoFile);
    if (fDecoded) QVImageRelease(fDecoded);
    UnmapPixels(fDecodedRows);
  }

  void start(int workers) {
    fConverted.assign(size_t((height + kSourceBandRows - 1) / kSourceBandRows), 0);
    fBandsDone.assign(bandNeeds.size(), 0);
    for (int i = 0; i < workers; ++i) fWorkers.emplace_back([this] { work(); });
  }

  // Ends the workers (their queued jobs skipped once a failure is set).
  void stop() {
    {
      std::lock_guard<std::mutex> lock(fMutex);
      fStopping = true;
    }
    fChanged.notify_all();
    for (std::thread& t : fWorkers) t.join();
    fWorkers.clear();
  }

  void fail(int err) {
    {
      std::lock_guard<std::mutex> lock(fMutex);
      if (fFailure == 0) fFailure = err;
    }
    fChanged.notify_all();
  }

  int failure() {
    std::lock_guard<std::mutex> lock(fMutex);
    return fFailure;
  }

  // The decoder's rows (on its thread): into the decoded image, each band of them converted on a
  // worker, after which its pages go back to the system.
  int takeBand(QVImageRef band) {
    if (progress && QVProgressGetCancel(progress)) fail(1007);
    if (int err = failure()) return err;
    const _QVRect rows = QVImageGetBounds(band);
    if (rows.x != 0 || rows.width != width || rows.y != fNextRow || rows.height < 1 ||
        int64_t(rows.y) + rows.height > height)
      return 1005;
    if (!fDecoded) {
      if (int err = makeDecoded(band)) return err;
    } else if (QVImageGetDepth(band) != QVImageGetDepth(fDecoded) ||
               QVImageGetNumPlanes(band) != QVImageGetNumPlanes(fDecoded)) {
      return 1005;
    }
    if (int err = QVImageRead2(band, rows, 0, -1, fDecodedRows + int64_t(rows.y) * fRowBytes, fRowBytes, 0)) return err;
    fNextRow = rows.y + rows.height;
    fTaken.store(fNextRow, std::memory_order_relaxed);
    while (fSubmitted < fNextRow) {
      const int32_t end = std::min(height, fSubmitted + kSourceBandRows);
      if (end > fNextRow) break;
      submitConversion(fSubmitted, end - fSubmitted);
      fSubmitted = end;
    }
    return 0;
  }

  // Rows the decoder handed over so far (all of them once it finished).
  int32_t rowsTaken() const { return fNextRow; }

  // The writer's wait (on its thread) for output rows first .. first + count - 1.
  int waitForOutput(int32_t first, int32_t count) {
    std::unique_lock<std::mutex> lock(fMutex);
    fChanged.wait(lock, [&] { return fFailure != 0 || fOutputReady >= int64_t(first) + count; });
    return fFailure;
  }

  // Waits until every output band is done or something failed: 0 or the failure.
  int waitForAll() {
    std::unique_lock<std::mutex> lock(fMutex);
    fChanged.wait(lock, [&] { return fFailure != 0 || fOutputReady >= outputHeight; });
    return fFailure;
  }

  // Waits until the whole working image is converted or something failed: 0 or the failure.
  int waitForWorking() {
    std::unique_lock<std::mutex> lock(fMutex);
    fChanged.wait(lock, [&] { return fFailure != 0 || fConvertedRows >= height; });
    return fFailure;
  }

  // The file read on this thread, its rows taken as they come (or its whole image at once): 0;
  // kNotStreamed when the document the read made is not the one the header promised (one layer of
  // the working image's size and of sourceProfile, its rows handed over or held whole); the
  // reader's or a step's code. *outRead holds the read's document (null when none was made).
  int readFile(CFURLRef in, int notStreamed, QVDocRef* outRead) {
    QVImageFormatOptionsRef readOptions = QVImageFormatOptionsCreate();
    QVImageFormatOptionsSetRowSink(readOptions, &TakeRowsOf, this);
    QVDocRef read = nullptr;
    int err = QVImageFormatCreateDocFromFile(in, progress, readOptions, &read);
    QVImageFormatOptionsRelease(readOptions);
    *outRead = read;
    if (err == 0 && failure()) err = failure();
    if (err) return err;
    QVImageRef image = read && QVDocGetLayerCount(read) == 1 ? QVLayerGetImage(QVDocGetLayerAtIndex(read, 0)) : nullptr;
    const _QVRect got = image ? QVImageGetBounds(image) : _QVRect{0, 0, 0, 0};
    QVColorProfileRef readProfile = read ? QVDocGetColorProfile(read) : nullptr;
    if (readProfile &&
        (!QVColorProfileIsValid(readProfile) || QVColorProfileGetStandard(readProfile) == kQVColorProfileStandardNone))
      readProfile = nullptr;
    const bool handed = rowsTaken() == height;
    if (!image || got.width != width || got.height != height || !SameProfile(readProfile, sourceProfile) ||
        (!handed && rowsTaken() != 0))
      return notStreamed;
    return handed ? 0 : takeWholeImage(image);
  }

  // The rows of the whole image at once (a read that did not hand its rows over): converted, and
  // the output bands follow.
  int takeWholeImage(QVImageRef image) {
    const int err = GDStackDocBuilder::fillWorkingImage(image, sourceProfile, workingImage(),
                                                        std::max(1, QVProcessGetNumProcessors()));
    if (err) {
      fail(err);
      return err;
    }
    std::lock_guard<std::mutex> lock(fMutex);
    std::fill(fConverted.begin(), fConverted.end(), 1);
    fConvertedRows = height;
    dispatchBands();
    return 0;
  }

  void setWorkingImage(QVImageRef working) { fWorking = working; }
  QVImageRef workingImage() const { return fWorking; }

 private:
  // The decoded image: pages of the system's that only the rows written take, each band's
  // handed back once it is converted (the whole image is never held).
  int makeDecoded(QVImageRef band) {
    _QVImageCreateParams params{};
    if (int err = QVImageGetCreateParams(band, &params)) return err;
    fRowBytes = int64_t(width) * params.channels * (params.depth / 8);
    fMappedBytes = size_t(fRowBytes) * size_t(height);
    fDecodedRows = static_cast<uint8_t*>(MapPixels(fMappedBytes));
    if (!fDecodedRows) return 1002;
    if (QVImageCreateMemory({0, 0, width, height}, params.depth, params.channels, params.colorSpaceType,
                            params.transparency, fDecodedRows, &fDecoded) != 0)
      return 1002;
    // The decoded rows' pages made ahead of the decoder by the workers, so that the decoding
    // thread (whose time is the render's) does not stop to have each fresh page cleared.
    for (int32_t top = 0; top < height; top += kPopulateRows) {
      const int32_t rows = std::min(kPopulateRows, height - top);
      push([this, top, rows] {
        if (top + rows <= fTaken.load(std::memory_order_relaxed)) return 0;  // the decoder was first
        madvise(fDecodedRows + int64_t(top) * fRowBytes, size_t(rows) * size_t(fRowBytes), MADV_POPULATE_WRITE);
        return 0;
      });
    }
    return 0;
  }

  void submitConversion(int32_t top, int32_t rows) {
    push([this, top, rows] {
      // Made by the first band's worker, away from the decoding thread.
      std::call_once(fIntoWorkingMade, [&] {
        fIntoWorkingMadeErr =
            GDStackDocBuilder::createWorkingConversion(fDecoded, sourceProfile, fWorking, &fIntoWorking);
      });
      const int err =
          fIntoWorkingMadeErr ? fIntoWorkingMadeErr : QVColorConversionConvert(fIntoWorking, {0, top, width, rows});
      if (err) return err;
      // The pages wholly inside the band's rows: the decoder writes the next rows beside the last.
      ReleasePages(fDecodedRows + int64_t(top) * fRowBytes, fDecodedRows + int64_t(top + rows) * fRowBytes);
      std::lock_guard<std::mutex> lock(fMutex);
      fConverted[size_t(top / kSourceBandRows)] = 1;
      while (fConvertedRows < height && fConverted[size_t(fConvertedRows / kSourceBandRows)])
        fConvertedRows = std::min(height, fConvertedRows + kSourceBandRows);
      dispatchBands();
      return 0;
    });
  }

  // Queues the output bands whose rows have come (fMutex held).
  void dispatchBands() {
    while (fNextBand < bandNeeds.size() && bandNeeds[fNextBand] <= fConvertedRows) {
      const size_t band = fNextBand++;
      fJobs.emplace_back([this, band] { return renderBand(band); });
    }
    fChanged.notify_all();
  }

  int renderBand(size_t band) {
    const int32_t top = int32_t(band) * kOutputBandRows;
    const int32_t rows = int32_t(std::min<int64_t>(kOutputBandRows, outputHeight - top));
    const _QVRect rect{0, top, int32_t(outputWidth), rows};
    _QVRect core{}, filter{};
    int err = QVBlitterGetSourceROI(blitter, rect, &core, &filter);
    const int64_t rowBytes = int64_t(width) * 6, outRowBytes = outputWidth * 6;
    if (err == 0) {
      const uint8_t* from = workingRows + int64_t(source.y + filter.y) * rowBytes + int64_t(source.x + filter.x) * 6;
      err = QVBlitterBlit(blitter, from, uint32_t(rowBytes), core, filter, outputRows + int64_t(top) * outRowBytes,
                          uint32_t(outRowBytes), rect);
    }
    // A rectangle of the whole output's conversion: the core picks its tables by the image's size.
    if (err == 0) {
      std::call_once(fIntoFileMade, [&] {
        fIntoFileMadeErr = QVColorProfileCreateConversion(workingProfile, fileProfile, output, output,
                                                          kQVColorProfileRenderIntentRelative, &fIntoFile);
      });
      err = fIntoFileMadeErr ? fIntoFileMadeErr : QVColorConversionConvert(fIntoFile, rect);
    }
    if (err) return err;
    std::lock_guard<std::mutex> lock(fMutex);
    fBandsDone[band] = 1;
    while (fDoneBands < fBandsDone.size() && fBandsDone[fDoneBands]) ++fDoneBands;
    // Working rows above those the bands still to finish read are not read again.
    const int32_t unread = fDoneBands < bandFirsts.size() ? bandFirsts[fDoneBands] : height;
    if (unread > fReleasedRows) {
      ReleasePages(workingRows + int64_t(fReleasedRows) * rowBytes, workingRows + int64_t(unread) * rowBytes);
      fReleasedRows = unread;
    }
    fOutputReady = std::min<int64_t>(outputHeight, int64_t(fDoneBands) * kOutputBandRows);
    fChanged.notify_all();
    return 0;
  }

  void push(std::function<int()> job) {
    {
      std::lock_guard<std::mutex> lock(fMutex);
      fJobs.push_back(std::move(job));
    }
    fChanged.notify_one();
  }

  void work() {
    std::unique_lock<std::mutex> lock(fMutex);
    for (;;) {
      fChanged.wait(lock, [&] { return fStopping || !fJobs.empty(); });
      if (fJobs.empty()) return;  // stopping, nothing left
      std::function<int()> job = std::move(fJobs.front());
      fJobs.pop_front();
      if (fFailure != 0) continue;  // nothing more is made once a step failed
      lock.unlock();
      const int err = job();
      lock.lock();
      if (err && fFailure == 0) fFailure = err;
      if (err) fChanged.notify_all();
    }
  }

  static int TakeRowsOf(QVImageRef, QVImageRef band, void* refCon) {
    return static_cast<Pipeline*>(refCon)->takeBand(band);
  }

  QVImageRef fWorking = nullptr;  // borrowed
  // Made by the decoder thread at its first rows, read by the workers' conversions after.
  QVImageRef fDecoded = nullptr;
  QVColorConversionRef fIntoWorking = nullptr, fIntoFile = nullptr;
  std::once_flag fIntoWorkingMade, fIntoFileMade;
  int fIntoWorkingMadeErr = 0, fIntoFileMadeErr = 0;
  uint8_t* fDecodedRows = nullptr;
  size_t fMappedBytes = 0;
  int64_t fRowBytes = 0;
  // The decoder thread's own.
  int32_t fNextRow = 0;
  std::atomic<int32_t> fTaken{0};  // fNextRow, for the workers making pages ahead
  int32_t fSubmitted = 0;          // rows whose conversion is queued

  std::vector<std::thread> fWorkers;
  std::mutex fMutex;
  std::condition_variable fChanged;
  std::deque<std::function<int()>> fJobs;
  bool fStopping = false;
  int fFailure = 0;
  std::vector<char> fConverted;  // each source band converted
  int32_t fConvertedRows = 0;    // working rows converted from the top, without a gap
  size_t fNextBand = 0;          // the next output band to queue
  std::vector<char> fBandsDone;
  size_t fDoneBands = 0;      // output bands done from the top, without a gap
  int64_t fOutputReady = 0;   // output rows done from the top
  int32_t fReleasedRows = 0;  // working rows given back from the top (their whole pages)
};

int GiveRows(QVImageRef, int32_t first, int32_t count, void* refCon) {
  return static_cast<Pipeline*>(refCon)->waitForOutput(first, count);
}

// The file's header, profile and layout without its pixels: null when it does not read.
QVDocRef ReadHeader(CFURLRef in) {
  QVImageFormatOptionsRef options = QVImageFormatOptionsCreate();
  QVImageFormatOptionsSetPreviewTypes(options, kQVPreviewMetaDataOnly);
  QVDocRef doc = nullptr;
  if (QVImageFormatCreateDocFromFile(in, nullptr, options, &doc) != 0 && doc) {
    QVDocRelease(doc);
    doc = nullptr;
  }
  QVImageFormatOptionsRelease(options);
  return doc;
}

}  // namespace

QVColorProfileRef GDStackStreamRender::createFileProfile(QVColorProfileRef source) {
  if (source && QVColorProfileIsValid(source) && QVColorProfileGetStandard(source) != kQVColorProfileStandardNone) {
    QVColorProfileRetain(source);
    return source;
  }
  return QVColorProfileCreateStandard(kQVColorProfileStandardSRGB);
}

QVDocRef GDStackStreamRender::createOutputDoc(QVImageRef pixels, QVColorProfileRef profile) {
  const _QVRect bounds{0, 0, QVImageGetWidth(pixels), QVImageGetHeight(pixels)};
  QVDocRef out = QVDocCreateWithParams(bounds, kQVColorSpaceRGB, 16, 3, 1, 300.0, 300.0);
  QVLayerRef layer = QVDocAddLayerParams(out, CFSTR("Background"), bounds, true, 0, 0, -1);
  QVLayerSetImage(layer, pixels);
  QVDocSetColorProfile(out, profile);
  QVDocSetCompositeImage(out, QVLayerGetImage(layer));
  return out;
}

int GDStackStreamRender::renderFile(CFURLRef in, CFDataRef archive, CFURLRef out, QVImageFormatType type,
                                    QVImageFormatOptionsRef saveOptions, QVProgressRef progress, Result& result,
                                    bool whole) {
  result = Result{};
  if (!in || !out) return 1005;
  QVDocRef doc = nullptr;
  if (!whole) {
    const int err = renderStreamed(in, archive, out, type, saveOptions, progress, result, &doc);
    if (err != kNotStreamed) {
      result.streamed = err == 0;
      return err;
    }
  }
  if (!doc) {
    if (int err = QVImageFormatCreateDocFromFile(in, progress, nullptr, &doc)) return err;
  }
  GDStackDocCtrlr* resize = nullptr;
  const int err = GDStackDocBuilder::makeDocCtrlr(doc, archive, &resize, -1, true);
  QVColorProfileRef fileProfile = createFileProfile(QVDocGetColorProfile(doc));
  QVDocRelease(doc);
  const int made = err ? err : renderWhole(resize, fileProfile, out, type, saveOptions, result);
  QVColorProfileRelease(fileProfile);
  return made;
}

int GDStackStreamRender::renderWhole(GDStackDocCtrlr* resize, QVColorProfileRef fileProfile, CFURLRef out,
                                     QVImageFormatType type, QVImageFormatOptionsRef saveOptions, Result& result) {
  result = Result{};
  if (!resize) return 1005;
  QVImageRef pixels = nullptr;
  int err = resize->createImage(&pixels, nullptr);
  result.cut = resize->scaleWasClamped();
  // The pixels converted in place, in bands over all processors, before the document is made.
  QVColorProfileRef working = resize->colorProfile();
  if (working) QVColorProfileRetain(working);
  resize->Release();
  if (err) {
    if (working) QVColorProfileRelease(working);
    return err;
  }
  // The working copy's blocks back to the system before the conversion's buffers are made.
  QVImageReleaseWaitingMemory();
  err = working ? GDStackDocBuilder::convertProfile(working, fileProfile, pixels, pixels, QVProcessGetNumProcessors())
                : 1026;
  if (working) QVColorProfileRelease(working);
  if (err) {
    QVImageRelease(pixels);
    return err;
  }
  result.bounds = {0, 0, QVImageGetWidth(pixels), QVImageGetHeight(pixels)};
  QVDocRef doc = createOutputDoc(pixels, fileProfile);
  QVImageRelease(pixels);
  QVImageFormatOptionsRef options = saveOptions ? saveOptions : QVImageFormatOptionsCreate();
  err = QVImageFormatSaveDoc(out, type, options, doc, nullptr);
  if (options != saveOptions) QVImageFormatOptionsRelease(options);
  QVDocRelease(doc);
  return err;
}

int GDStackStreamRender::renderStreamed(CFURLRef in, CFDataRef archive, CFURLRef out, QVImageFormatType type,
                                        QVImageFormatOptionsRef saveOptions, QVProgressRef progress, Result& result,
                                        QVDocRef* outDoc) {
  result = Result{};
  if (outDoc) *outDoc = nullptr;
  if (!in || !out) return 1005;
  // Readers that hand their rows over as they decode them, and whose header read is cheap.
  const QVImageFormatType readType = QVImageFormatGetTypeFromPath(in);
  if (readType != kQVImageFormatPNG && readType != kQVImageFormatJPEG) return kNotStreamed;
  QVDocRef header = ReadHeader(in);
  if (!header) return kNotStreamed;
  const _QVRect bounds = QVDocGetBounds(header);
  QVMetaDataOrientation orientation = 1;
  if (QVMetaDataRef metaData = QVDocGetMetaData(header)) QVMetaDataGetOrientation(metaData, &orientation);
  QVColorProfileRef sourceProfile = QVDocGetColorProfile(header);
  if (sourceProfile && (!QVColorProfileIsValid(sourceProfile) ||
                        QVColorProfileGetStandard(sourceProfile) == kQVColorProfileStandardNone))
    sourceProfile = nullptr;  // read as sRGB, as the builder reads it
  if (sourceProfile) QVColorProfileRetain(sourceProfile);
  const bool takes = QVDocGetColorSpaceType(header) == kQVColorSpaceRGB && bounds.width > 0 && bounds.height > 0 &&
                     (orientation < 2 || orientation > 8) && GDStackDocBuilder::convertsIntoWorkingSpace(sourceProfile);
  QVColorProfileRef fileProfile = createFileProfile(QVDocGetColorProfile(header));
  QVDocRelease(header);
  auto releaseProfiles = [&] {
    if (sourceProfile) QVColorProfileRelease(sourceProfile);
    if (fileProfile) QVColorProfileRelease(fileProfile);
  };
  if (!takes) {
    releaseProfiles();
    return kNotStreamed;
  }

  // The resize document over the working image the read will fill, and its render plan.
  uint8_t* workingRows = nullptr;
  QVImageRef working = OwnImage(bounds.width, bounds.height, workingRows);
  if (!working) {
    releaseProfiles();
    return 1002;
  }
  GDStackDocCtrlr* resize = nullptr;
  GDStackDocBuilder builder;
  builder.setWorkingImage(working);
  builder.setPhotoSettings(archive);
  if (progress) builder.setCancelProgress(progress);
  int err = builder.createDocCtrlr(resize);
  GDStackCtrlr* stack = err == 0 ? resize->cropStackCtrlr() : nullptr;
  _QVRect crop{0, 0, 0, 0}, planned{0, 0, 0, 0}, outRect{0, 0, 0, 0};
  GDFilterResize filter;
  if (err == 0 && !stack) err = 1026;
  if (err == 0) err = stack->renderPlan(crop, filter, planned);
  // The settings may turn the layer (a copy of the base then): only the filled base streams.
  // A wrapped or tiled picture is made whole.
  bool streams = err == 0 && stack->baseImage() == working && !filter.passThrough && !resize->tilingEnabled() &&
                 !(stack->galleryWrapBundle() && stack->galleryWrapBundle()->enabled()) &&
                 filter.trueAlgorithm() == kGDAlgorithmBicubic && filter.outputRect(working, outRect);
  QVImageRef output = nullptr;
  uint8_t* outputRows = nullptr;
  QVBlitterRef blitter = nullptr;
  _QVRect source{0, 0, 0, 0}, target{0, 0, 0, 0};
  if (streams) {
    output = OwnImage(outRect.width, outRect.height, outputRows);
    if (!output) err = 1002;
  }
  if (streams && err == 0) {
    filter.bicubicRects(working, output, outRect, source, target);
    streams = source.width > 0 && target.width > 0 && target.width == outRect.width &&
              target.height == outRect.height && (source.width != target.width || source.height != target.height) &&
              QVBlitterSupported(kQVAccelerateBlitModeCubic, 3, 16);
  }
  if (streams && err == 0)
    err = QVBlitterCreate({0, 0, source.width, source.height}, {0, 0, target.width, target.height}, 3, 16,
                          kQVAccelerateBlitModeCubic, &blitter);
  auto releaseAll = [&] {
    if (blitter) QVBlitterRelease(blitter);
    if (output) QVImageRelease(output);
    if (resize) resize->Release();
    QVImageRelease(working);
    releaseProfiles();
  };
  // Another engine's render of the filled base (the enlarger's) takes the read's rows the same
  // way, converted in bands while the file is still read, and then renders, converts and saves the
  // whole working image as the whole road does.
  const bool fills = err == 0 && !streams && stack->baseImage() == working && !filter.passThrough &&
                     !resize->tilingEnabled() &&
                     !(stack->galleryWrapBundle() && stack->galleryWrapBundle()->enabled()) &&
                     filter.trueAlgorithm() != kGDAlgorithmBicubic;
  if (fills) {
    // Every processor for the render, as the whole road's builder allows.
    stack->setMaxCPUs(QVProcessGetNumProcessors());
    QVDocRef read = nullptr;
    {
      Pipeline pipe;
      pipe.width = bounds.width;
      pipe.height = bounds.height;
      pipe.workingRows = workingRows;
      pipe.sourceProfile = sourceProfile;
      pipe.progress = progress;
      pipe.setWorkingImage(working);
      // The decoding thread takes a processor; a few of the rest convert.
      pipe.start(std::clamp(QVProcessGetNumProcessors() - 1, 1, kMostWorkers));
      err = pipe.readFile(in, kNotStreamed, &read);
      if (err) pipe.fail(err);
      if (err == 0) err = pipe.waitForWorking();
      pipe.stop();
      // A read that did not hand its rows over leaves its whole document to the caller's road.
      if (err == kNotStreamed && outDoc && read && pipe.rowsTaken() == 0) *outDoc = QVDocRetain(read);
    }
    if (read) QVDocRelease(read);
    if (err == 0) {
      err = renderWhole(resize, fileProfile, out, type, saveOptions, result);
      resize = nullptr;  // the render took it
    }
    releaseAll();
    if (err != 0 && err != 1007 && err != kNotStreamed) QV_LOG_EVENT(err);
    return err;
  }
  if (err || !streams) {
    releaseAll();
    return err ? err : kNotStreamed;
  }
  result.bounds = outRect;
  result.cut = resize->scaleWasClamped();
  GDFilterResize::engineCounts().bicubic++;

  Pipeline pipe;
  pipe.width = bounds.width;
  pipe.height = bounds.height;
  pipe.workingRows = workingRows;
  pipe.outputRows = outputRows;
  pipe.outputWidth = outRect.width;
  pipe.outputHeight = outRect.height;
  pipe.sourceProfile = sourceProfile;
  pipe.blitter = blitter;
  pipe.source = source;
  pipe.progress = progress;
  pipe.output = output;
  // The conversion the whole road makes of the whole output (GDStackDocBuilder::convertProfile).
  pipe.workingProfile = resize->colorProfile();
  pipe.fileProfile = fileProfile;
  pipe.setWorkingImage(working);
  for (int32_t top = 0; top < outRect.height; top += kOutputBandRows) {
    const _QVRect band{0, top, outRect.width, std::min(kOutputBandRows, outRect.height - top)};
    _QVRect core{}, reads{};
    if ((err = QVBlitterGetSourceROI(blitter, band, &core, &reads))) break;
    pipe.bandNeeds.push_back(source.y + reads.y + reads.height);
    pipe.bandFirsts.push_back(source.y + reads.y);
  }
  if (err) {
    releaseAll();
    return err;
  }
  // The decoding thread and the writer's take two processors; a few of the rest convert and blit.
  pipe.start(std::clamp(QVProcessGetNumProcessors() - 2, 1, kMostWorkers));

  // The writer: a TIFF takes the rows as they are done; another type waits for all of them.
  QVDocRef doc = createOutputDoc(output, fileProfile);
  QVImageFormatOptionsRef options = saveOptions ? saveOptions : QVImageFormatOptionsCreate();
  const bool streamsOut = type == kQVImageFormatTIFF;
  if (streamsOut) QVImageFormatOptionsSetRowSource(options, &GiveRows, &pipe);
  int saved = 0;
  std::thread writer;
  if (streamsOut)
    writer = std::thread([&] {
      saved = QVImageFormatSaveDoc(out, type, options, doc, nullptr);
      if (saved) pipe.fail(saved);
    });

  // The read, on this thread.
  QVDocRef read = nullptr;
  err = pipe.readFile(in, kNotStreamed, &read);
  if (err) pipe.fail(err);
  if (err == 0) err = pipe.waitForAll();
  if (writer.joinable()) writer.join();
  pipe.stop();
  if (err == 0 && !streamsOut) err = QVImageFormatSaveDoc(out, type, options, doc, nullptr);
  if (err == 0 && saved) err = saved;
  if (streamsOut) QVImageFormatOptionsSetRowSource(options, nullptr, nullptr);
  if (options != saveOptions) QVImageFormatOptionsRelease(options);
  QVDocRelease(doc);
  // A read that did not hand its rows over leaves its whole document to the caller's road.
  if (err == kNotStreamed && outDoc && read && pipe.rowsTaken() == 0) *outDoc = QVDocRetain(read);
  if (read) QVDocRelease(read);
  releaseAll();
  if (err != 0 && err != 1007 && err != kNotStreamed) QV_LOG_EVENT(err);
  return err;
}
