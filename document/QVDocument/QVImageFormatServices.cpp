// The image-format C interface's services around reading and writing: thumbnails, types,
// camera support of the raw engine, the log level, format objects and the JPEG content test.
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <climits>
#include <cstdint>
#include <thread>
#include <type_traits>
#include <vector>

#include "CImageDocRawData.h"
#include "CImageFormatDNG.h"
#include "CImageFormatLumora.h"
#include "CImageFormatQVPhoto.h"
#include "CImageFormatRAW.h"
#include "CImagePreviewExtractor.h"
#include "LibRawLibrary.h"
#include "PSDDoc.h"
#include "QVDoc.h"
#include "QVFileMgr.h"
#include "QVGeometry.h"
#include "QVGuard.h"
#include "QVImageFormatCalls.h"
#include "QVLog.h"
#include "QVThread.h"

namespace {
// Checks arguments, presets outputs and passes each request of the C interface to the C++ format
// classes, mostly inside QVGuard, so that callers get a result code. The thumbnail path does its
// own work: it fits a size, creates a small memory image, fills it by averaging or by a bilinear
// blit, adds an alpha plane where one is due, and only then hands the image over. The JPEG test
// goes by file extension first and opens the file only if that does not decide. The log level is
// the one piece of state kept here between calls, and it is atomic so that threads may set and
// read it without a lock.
std::atomic<int32_t> gLogLevel{0};
// Returned by QVImageFormatIsJpeg in place of ENOENT; other open errors go back unchanged.
constexpr int kSourceFileMissing = 1059;

// A thumbnail this many times smaller than its image, or more, is the mean of the pixels each of
// its pixels covers: the filter such a reduction wants, in one pass over the image's rows.
constexpr int32_t kAreaThumbnailFactor = 4;

// Images of this many samples and more are summed on several threads, each a share of the
// thumbnail's rows (the sums, and so the pixels, do not depend on the split).
constexpr size_t kAreaThumbnailThreadSamples = size_t(1) << 22;
// The calling thread counts as one of these, so at most three helpers are started.
constexpr int32_t kAreaThumbnailThreads = 4;

// Fills thumb with the rounded mean of the source block under each of its pixels. The blocks tile
// the source without gap or overlap. fit must be at least 1 and no larger than source in both
// directions: a larger one would give some pixel an empty block and a division by zero. Sample
// must match the image's bytes per plane. Returns 0, or the first error in the order of the
// shares.
template <typename Sample>
int AreaThumbnail(QVImageRef image, const _QVRect& source, QVImageRef thumb, const _QVRect& fit) {
  // A column of 8-bit samples sums in 32 bits for any height an image has; 16-bit ones in 64.
  using Sum = std::conditional_t<sizeof(Sample) == 1, uint32_t, uint64_t>;
  const int32_t planes = QVImageGetNumPlanes(image);
  // One source row across all planes, which lie interleaved: 1000 pixels of 3 planes are 3000
  // samples.
  const size_t channels = size_t(planes), samples = size_t(source.width) * channels;
  // Each thumbnail column's first source column; the last ends at the image's width.
  std::vector<int32_t> columns(size_t(fit.width) + 1);
  // A width of 10 reduced to 3 gives 0, 3, 6, 10, so the columns cover 3, 3 and 4 source pixels.
  // The product is formed in 64 bits because width times x can exceed 32.
  for (int32_t x = 0; x <= fit.width; ++x) columns[size_t(x)] = int32_t(int64_t(source.width) * x / fit.width);
  // A memory image's rows are summed where they lie; any other is read a band at a time.
  const auto* pixels = QVImageGetLoPlane(image) == 0 ? static_cast<const uint8_t*>(QVImageLockBuffer(image)) : nullptr;
  const int64_t rowBytes = pixels ? QVImageGetRowBytes(image) : 0;
  // The direct path steps through memory in whole samples, so a row must hold all the samples read
  // from it and its length must be a multiple of the sample size. A buffer that fails this, one
  // with a negative row length included, is unlocked at once and the image is read in bands
  // instead.
  if (pixels && (rowBytes < int64_t(samples * sizeof(Sample)) || rowBytes % int64_t(sizeof(Sample)) != 0)) {
    QVImageUnlockBuffer(image);
    pixels = nullptr;
  }
  // The source rectangle is in image coordinates while the locked buffer starts at the bounds'
  // origin, so the origin is subtracted when a row's address is formed.
  const _QVRect bounds = QVImageGetBounds(image);
  // Handles the thumbnail rows from first up to but not including last. The scratch vectors belong
  // to the call, so shares running at the same time have no sums or row buffers in common.
  auto rowsOf = [&](int32_t first, int32_t last) -> int {
    std::vector<Sample> band;
    std::vector<Sum> down(samples);
    std::vector<Sample> row(size_t(fit.width) * channels);
    for (int32_t y = first; y < last; ++y) {
      // The bottom of one band is computed just as the top of the next, so no source row is lost
      // or counted twice. With 100 rows reduced to 7, the bands start at 0, 14, 28 and so on, and
      // the last covers 85 to 100.
      const int32_t top = int32_t(int64_t(source.height) * y / fit.height);
      const int32_t bottom = int32_t(int64_t(source.height) * (y + 1) / fit.height);
      const size_t rows = size_t(bottom - top);
      const Sample* lines = nullptr;
      size_t stride = samples;
      if (pixels) {
        lines = reinterpret_cast<const Sample*>(pixels + int64_t(source.y + top - bounds.y) * rowBytes +
                                                int64_t(source.x - bounds.x) * planes * int64_t(sizeof(Sample)));
        // Counted in samples, not bytes, because lines is a Sample pointer; padding at the end of
        // a row is thereby skipped.
        stride = size_t(rowBytes) / sizeof(Sample);
      } else {
        // Bands can differ by one row in height, so the size is set again for each; the vector's
        // memory is reused.
        band.resize(rows * samples);
        // An error ends this share only. The other shares run on, and the caller sees the error
        // after the join.
        if (int err = QVImageRead(image, _QVRect{source.x, source.y + top, source.width, int32_t(rows)}, 0, planes - 1,
                                  band.data(), int64_t(samples * sizeof(Sample))))
          return err;
        lines = band.data();
      }
      // The band's rows summed down each column, then each thumbnail pixel's columns across.
      std::fill(down.begin(), down.end(), Sum(0));
      // Summing down first walks memory row by row and leaves one line of totals to add across.
      // With 8-bit samples a 32-bit total holds 16,843,009 rows of 255.
      for (size_t r = 0; r < rows; ++r) {
        const Sample* line = lines + r * stride;
        for (size_t i = 0; i < samples; ++i) down[i] += line[i];
      }
      for (int32_t x = 0; x < fit.width; ++x) {
        const size_t from = size_t(columns[size_t(x)]), to = size_t(columns[size_t(x) + 1]);
        // The number of source pixels in the block, the same for every plane.
        const uint64_t count = uint64_t(to - from) * rows;
        for (size_t k = 0; k < channels; ++k) {
          uint64_t sum = 0;
          for (size_t c = from; c < to; ++c) sum += down[c * channels + k];
          // Adding half the count rounds to nearest instead of down: 16 pixels that sum to 1000
          // give 1008 / 16 = 63, where plain division would give 62.
          row[size_t(x) * channels + k] = Sample((sum + count / 2) / count);
        }
      }
      // Each share writes rows that no other share touches.
      if (int err = QVImageWrite(thumb, _QVRect{0, y, fit.width, 1}, 0, planes - 1, row.data(),
                                 int64_t(row.size() * sizeof(Sample))))
        return err;
    }
    return 0;
  };
  // An image of 2048 by 1024 with 3 planes has 6,291,456 samples and is split; one of 1024 by 1024
  // has 3,145,728 and stays on the calling thread. The minimum with fit.height gives every thread
  // at least one row.
  const int32_t threads =
      samples * size_t(source.height) >= kAreaThumbnailThreadSamples ? std::min(kAreaThumbnailThreads, fit.height) : 1;
  // Sized before any helper starts, so the slots never move, and each thread writes only its own.
  std::vector<int> results(size_t(threads), 0);
  std::vector<std::thread> helpers;
  // Ten rows on four threads split into 0 to 2, 2 to 5, 5 to 7 and 7 to 10, each end being the
  // next share's start.
  for (int32_t t = 1; t < threads; ++t)
    helpers.emplace_back(
        [&, t] { results[size_t(t)] = rowsOf(fit.height * t / threads, fit.height * (t + 1) / threads); });
  results[0] = rowsOf(0, fit.height / threads);
  // Must come before the unlock and before returning, because the helpers read the locked pixels
  // and hold references to this function's locals.
  for (std::thread& helper : helpers) helper.join();
  if (pixels) QVImageUnlockBuffer(image);
  for (int err : results)
    if (err) return err;
  return 0;
}

// The comparison is case-sensitive and relies on the file manager having normalized the extension.
// A URL that yields no extension matches nothing.
bool ExtensionIs(CFURLRef url, CFStringRef wanted) {
  CFStringRef ext = QVFileMgrGetNormalizedExtCopy(url);
  const bool is = ext && CFStringCompare(ext, wanted, 0) == kCFCompareEqualTo;
  if (ext) CFRelease(ext);
  return is;
}
}  // namespace

// Makes a proportionally fitted thumbnail with the depth, planes and color space of the image,
// except that an alpha plane may be added. A null image has its own code, kQVResultInvalidRequest.
// outImage stays null on every failure; on success the caller receives the reference to the new
// image.
int QVImageFormatCreateThumbnailFromImage(QVImageRef image, int32_t width, int32_t height, QVImageRef* outImage) {
  QV_REQUIRE_ARG(outImage, kQVResultBadParam);
  *outImage = nullptr;
  if (!image) {
    QV_LOG_EVENT(kQVResultInvalidRequest);
    return kQVResultInvalidRequest;
  }
  return QVGuard([&]() -> int {
    const _QVRect source = QVImageGetBounds(image);
    _QVRect fit = QVRectFitInRectProportional(source, _QVRect{0, 0, width, height});
    // A long, thin image can shrink to nothing in one direction: 1000 by 2 scaled to a width of
    // 100 would be 0.2 high. The floor of 1 also keeps the divisions by fit in AreaThumbnail
    // valid.
    if (fit.width < 1) fit.width = 1;
    if (fit.height < 1) fit.height = 1;
    const QVColorSpaceType space = QVImageGetColorSpaceType(image);
    const int32_t transparency = QVImageGetTransparency(image);
    const int32_t planes = QVImageGetNumPlanes(image);
    QVImageRef thumb = nullptr;
    int err = QVImageCreateWithParams2(_QVRect{0, 0, fit.width, fit.height}, QVImageGetDepth(image), planes, space,
                                       transparency, kQVImageDataSourceMemory, &thumb);
    const int32_t bytes = QVImageGetPlaneBytes(image);
    // Both directions must reach the factor. For a thumbnail 1000 wide, a source 4000 wide
    // qualifies and one 3999 wide does not. Samples that are not one or two bytes take the blit at
    // any size, since AreaThumbnail is instantiated only for those two.
    const bool byArea = fit.width * kAreaThumbnailFactor <= source.width &&
                        fit.height * kAreaThumbnailFactor <= source.height && (bytes == 1 || bytes == 2);
    if (!err && byArea)
      err = bytes == 1 ? AreaThumbnail<uint8_t>(image, source, thumb, fit)
                       : AreaThumbnail<uint16_t>(image, source, thumb, fit);
    else if (!err)
      err = QVImageBlit(image, source, thumb, _QVRect{0, 0, fit.width, fit.height}, kQVBlitModeBilinear2);
    // An RGB image marked transparent without its alpha plane gets an opaque one: the blit
    // scales between equal plane counts, so the plane is added to the small result.
    if (!err && space == kQVColorSpaceRGB && planes == 3 && transparency) {
      QVImageRef withAlpha = nullptr;
      err = QVImageCreateCopyAddingChannels(thumb, 1, &withAlpha);
      // The three-plane image is released whether or not the copy succeeded. After a failure thumb
      // may therefore be null, which is why the error path tests it before releasing.
      QVImageRelease(thumb);
      thumb = withAlpha;
    }
    if (err) {
      if (thumb) QVImageRelease(thumb);
      // A cancelled operation is returned to the caller but not logged as an error.
      if (err != kQVResultCancelled) QV_LOG_EVENT(err);
      return err;
    }
    *outImage = thumb;
    return kQVResultOK;
  });
}

QVImageFormatType QVImageFormatGetTypeFromPath(CFURLRef url) { return CImageFormat::GetTypeFromPath(url); }
QVImageFormatType QVImageFormatGetTypeFromName(CFStringRef name) { return CImageFormat::GetTypeFromName(name); }

bool QVImageFormatGetSupportedForPreviewExtraction(CFURLRef url) { return isFormatSupportedForPreviewExtraction(url); }

int QVImageFormatGetRequiresRefImage(CFURLRef url, bool* outRequires) {
  // Cleared before the checks, so a caller that ignores the result code still reads false after a
  // bad argument.
  if (outRequires) *outRequires = false;
  QV_REQUIRE_ARG(url, kQVResultBadParam);
  QV_REQUIRE_ARG(outRequires, kQVResultBadParam);
  return QVGuard([&] { return CImageFormatLumora::IsCameraSupported(url, outRequires); });
}

// Asks the same question as QVImageFormatGetRequiresRefImage, through the overload that takes make
// and model, so no file is needed.
int QVImageFormatIsTier1(CFStringRef make, CFStringRef model, bool* outTier1) {
  if (outTier1) *outTier1 = false;
  QV_REQUIRE_ARG(make, kQVResultBadParam);
  QV_REQUIRE_ARG(model, kQVResultBadParam);
  QV_REQUIRE_ARG(outTier1, kQVResultBadParam);
  return QVGuard([&] { return CImageFormatLumora::IsCameraSupported(make, model, outTier1); });
}

int QVImageFormatGetLensMatch(CFStringRef cameraMake, CFStringRef cameraModel, CFStringRef lensMake,
                              CFStringRef lensModel, float scaleFactor35mm, CFStringRef* outLensID) {
  if (outLensID) *outLensID = nullptr;
  QV_REQUIRE_ARG(outLensID, kQVResultBadParam);
  // The query only borrows the strings and lives on the stack for this one call. Null strings are
  // not rejected here; they go into the query as they are.
  const QVLumoraLensMatch query{cameraMake, cameraModel, lensMake, lensModel, scaleFactor35mm};
  return QVGuard([&] { return CImageFormatLumora::GetLensMatch(&query, outLensID); });
}

int QVImageFormatLookupCameraData(CFStringRef make, CFStringRef model, _QVSize* outSize, float* outValue) {
  // Each output is cleared on its own, so passing one null pointer still leaves the other with a
  // defined value.
  if (outSize) *outSize = _QVSize{0, 0};
  if (outValue) *outValue = 0;
  QV_REQUIRE_ARG(make, kQVResultBadParam);
  QV_REQUIRE_ARG(model, kQVResultBadParam);
  QV_REQUIRE_ARG(outSize, kQVResultBadParam);
  QV_REQUIRE_ARG(outValue, kQVResultBadParam);
  return QVGuard([&] { return CImageFormatLumora::LookupCameraData(make, model, outSize, outValue); });
}

int QVImageFormatGetRawCameraListCopy(CFArrayRef* outList) {
  QV_REQUIRE_ARG(outList, kQVResultBadParam);
  *outList = nullptr;
  return QVGuard([&] { return CImageFormatRAW::GetCameraListCopy(outList); });
}

CFStringRef QVImageFormatGetLibRawVersion(void) {
  return QVGuardValue<CFStringRef>(nullptr, [] { return LibRawLibrary::CopyVersion(); });
}

CFStringRef QVImageFormatCreateQVRawVersion(void) {
  // The string comes from a Core Foundation Create function, so the caller owns it and must
  // release it.
  return CFStringCreateWithFormat(nullptr, nullptr, CFSTR("%d"), CImageFormatLumora::GetQVRawVersion());
}

int QVImageFormatSetRawConfigFiles(CFURLRef cameraList, CFURLRef cameraSpec, CFURLRef isoSpec) {
  return QVGuard([&] {
    // The bitwise operator evaluates both sides, so both classes receive the files even if one
    // reports an error; a logical one could skip the second. The result is zero only if both
    // returned zero.
    return CImageFormatLumora::SetConfigFiles(cameraList, cameraSpec, isoSpec) |
           CImageFormatQVPhoto::SetConfigFiles(cameraList, cameraSpec, isoSpec);
  });
}

bool QVImageFormatIsProxyFile(CFURLRef url) {
  bool proxy = false;
  QVGuard([&] {
    // The answer leaves through the captured variable because QVGuard's own result is a code. If
    // the call does not complete, proxy keeps its initial false.
    proxy = CImageFormatQVPhoto::IsProxyFile(url);
    return 0;
  });
  return proxy;
}

int QVImageFormatIsSmartPhotoPSD(CFURLRef url, bool* outSmartPhoto) {
  QV_REQUIRE_ARG(outSmartPhoto, kQVResultBadParam);
  *outSmartPhoto = false;
  QV_REQUIRE_ARG(url, kQVResultBadParam);
  return QVGuard([&] { return PSDDoc::IsSmartPhotoPSD(url, outSmartPhoto); });
}

int QVImageFormatDisableMatchReference(bool disable) {
  return QVGuard([&] { return CImageFormatLumora::DisableMatchReference(disable); });
}

void QVImageFormatSetLogLevel(int32_t level) { gLogLevel.store(level); }
int32_t QVImageFormatGetLogLevel(void) { return gLogLevel.load(); }

void QVImageFormatRelease(QVImageFormatRef format) {
  // A null handle is accepted silently, without going through QV_REQUIRE_ARG.
  if (format) FormatOf(format)->Release();
}

QVImageFormatType QVImageFormatGetType(QVImageFormatRef format) {
  QV_REQUIRE_ARG(format, kQVImageFormatUnknown);
  return FormatOf(format)->GetType();
}

int QVImageFormatClose(QVImageFormatRef format) {
  QV_REQUIRE_ARG(format, kQVResultBadParam);
  return ImageFormatCall([&] { return FormatOf(format)->Close(); });
}

// Files named jpg or jpeg are reported as JPEG without being opened, so for them the answer says
// nothing about content or even existence. Other files are judged by their first two bytes, FF D8.
int QVImageFormatIsJpeg(CFURLRef url, bool* outIsJpeg) {
  if (outIsJpeg) *outIsJpeg = false;
  QV_REQUIRE_ARG(url, kQVResultBadParam);
  QV_REQUIRE_ARG(outIsJpeg, kQVResultBadParam);
  if (ExtensionIs(url, CFSTR("jpg")) || ExtensionIs(url, CFSTR("jpeg"))) {
    *outIsJpeg = true;
    return kQVResultOK;
  }
  char path[PATH_MAX];
  // Fails if the path does not fit the buffer, which is then reported as a bad parameter.
  if (!CFURLGetFileSystemRepresentation(url, true, reinterpret_cast<UInt8*>(path), sizeof path)) {
    QV_LOG_EVENT(kQVResultBadParam);
    return kQVResultBadParam;
  }
  int fd = -1;
  if (int opened = QVFileMgrOpenRegularFile(path, O_RDONLY, 0, &fd)) {
    int err = opened == ENOENT ? kSourceFileMissing : opened;
    QV_LOG_EVENT(err);
    return err;
  }
  unsigned char head[4] = {};
  // An empty or one-byte file is not an error: n is then below 2, and the answer is false with
  // kQVResultOK.
  ssize_t n = read(fd, head, sizeof head);
  // errno is saved before close, which may overwrite it.
  int err = n < 0 ? errno : 0;
  close(fd);
  if (err) {
    QV_LOG_EVENT(err);
    return err;
  }
  *outIsJpeg = n > 1 && head[0] == 0xFF && head[1] == 0xD8;
  return kQVResultOK;
}

// Marks the URL as in progress for the current thread for as long as the object lives. The
// destructor asks for the thread ID again, so the scope must end on the thread that began it for
// the two calls to match.
ImageFormatReadingScope::ImageFormatReadingScope(CFURLRef url) : fURL(url) {
  QVDocAddInProgress(fURL, QVThreadGetCurrentThreadID());
}
ImageFormatReadingScope::~ImageFormatReadingScope() { QVDocRemoveInProgress(fURL, QVThreadGetCurrentThreadID()); }

int QVImageFormatBuildRawProxyFromData(QVDocRawDataRef rawData, int32_t value, const QVRAWPARAMETERS* rawParams,
                                       QVProgressRef progress, QVImageRef* outImage) {
  if (outImage) *outImage = nullptr;
  // A null handle and a handle without a record both end as a null record, so one test covers
  // them.
  QVLumoraData* record = rawData ? reinterpret_cast<CImageDocRawData*>(rawData)->GetRecord() : nullptr;
  if (!record || !outImage) {
    QV_LOG_EVENT(kQVResultBadParam);
    return kQVResultBadParam;
  }
  // The engine gets a pointer to this copy, so the caller's const parameters cannot be changed
  // through it. Null parameters stay null rather than turning into a zeroed set.
  QVRAWPARAMETERS copy{};
  if (rawParams) copy = *rawParams;
  return QVGuard([&] {
    return CImageFormatLumora::BuildProxyFromData(record, value, rawParams ? &copy : nullptr, progress, outImage);
  });
}

// The 9 and 3 in the array parameters are not enforced by the language; callers must supply that
// many floats.
int QVImageFormatCreateLinearImageInfo(const float colorMatrix[9], const float neutral[3], uint32_t illuminant,
                                       uint32_t whiteLevel, QVLinearImageInfoRef* outInfo) {
  if (outInfo) *outInfo = nullptr;
  return QVGuard(
      [&] { return CImageFormatDNG::CreateLinearImageInfo(colorMatrix, neutral, illuminant, whiteLevel, outInfo); });
}

int QVImageFormatGetRawSceneInfo(CFURLRef url, struct _QVLumoraSceneInfo* outInfo) {
  // Both pointers are passed on unchecked, and outInfo is not cleared first, so its content after
  // an error depends on GetSceneInfo.
  return QVGuard([&] { return CImageFormatLumora::GetSceneInfo(url, outInfo); });
}

int QVImageFormatDecodeRawScene(CFURLRef url, bool halfSize, bool removeHotPixels, int32_t threadCount,
                                QVProgressRef progress, QVImageRef* outImage, struct _QVLumoraSceneInfo* outInfo) {
  // Only the image is cleared in advance; outInfo goes to DecodeScene as the caller left it.
  if (outImage) *outImage = nullptr;
  return QVGuard([&] {
    return CImageFormatLumora::DecodeScene(url, halfSize, removeHotPixels, threadCount, progress, outImage, outInfo);
  });
}
