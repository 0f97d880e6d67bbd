// The builder's entry points for export and print, and the pixels converted into the working
// space.
#include "GDStackDocBuilder.h"

#include <algorithm>
#include <thread>
#include <vector>

#include "QVLog.h"
#include "QVProcess.h"

namespace {

// The photo's profile (sRGB where it has none or an invalid one) and the working space's, each
// retained for the caller to release.
void RetainConversionProfiles(QVColorProfileRef profile, QVColorProfileRef& from, QVColorProfileRef& to) {
  // An invalid profile counts as absent. Retaining the caller's profile here matches the reference
  // that creating sRGB yields, so callers release from the same way in both cases.
  from = profile && QVColorProfileIsValid(profile) ? profile : nullptr;
  if (from)
    QVColorProfileRetain(from);
  else
    from = QVColorProfileCreateStandard(kQVColorProfileStandardSRGB);
  to = QVColorProfileCreateStandard(kQVColorProfileStandardProPhoto22);
}

}  // namespace

// Copies the source's creation parameters, overrides those the working space fixes, and leaves the
// pixels to fillWorkingImage. The result is handed out only after a successful fill, so on failure
// *outImage stays null.
int GDStackDocBuilder::createWorkingImage(QVImageRef image, QVColorProfileRef profile, QVImageRef* outImage) {
  if (!outImage) return 1005;
  *outImage = nullptr;
  if (!image) return 1005;
  _QVImageCreateParams params{};
  if (int err = QVImageGetCreateParams(image, &params)) return err;
  // A fourth channel passes because the working image gets three channels whatever the source has.
  // Other colour types and depths, such as 32 bits, are refused before anything is allocated.
  if (params.colorSpaceType != kQVColorSpaceRGB || params.channels < 3 || (params.depth != 8 && params.depth != 16)) {
    QV_LOG_EVENT(1052);
    return 1052;
  }
  // Only the size is kept: a 300 x 200 source at (40, 25) gives a working image of 300 x 200 at
  // (0, 0).
  params.bounds = QVImageGetBounds(image);
  params.bounds.x = params.bounds.y = 0;
  params.depth = 16;
  params.channels = 3;
  params.transparency = 0;
  params.dataSourceType = kQVImageDataSourceMemory;
  QVImageRef working = nullptr;
  if (QVImageCreateWithParams3(&params, &working) != 0 || !working) return 1002;
  if (int err = fillWorkingImage(image, profile, working, QVProcessGetNumProcessors())) {
    QVImageRelease(working);
    return err;
  }
  *outImage = working;
  return 0;
}

int GDStackDocBuilder::fillWorkingImage(QVImageRef image, QVColorProfileRef profile, QVImageRef working,
                                        int threads) {
  if (!image || !working) return 1005;
  _QVImageCreateParams own{};
  if (int err = QVImageGetCreateParams(image, &own)) return err;
  // Repeated from createWorkingImage because this method can also be called directly, with a
  // working image the caller made.
  if (own.colorSpaceType != kQVColorSpaceRGB || own.channels < 3 || (own.depth != 8 && own.depth != 16)) {
    QV_LOG_EVENT(1052);
    return 1052;
  }
  QVColorProfileRef from = nullptr;
  QVColorProfileRef to = nullptr;
  RetainConversionProfiles(profile, from, to);
  // Pixels already in the working space are only copied, which takes one depth and one channel
  // count: 8-bit ones are widened first, and the colour channels of pixels with transparency (a
  // layered photo's composite) are copied without it.
  QVImageRef source = image;
  int err = 0;
  bool copied = false;
  // Three-channel ProPhoto pixels still go through convertProfile, with the same standard on both
  // sides. Only another channel count takes copyColourChannels, and copied then keeps
  // convertProfile from running over the result.
  if (from && to && QVColorProfileGetStandard(from) == kQVColorProfileStandardProPhoto22) {
    if (own.depth != 16) err = QVImageConvertToDepth(image, 16, &source);
    if (err == 0 && own.channels != 3) {
      err = copyColourChannels(source, working);
      copied = true;
    }
  }
  if (err == 0 && !copied) err = from && to ? convertProfile(from, to, source, working, threads) : 1002;
  // source differs from image only when the widening to 16 bits replaced it, so this releases the
  // temporary and leaves the caller's image alone.
  if (source != image && source) QVImageRelease(source);
  if (from) QVColorProfileRelease(from);
  if (to) QVColorProfileRelease(to);
  return err;
}

// A null or invalid profile gives true, because RetainConversionProfiles reads both as sRGB.
bool GDStackDocBuilder::convertsIntoWorkingSpace(QVColorProfileRef profile) {
  return !(profile && QVColorProfileIsValid(profile) &&
           QVColorProfileGetStandard(profile) == kQVColorProfileStandardProPhoto22);
}

int GDStackDocBuilder::createWorkingConversion(QVImageRef image, QVColorProfileRef profile, QVImageRef working,
                                               QVColorConversionRef* outConversion) {
  if (!outConversion) return 1005;
  *outConversion = nullptr;
  if (!image || !working) return 1005;
  if (!convertsIntoWorkingSpace(profile)) return 1025;
  QVColorProfileRef from = nullptr;
  QVColorProfileRef to = nullptr;
  RetainConversionProfiles(profile, from, to);
  // The profile pair and the relative intent are those convertProfile uses. Change them in both
  // places together, or rectangles converted this way will no longer match a full fill.
  const int err = from && to ? QVColorProfileCreateConversion(from, to, image, working,
                                                              kQVColorProfileRenderIntentRelative, outConversion)
                             : 1002;
  if (from) QVColorProfileRelease(from);
  if (to) QVColorProfileRelease(to);
  return err;
}

int GDStackDocBuilder::copyColourChannels(QVImageRef source, QVImageRef destination) {
  const _QVRect bounds = QVImageGetBounds(source);
  const _QVRect to = QVImageGetBounds(destination);
  // The band buffer is sized for two bytes a sample, so another source depth is refused. The
  // origins may differ, since each image is addressed from its own bounds below.
  if (QVImageGetDepth(source) != 16 || to.width != bounds.width || to.height != bounds.height) return 1005;
  // Bands of rows: never a second whole image.
  constexpr int kRows = 256;
  const int64_t rowBytes = int64_t(bounds.width) * 3 * 2;
  // A width of 6000 makes rows of 36,000 bytes and a full band of 9,216,000. The inner max keeps
  // the row count at 1 or more when the height is 0, and the loop then copies nothing.
  std::vector<uint8_t> band(size_t(rowBytes) * size_t(std::min(kRows, std::max(1, bounds.height))));
  for (int32_t top = 0; top < bounds.height; top += kRows) {
    // The last band takes what is left: 600 rows are copied as 256, 256 and 88.
    const int32_t rows = std::min(kRows, bounds.height - top);
    if (int err = QVImageRead(source, {bounds.x, bounds.y + top, bounds.width, rows}, 0, 2, band.data(), rowBytes))
      return err;
    if (int err = QVImageWrite(destination, {to.x, to.y + top, to.width, rows}, 0, 2, band.data(), rowBytes)) return err;
  }
  return 0;
}

int GDStackDocBuilder::convertProfile(QVColorProfileRef from, QVColorProfileRef to, QVImageRef source,
                                      QVImageRef destination, int threads) {
  if (!from || !to || !source || !destination) return 1005;
  const _QVRect bounds = QVImageGetBounds(source);
  // Bands of at least 256 rows: fewer threads for small images.
  constexpr int kMinRows = 256;
  // 1000 rows with 8 threads allowed give 1000 / 256 = 3 bands; 100 rows give 0, raised to 1. The
  // inner max keeps the upper limit valid when threads is 0 or negative.
  const int count = std::clamp(bounds.height / kMinRows, 1, std::max(1, threads));
  std::vector<int> results(size_t(count), 0);
  auto convert = [&](int i) {
    // The end of band i is computed by the same formula as the start of band i + 1, so bands
    // neither overlap nor leave gaps: 1000 rows in 3 bands split at 333 and 666. The product is
    // taken in 64 bits so that it cannot overflow.
    const int32_t top = bounds.y + int32_t(int64_t(bounds.height) * i / count);
    const int32_t bottom = bounds.y + int32_t(int64_t(bounds.height) * (i + 1) / count);
    // Each band writes only its own element of results, which is sized beforehand, so no lock is
    // needed.
    results[size_t(i)] =
        QVColorProfileConvertProfile2(from, to, source, destination, {bounds.x, top, bounds.width, bottom - top}, 1,
                                      kQVColorProfileRenderIntentRelative);
  };
  std::vector<std::thread> pool;
  pool.reserve(size_t(count - 1));
  // The calling thread converts band 0 itself, so a single band starts no thread at all.
  for (int i = 1; i < count; ++i) pool.emplace_back(convert, i);
  convert(0);
  // The threads use locals of this call by reference and write results, so all must finish before
  // the results are read or the method returns.
  for (std::thread& t : pool) t.join();
  for (int err : results)
    if (err) return err;
  return 0;
}

int GDStackDocBuilder::makeDocCtrlr(QVImageRef image, QVColorProfileRef profile, CFDataRef archive,
                                    GDStackDocCtrlr** outDoc, int64_t physicalMemory, int threads) {
  if (!outDoc) return 1005;
  *outDoc = nullptr;
  if (!image) return 1005;
  GDStackDocBuilder builder;
  builder.setImage(image);
  // Pixels without a profile of their own hold sRGB.
  QVColorProfileRef srgb = profile ? nullptr : QVColorProfileCreateStandard(kQVColorProfileStandardSRGB);
  // sourcePixels answers 1026 for an image without a profile, so sRGB has to be set explicitly
  // here. The setter retains it, which is why the local reference can go at once.
  builder.setColorProfile(profile ? profile : srgb);
  if (srgb) QVColorProfileRelease(srgb);
  builder.setPhotoSettings(archive);
  builder.setPhysicalMemory(physicalMemory);
  builder.setThreadCount(threads > 0 ? threads : QVProcessGetNumProcessors());
  return builder.createDocCtrlr(*outDoc);
}

int GDStackDocBuilder::makeDocCtrlr(QVDocRef doc, CFDataRef archive, GDStackDocCtrlr** outDoc, int64_t physicalMemory,
                                    bool flatten, int threads) {
  if (!outDoc) return 1005;
  *outDoc = nullptr;
  if (!doc) return 1005;
  GDStackDocBuilder builder;
  builder.setDoc(doc);
  builder.setPhotoSettings(archive);
  builder.setPhysicalMemory(physicalMemory);
  // False does not refuse every layered document: flattenLayers turns the flag on by itself for a
  // PSD or PSB document that comes with an archive.
  builder.setFlatten(flatten);
  builder.setThreadCount(threads > 0 ? threads : QVProcessGetNumProcessors());
  return builder.createDocCtrlr(*outDoc);
}
