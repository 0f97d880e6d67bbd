// A raw layer kept raw in a layered file: the mosaic of its decode, its settings archive and a
// description of the raw (frame, camera colour, lens, the layer's placement) in its file layer.
#include "QVStackRawLayer.h"

#include <QBuffer>
#include <QByteArray>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonValue>

#include <algorithm>
#include <cmath>
#include <functional>
#include <thread>
#include <vector>

#include "PCStackCtrlr.h"
#include "QVCoreStackLayer.h"
#include "QVImage.h"
#include "QVImageLimits.h"
#include "QVLayer.h"
#include "QVLog.h"
#include "QVQtCF.h"
#include "QVRawImageInfo.h"
#include "model/QVStackCtrlrPixels.h"
#include "render/QVStackSource.h"

namespace {
// Turns a raw layer into a file layer that keeps its sensor data, and turns such a file layer back
// into a source. Saving decodes the stack, reduces the decode to one sample per site, and attaches
// the settings archive and a JSON description as a smart item. Opening finds that item by its
// plugin ID, checks the description against the layer's pixels, picks the sites out of the pixels
// again and demosaics them into a new stage 1. DescriptionOf and ReadDescription must agree on
// keys, array lengths and element order, and both directions share one filter pattern.
constexpr int kDescriptionVersion = 1;
// The mosaic's filter colours (0 red, 1 green, 2 blue) by (row & 1) * 2 + (column & 1): RGGB,
// the sensor information's pattern 0.
constexpr int kPattern = 0;
// MosaicOf, MosaicFromPixels and Demosaic all index this table, and store writes kPattern into the
// file, so the two constants have to change together. Row 3, column 2 gives 1 * 2 + 0 = 2, a green
// site.
constexpr int kPatternColours[4] = {0, 1, 1, 2};
// Images are read and written in bands of this many rows, which bounds the sample buffers to width
// * 256 * 3 values. Filter colours are taken from the row in the whole frame, not in the band, so
// the band height does not affect the pattern.
constexpr int32_t kBandRows = 256;
// A description is a small record; anything larger is no description of ours.
constexpr qsizetype kLargestDescription = qsizetype(64) << 20;

// Qt writes a NaN or an infinity as JSON null, which ReadNumbers then refuses because it is not a
// double.
QJsonArray Numbers(const double* values, int count) {
  QJsonArray array;
  for (int i = 0; i < count; ++i) array.append(values[i]);
  return array;
}

// count finite numbers of the key into out; false for anything else.
bool ReadNumbers(const QJsonObject& root, const char* key, double* out, int count) {
  // On false, out may already hold the numbers before the bad one, so a caller has to drop the
  // whole record and not use what was filled.
  const QJsonValue value = root.value(QLatin1String(key));
  if (!value.isArray()) return false;
  const QJsonArray array = value.toArray();
  if (array.size() != count) return false;
  for (int i = 0; i < count; ++i) {
    if (!array[i].isDouble() || !std::isfinite(array[i].toDouble())) return false;
    out[i] = array[i].toDouble();
  }
  return true;
}

// The preview's luminance kept: at most this many of its quantiles.
constexpr size_t kPreviewQuantiles = 1024;

// Widths, heights and the matrices are those of the sensor frame; the orientation is stored beside
// them and not applied. The optional keys, previewLuminance and mask, are left out when there is
// nothing to store.
QByteArray DescriptionOf(const QVStackSource::Description& d, const QVCoreStackLayer& layer,
                         const std::vector<float>& previewSorted) {
  QJsonObject root;
  if (!previewSorted.empty()) {
    QJsonArray quantiles;
    const size_t n = previewSorted.size(), k = std::min(n, kPreviewQuantiles);
    // Picks k evenly spaced entries, first and last included: with n = 5000 and k = 1024, i = 1
    // takes entry 4999 / 1023 = 4 and i = 1023 takes entry 4999. Up to 1024 entries are kept as
    // they are. A single entry takes index 0, which avoids dividing by k - 1 = 0. The input must
    // be in ascending order, since ReadDescription refuses a falling list.
    for (size_t i = 0; i < k; ++i) quantiles.append(double(previewSorted[k > 1 ? i * (n - 1) / (k - 1) : 0]));
    root.insert(QStringLiteral("previewLuminance"), quantiles);
  }
  root.insert(QStringLiteral("version"), kDescriptionVersion);
  root.insert(QStringLiteral("width"), d.fullSize.width);
  root.insert(QStringLiteral("height"), d.fullSize.height);
  root.insert(QStringLiteral("orientation"), d.orientation);
  const double mul[3] = {d.referenceMul[0], d.referenceMul[1], d.referenceMul[2]};
  root.insert(QStringLiteral("multipliers"), Numbers(mul, 3));
  root.insert(QStringLiteral("cameraFromXYZ"), Numbers(d.cameraFromXYZ.data(), 9));
  root.insert(QStringLiteral("xyzFromBalanced"), Numbers(d.xyzFromBalanced.data(), 9));
  root.insert(QStringLiteral("balanceWhite"), Numbers(d.balanceWhite.data(), 3));
  root.insert(QStringLiteral("cameraMake"), d.lens.cameraMake);
  root.insert(QStringLiteral("cameraModel"), d.lens.cameraModel);
  root.insert(QStringLiteral("lensMake"), d.lens.lensMake);
  root.insert(QStringLiteral("lensModel"), d.lens.lensModel);
  root.insert(QStringLiteral("focalLength"), double(d.lens.focalLength));
  const double origin[2] = {layer.origin().x, layer.origin().y};
  root.insert(QStringLiteral("origin"), Numbers(origin, 2));
  const QVOrientation t = layer.transform();
  // The seven values are read back by position, so this order must match the one ReadDescription
  // uses to fill placed.transform.
  const double transform[7] = {t.translationX, t.translationY, t.scaleX, t.scaleY, t.centerX, t.centerY, t.angle};
  root.insert(QStringLiteral("transform"), Numbers(transform, 7));
  if (layer.hasMask()) {
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    // JSON holds text, so the PNG bytes go in as base64. If the PNG cannot be written the key is
    // left out and the layer reads back with a null mask.
    if (layer.mask().save(&buffer, "PNG")) root.insert(QStringLiteral("mask"), QString::fromLatin1(png.toBase64()));
  }
  return QJsonDocument(root).toJson(QJsonDocument::Compact);
}

// The description's raw and placement; false for one that does not read whole.
bool ReadDescription(CFDataRef data, QVStackSource::Description& d, QVStackRawLayer::Stored& placed) {
  // The length is tested before parsing, so an oversized blob costs no parse. A false from any
  // later check can leave d and placed partly filled.
  if (!data || CFDataGetLength(data) <= 0 || CFDataGetLength(data) > kLargestDescription) return false;
  QJsonParseError error{};
  const QJsonDocument json = QJsonDocument::fromJson(QVQtCF::toByteArray(data), &error);
  if (error.error != QJsonParseError::NoError || !json.isObject()) return false;
  const QJsonObject root = json.object();
  // A missing or non-integer version reads as -1 and is refused like any other version. A change
  // of the format that old readers would misread needs a new number here.
  if (root.value(QStringLiteral("version")).toInt(-1) != kDescriptionVersion) return false;
  const int width = root.value(QStringLiteral("width")).toInt(0), height = root.value(QStringLiteral("height")).toInt(0);
  const int orientation = root.value(QStringLiteral("orientation")).toInt(0);
  // The product is formed in 64 bits because two valid ints can overflow 32: 70000 * 70000 is 4.9
  // billion. Missing sizes read as 0 and are refused too.
  if (width <= 0 || height <= 0 || int64_t(width) * height > QVImageGetPixelLimit()) return false;
  if (orientation < 1 || orientation > 8) return false;
  double mul[3], white[3], origin[2], transform[7];
  // All six arrays are required, and one with a wrong length or a non-finite entry rejects the
  // description.
  if (!ReadNumbers(root, "multipliers", mul, 3) || !ReadNumbers(root, "cameraFromXYZ", d.cameraFromXYZ.data(), 9) ||
      !ReadNumbers(root, "xyzFromBalanced", d.xyzFromBalanced.data(), 9) || !ReadNumbers(root, "balanceWhite", white, 3) ||
      !ReadNumbers(root, "origin", origin, 2) || !ReadNumbers(root, "transform", transform, 7))
    return false;
  for (double m : mul)
    if (!(m > 0)) return false;
  for (double w : white)
    if (!(w > 0)) return false;
  d.fullSize = {width, height};
  d.orientation = orientation;
  for (int c = 0; c < 3; ++c) {
    d.referenceMul[size_t(c)] = float(mul[c]);
    d.balanceWhite[size_t(c)] = white[c];
  }
  d.lens.cameraMake = root.value(QStringLiteral("cameraMake")).toString();
  d.lens.cameraModel = root.value(QStringLiteral("cameraModel")).toString();
  d.lens.lensMake = root.value(QStringLiteral("lensMake")).toString();
  d.lens.lensModel = root.value(QStringLiteral("lensModel")).toString();
  const double focal = root.value(QStringLiteral("focalLength")).toDouble(0);
  // An unusable focal length becomes 0 and does not reject the layer, unlike the colour data
  // above: 50 stays 50, while a missing, negative or huge value gives 0.
  d.lens.focalLength = std::isfinite(focal) && focal > 0 && focal < 1e5 ? float(focal) : 0.0f;
  placed.origin = {float(origin[0]), float(origin[1])};
  placed.transform = {float(transform[0]), float(transform[1]), float(transform[2]), float(transform[3]),
                      float(transform[4]), float(transform[5]), float(transform[6])};
  placed.previewLuminance.clear();
  if (root.contains(QStringLiteral("previewLuminance"))) {
    const QJsonValue value = root.value(QStringLiteral("previewLuminance"));
    const QJsonArray quantiles = value.toArray();
    if (!value.isArray() || size_t(quantiles.size()) > kPreviewQuantiles) return false;
    for (const QJsonValue& q : quantiles) {
      // Anything that is not a number reads as -1 and fails the range test. Values must lie in 0
      // to 1 and never fall; equal neighbours are accepted, and the order is compared in float,
      // the precision they are kept in.
      const double v = q.toDouble(-1);
      if (!q.isDouble() || !(v >= 0 && v <= 1) ||
          (!placed.previewLuminance.empty() && float(v) < placed.previewLuminance.back()))
        return false;
      placed.previewLuminance.push_back(float(v));
    }
  }
  placed.mask = QImage();
  if (root.contains(QStringLiteral("mask"))) {
    const QByteArray png = QByteArray::fromBase64(root.value(QStringLiteral("mask")).toString().toLatin1());
    QImage mask;
    // A mask that is present but does not decode rejects the whole description, so a layer is not
    // opened with its mask silently lost. No mask key leaves a null image.
    if (!mask.loadFromData(png, "PNG")) return false;
    placed.mask = mask.convertToFormat(QImage::Format_Grayscale8);
  }
  return true;
}

// The file layer's smart item of ours (borrowed), or null.
QVLayerSmartItemRef SettingsItem(QVLayerRef fileLayer) {
  // A null layer, a layer without smart data and an empty list all end in null. The first match is
  // returned, and the caller must not release it.
  CFArrayRef items = fileLayer && QVLayerGetSmart(fileLayer) ? QVLayerGetSmartItems(fileLayer) : nullptr;
  for (CFIndex i = 0, n = items ? CFArrayGetCount(items) : 0; i < n; ++i) {
    auto item = static_cast<QVLayerSmartItemRef>(const_cast<void*>(CFArrayGetValueAtIndex(items, i)));
    CFStringRef id = item ? QVLayerSmartItemGetPluginID(item) : nullptr;
    // CFEqual compares the characters, so an ID that came from a file matches although it is a
    // different string object.
    if (id && CFEqual(id, QVStackRawLayer::settingsItemID())) return item;
  }
  return nullptr;
}

// The sensor mosaic of a stage 1: at each site the sample of the colour its filter passes.
int MosaicOf(QVImageRef stage, QVImageRef& outMosaic) {
  // On success the caller owns one reference to outMosaic; on failure it stays null and the partly
  // written mosaic is released.
  outMosaic = nullptr;
  // The stage's bounds need not start at zero, but the mosaic does. The pattern is counted from
  // the image's own top left corner, so b.x and b.y go into the read and not into the colour
  // lookup.
  const _QVRect b = QVImageGetBounds(stage);
  QVImageRef mosaic = nullptr;
  if (int err = QVImageCreateWithParams2({0, 0, b.width, b.height}, 16, 1, kQVColorSpaceGray, 0,
                                         kQVImageDataSourceTiled, &mosaic))
    return err;
  std::vector<uint16_t> rgb, sites;
  int err = 0;
  for (int32_t y = 0; y < b.height && !err; y += kBandRows) {
    const int32_t count = std::min(kBandRows, b.height - y);
    rgb.resize(size_t(b.width) * size_t(count) * 3);
    sites.resize(size_t(b.width) * size_t(count));
    // Three interleaved 16-bit planes make 6 bytes a pixel, hence the row stride of width * 6.
    err = QVImageRead(stage, {b.x, b.y + y, b.width, count}, QVImageGetLoPlane(stage), QVImageGetLoPlane(stage) + 2,
                      rgb.data(), int64_t(b.width) * 6);
    for (int32_t r = 0; r < count && !err; ++r)
      for (int32_t x = 0; x < b.width; ++x) {
        const size_t at = size_t(r) * size_t(b.width) + size_t(x);
        // With y = 256, r = 1 and x = 1 the lookup is 1 * 2 + 1 = 3, blue, so the site takes the
        // third value of its pixel. The other two channels are dropped, as they were interpolated.
        sites[at] = rgb[at * 3 + size_t(kPatternColours[((y + r) & 1) * 2 + (x & 1)])];
      }
    if (!err) err = QVImageWrite2(mosaic, {0, y, b.width, count}, 0, 0, sites.data(), int64_t(b.width) * 2, 0);
  }
  if (err) {
    QVImageRelease(mosaic);
    return err;
  }
  outMosaic = mosaic;
  return 0;
}
// The mosaic a stored layer's pixels carry: the reader demosaiced it, keeping each site's own
// sample in its filter's channel.
int MosaicFromPixels(QVImageRef pixels, std::vector<uint16_t>& outSites) {
  const _QVRect b = QVImageGetBounds(pixels);
  // The inverse of Demosaic: it depends on each site's measured sample lying unchanged in the
  // channel of its filter. Pixels altered after saving would give altered sites.
  outSites.assign(size_t(b.width) * size_t(b.height), 0);
  // Sized once for a full band; a shorter last band uses the front of it.
  std::vector<uint16_t> rgb(size_t(b.width) * size_t(kBandRows) * 3);
  for (int32_t y = 0; y < b.height; y += kBandRows) {
    const int32_t count = std::min(kBandRows, b.height - y);
    if (int err = QVImageRead(pixels, {b.x, b.y + y, b.width, count}, QVImageGetLoPlane(pixels),
                              QVImageGetLoPlane(pixels) + 2, rgb.data(), int64_t(b.width) * 6))
      return err;
    for (int32_t r = 0; r < count; ++r)
      for (int32_t x = 0; x < b.width; ++x) {
        const size_t at = size_t(r) * size_t(b.width) + size_t(x);
        outSites[size_t(y + r) * size_t(b.width) + size_t(x)] =
            rgb[at * 3 + size_t(kPatternColours[((y + r) & 1) * 2 + (x & 1)])];
      }
  }
  return 0;
}

// The stage 1 of a mosaic. Green first, where it is missing along the direction (across the row
// or down the column) in which the picture changes least, corrected by the site's own colour; red
// and blue then from their neighbours' differences to green, so an edge keeps one place in every
// channel and shows no colour fringe. The frame is mirrored past its edges, keeping the pattern.
int Demosaic(const std::vector<uint16_t>& sites, int32_t width, int32_t height, QVImageRef& outStage) {
  outStage = nullptr;
  // Mirrors about the edge site without repeating it, so a step of -1 lands on 1 and, at width 10,
  // column 10 lands on 8. Odd stays odd and even stays even, so the mirrored site has the expected
  // filter colour. The clamp keeps the index in range for frames too small for one reflection to
  // land inside.
  auto index = [&](int32_t x, int32_t y) {
    if (x < 0) x = -x;
    if (x >= width) x = 2 * (width - 1) - x;
    if (y < 0) y = -y;
    if (y >= height) y = 2 * (height - 1) - y;
    return size_t(std::clamp(y, 0, height - 1)) * size_t(width) + size_t(std::clamp(x, 0, width - 1));
  };
  // Inside the frame by two sites a sample is read directly; only the border mirrors.
  auto site = [&](int32_t x, int32_t y) {
    // A negative coordinate becomes a very large unsigned number, so one comparison per axis tests
    // both ends.
    if (uint32_t(x) < uint32_t(width) && uint32_t(y) < uint32_t(height))
      return int32_t(sites[size_t(y) * size_t(width) + size_t(x)]);
    return int32_t(sites[index(x, y)]);
  };
  // Also right for coordinates outside the frame: -1 & 1 is 1, the parity of the mirrored site.
  auto colour = [](int32_t x, int32_t y) { return kPatternColours[(y & 1) * 2 + (x & 1)]; };
  // hardware_concurrency may return 0 when the count is unknown, so at least one worker is
  // assumed.
  const int workers = std::clamp(int(std::thread::hardware_concurrency()), 1, 8);
  // Rows run at the same time and in no fixed order, so a row function may write its own row and
  // nothing another row reads. The joins make the call return after all rows are done, which also
  // keeps the captured references valid.
  auto parallelRows = [&](int32_t count, const std::function<void(int32_t)>& row) {
    std::vector<std::thread> threads;
    // Rounded up so no row is left over: 10 rows on 4 workers gives shares of 3, 3, 3 and 1. With
    // few rows fewer threads are started.
    const int32_t share = (count + workers - 1) / workers;
    for (int32_t first = 0; first < count; first += share)
      threads.emplace_back([&, first] {
        for (int32_t r = first; r < std::min(count, first + share); ++r) row(r);
      });
    for (std::thread& t : threads) t.join();
  };
  // Green is finished for the whole frame before red and blue start, because fromDifferences reads
  // it one row above and below. Kept as int32_t so differences can go negative.
  std::vector<int32_t> green(sites.size());
  parallelRows(height, [&](int32_t y) {
    for (int32_t x = 0; x < width; ++x) {
      if (colour(x, y) == 1) {
        green[size_t(y) * size_t(width) + size_t(x)] = site(x, y);
        continue;
      }
      // A red or blue site: the nearest sites along the row and the column are green, and those
      // two steps away have the site's own colour.
      const int32_t c = 2 * site(x, y);
      const int32_t h = site(x - 1, y) + site(x + 1, y), v = site(x, y - 1) + site(x, y + 1);
      // Twice the site less its own-colour neighbours: positive where the site is brighter than
      // they are, and zero on an even slope.
      const int32_t hc = c - site(x - 2, y) - site(x + 2, y), vc = c - site(x, y - 2) - site(x, y + 2);
      const int32_t dh = std::abs(site(x - 1, y) - site(x + 1, y)) + std::abs(hc);
      const int32_t dv = std::abs(site(x, y - 1) - site(x, y + 1)) + std::abs(vc);
      // All three forms are four times the green estimate. With green 100 and 100 beside the site,
      // 50 at the site and 40 two steps either way, h = 200 and hc = 20, so along = 420 and green
      // = 422 / 4 = 105. The smaller change wins, and a tie averages both directions. The clamp is
      // needed because the correction can push past either end.
      const int32_t along = dh < dv ? 2 * h + hc : dv < dh ? 2 * v + vc : h + v + (hc + vc) / 2;
      green[size_t(y) * size_t(width) + size_t(x)] = std::clamp((along + 2) / 4, 0, 65535);
    }
  });
  auto g = [&](int32_t x, int32_t y) {
    if (uint32_t(x) < uint32_t(width) && uint32_t(y) < uint32_t(height))
      return green[size_t(y) * size_t(width) + size_t(x)];
    return green[index(x, y)];
  };
  // The colour c at (x, y) from the sites of c among the eight neighbours: its difference to green.
  auto fromDifferences = [&](int32_t x, int32_t y, int c) {
    int32_t sum = 0, count = 0;
    for (int32_t dy = -1; dy <= 1; ++dy)
      for (int32_t dx = -1; dx <= 1; ++dx)
        if ((dx || dy) && colour(x + dx, y + dy) == c) {
          sum += site(x + dx, y + dy) - g(x + dx, y + dy);
          ++count;
        }
    // Rounds half away from zero on both sides of it: a sum of 7 over 4 gives 9 / 4 = 2, and -3
    // over 2 gives -4 / 2 = -2. A plain division would pull negative differences towards zero.
    return count ? std::clamp(g(x, y) + (sum + (sum >= 0 ? count / 2 : -count / 2)) / count, 0, 65535) : g(x, y);
  };
  QVImageRef stage = nullptr;
  if (int err = QVImageCreateWithParams2({0, 0, width, height}, 16, 3, kQVColorSpaceRGB, 0, kQVImageDataSourceTiled,
                                         &stage))
    return err;
  std::vector<uint16_t> rows(size_t(width) * size_t(kBandRows) * 3);
  int err = 0;
  for (int32_t top = 0; top < height && !err; top += kBandRows) {
    const int32_t count = std::min(kBandRows, height - top);
    // The band is filled completely before it is written, so the image calls stay on the calling
    // thread.
    parallelRows(count, [&](int32_t r) {
      const int32_t y = top + r;
      uint16_t* out = &rows[size_t(r) * size_t(width) * 3];
      for (int32_t x = 0; x < width; ++x, out += 3) {
        // The measured sample goes out untouched in its own channel; at a green site g returns the
        // copied sample. MosaicOf on this stage therefore gives the same sites back.
        const int own = colour(x, y);
        out[1] = uint16_t(g(x, y));
        out[0] = uint16_t(own == 0 ? site(x, y) : fromDifferences(x, y, 0));
        out[2] = uint16_t(own == 2 ? site(x, y) : fromDifferences(x, y, 2));
      }
    });
    err = QVImageWrite2(stage, {0, top, width, count}, 0, 2, rows.data(), int64_t(width) * 6, 0);
  }
  if (err) {
    QVImageRelease(stage);
    return err;
  }
  outStage = stage;
  return 0;
}
}  // namespace

namespace QVStackRawLayer {

// This ID is written into files and is how SettingsItem finds the layer again; with another value,
// layers already saved would open as pixels.
CFStringRef settingsItemID() { return CFSTR("com.vintrel.develop.raw-layer"); }

// Returns 0 with the file layer unchanged when the stack has no raw source or the rendered image
// is not 16-bit, so 0 does not mean that raw data was stored. The decode, archive and mosaic are
// made before the layer is touched, so a failure in any of them leaves it as it was.
int store(const QVCoreStackLayer& layer, QVLayerRef fileLayer, QVProgressRef progress) {
  PCStackCtrlr* stack = layer.stackCtrlr();
  QVStackSource* source = stack && stack->pixels() ? stack->pixels()->source.get() : nullptr;
  QVImageRef rendered = fileLayer ? QVLayerGetImage(fileLayer) : nullptr;
  if (!source || !source->isRaw() || !rendered || QVImageGetDepth(rendered) != 16) return 0;
  if (int err = source->decode(QVStackSource::Decode::kFull, progress)) return err;
  QVImageRef stage = source->stageOne(QVStackSource::Decode::kFull);
  const QVStackSource::Description d = source->description();
  // The description's size must equal the stage's, because read compares that size with the
  // layer's pixels and would refuse the layer on opening.
  if (!stage || QVImageGetWidth(stage) != d.fullSize.width || QVImageGetHeight(stage) != d.fullSize.height) {
    QV_LOG_EVENT(kQVResultInconsistent);
    return kQVResultInconsistent;
  }
  CFDataRef archive = nullptr;
  if (int err = stack->createArchive(archive)) return err;
  QVQtCF::Ref<CFDataRef> heldArchive(archive);
  QVImageRef mosaic = nullptr;
  if (int err = MosaicOf(stage, mosaic)) {
    QV_LOG_EVENT(err);
    return err;
  }
  // The writer keeps the mosaic in the layer's first channel over a frame of the sensor's size;
  // turned upright only by the description, so the mosaic always lies as the sensor does.
  QVCFAImageInfoRef cfa = QVCFAImageInfoCreate();
  QVCFAImageInfoSetVersion(cfa, 2);
  QVCFAImageInfoSetPattern(cfa, kPattern);
  QVCFAImageInfoSetFixHotPixels(cfa, source->removesHotPixels());
  QVCFAImageInfoSetOrientation(cfa, 1);
  QVCFAImageInfoSetImage(cfa, mosaic);
  // Gives up the reference MosaicOf returned; the mosaic is not used here after this.
  QVImageRelease(mosaic);
  QVLayerSetCFAImageInfo(fileLayer, cfa);
  QVCFAImageInfoRelease(cfa);
  // Replaces the upright render with the sensor-frame stage, and the bounds follow it. Placement,
  // orientation and mask now come from the description.
  QVLayerSetImage(fileLayer, stage);
  QVLayerSetBounds(fileLayer, QVImageGetBounds(stage));
  if (QVLayerGetLayerMask(fileLayer)) QVLayerRemoveLayerMask(fileLayer);

  // What "AI Match" matches (read now when it has not been): the raw file is not in the layer.
  const bool preview = stack->hasEmbeddedPreview();
  // hasEmbeddedPreview has to run before previewLuminance is taken. Without a preview an empty
  // list is passed and the key is left out.
  QVQtCF::Ref<CFDataRef> description(
      QVQtCF::createData(DescriptionOf(d, layer, preview ? stack->pixels()->previewLuminance : std::vector<float>())));
  QVLayerSmartItemRef item = QVLayerSmartItemCreate();
  QVLayerSmartItemSetPluginID(item, settingsItemID());
  // The archive goes into the item's data and the description into its extended data; read and
  // createSource fetch them from the same two places.
  QVLayerSmartItemSetData(item, archive);
  QVLayerSmartItemSetDataExtended(item, description.get());
  QVLayerSmartItemSetVisible(item, true);
  // A smart layer of one item (the layer's own item list holds it as the document's objects are held).
  QVLayerSmartInfoRef info = QVLayerSmartInfoCreateWithParams(1, nullptr);
  const int err = info ? 0 : kQVResultNotCreated;
  if (info) {
    QVLayerSetSmartInfo(fileLayer, info);
    QVLayerSmartInfoRelease(info);
    QVLayerInsertSmartItem(fileLayer, item, -1);
  }
  QVLayerSmartItemRelease(item);
  if (err) QV_LOG_EVENT(err);
  return err;
}

// False means the layer is to be opened as ordinary pixels. out may be null for a plain test, and
// it is written when every check has passed.
bool read(QVLayerRef fileLayer, Stored* out) {
  QVLayerSmartItemRef item = SettingsItem(fileLayer);
  QVImageRef pixels = fileLayer ? QVLayerGetImage(fileLayer) : nullptr;
  if (!item || !pixels) return false;
  QVStackSource::Description d;
  Stored stored;
  if (!ReadDescription(QVLayerSmartItemGetDataExtended(item), d, stored)) {
    QVLogUTF8("raw layer: the layer's description does not read; it opens as pixels");
    return false;
  }
  // The size is compared in the sensor frame, before any turn: a portrait photo with orientation 6
  // still has the sensor's width here. This also guarantees that createSource gets as many sites
  // as the description's frame needs.
  if (QVImageGetDepth(pixels) != 16 || QVImageGetNumPlanes(pixels) != 3 || QVImageGetWidth(pixels) != d.fullSize.width ||
      QVImageGetHeight(pixels) != d.fullSize.height) {
    QVLogUTF8("raw layer: the layer's pixels are not the sensor data its description names; it opens as pixels");
    return false;
  }
  stored.settings = QVLayerSmartItemGetData(item);
  if (out) *out = stored;
  return true;
}

int createSource(QVLayerRef fileLayer, QVStackSource*& out) {
  out = nullptr;
  QVLayerSmartItemRef item = SettingsItem(fileLayer);
  QVStackSource::Description d;
  Stored placed;
  // read also checks the pixels but does not hand out the source description, so the description
  // is parsed a second time for d.
  if (!read(fileLayer, nullptr) || !ReadDescription(QVLayerSmartItemGetDataExtended(item), d, placed))
    return kQVResultInconsistent;
  std::vector<uint16_t> sites;
  QVImageRef stage = nullptr;
  int err = MosaicFromPixels(QVLayerGetImage(fileLayer), sites);
  if (!err) err = Demosaic(sites, d.fullSize.width, d.fullSize.height, stage);
  if (!err) err = QVStackSource::createStored(stage, d, out);
  // Drops this function's own reference whether or not createStored succeeded. stage is null when
  // an earlier step failed, since Demosaic sets it on success.
  if (stage) QVImageRelease(stage);
  if (err) QV_LOG_EVENT(err);
  return err;
}

}  // namespace QVStackRawLayer
