// Sensor mosaics to RGB: a bilinear demosaic of a layer's colour filter array image into the
// colour channels of an image, and the stored form of a sensor layer (the mosaic itself in the
// first channel, demosaiced green and blue beside it) from that image or the engine's data.
#include <CoreFoundation/CFData.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include "LumoraWork.h"
#include "QVLumora.h"

namespace {
constexpr int32_t kMosaicBandRows = 256;

// The filter colour (0 red, 1 green, 2 blue) of each pattern, indexed by (row & 1) * 2 + (column & 1).
constexpr int kPatternColours[4][4] = {
    {0, 1, 1, 2},  // RGGB
    {1, 0, 2, 1},  // GRBG
    {1, 2, 0, 1},  // GBRG
    {2, 1, 1, 0},  // BGGR
};

struct Mosaic {
  std::vector<uint16_t> samples;
  int64_t width = 0;
  int64_t height = 0;
};

// The first plane of the info's image, which must be 16-bit.
int MosaicFromImage(QVImageRef image, Mosaic* out) {
  if (QVImageGetDepth(image) != 16 || QVImageGetNumPlanes(image) < 1) return kQVResultUnsupportedFormat;
  const _QVRect bounds = QVImageGetBounds(image);
  out->width = bounds.width;
  out->height = bounds.height;
  out->samples.resize(static_cast<size_t>(out->width * out->height));
  const int32_t lo = QVImageGetLoPlane(image);
  return QVImageRead2(image, bounds, lo, lo, out->samples.data(), 0, 0);
}

// The engine data's own mosaic: one 16-bit sample per site of the full frame.
int MosaicFromData(const QVLumoraData* data, Mosaic* out) {
  if (!data || !data->isRaw || !data->sourceData || CFGetTypeID(data->sourceData) != CFDataGetTypeID())
    return kQVResultInvalidRequest;
  auto source = static_cast<CFDataRef>(data->sourceData);
  if (data->fullFrameWidth <= 0 || data->fullFrameHeight <= 0) return kQVResultInconsistent;
  const int64_t sites = int64_t{data->fullFrameWidth} * data->fullFrameHeight;
  if (CFDataGetLength(source) != sites * 2) return kQVResultInconsistent;
  out->width = data->fullFrameWidth;
  out->height = data->fullFrameHeight;
  out->samples.resize(static_cast<size_t>(sites));
  std::memcpy(out->samples.data(), CFDataGetBytePtr(source), static_cast<size_t>(sites) * 2);
  return 0;
}

// Where a pixel of the filled image lies on the sensor.
struct SiteMap {
  int orientation = 1;            // 1: the image has the sensor's geometry; 5 to 8: it is turned upright
  int64_t width = 0, height = 0;  // the sensor's
  void Site(int64_t u, int64_t v, int64_t* x, int64_t* y) const {
    switch (orientation) {
      case 5:
        *x = v, *y = u;
        break;
      case 6:
        *x = v, *y = height - 1 - u;
        break;
      case 7:
        *x = width - 1 - v, *y = height - 1 - u;
        break;
      case 8:
        *x = width - 1 - v, *y = u;
        break;
      default:
        *x = u, *y = v;
        break;
    }
  }
};

// Bilinear: a colour the site does not filter is the mean of that colour over the site's
// 3 x 3 neighbourhood inside the mosaic.
void DemosaicSite(const Mosaic& m, const int* colours, int64_t x, int64_t y, uint16_t* rgb) {
  uint32_t sum[3] = {0, 0, 0}, count[3] = {0, 0, 0};
  for (int64_t yy = std::max<int64_t>(0, y - 1); yy <= std::min(m.height - 1, y + 1); ++yy)
    for (int64_t xx = std::max<int64_t>(0, x - 1); xx <= std::min(m.width - 1, x + 1); ++xx) {
      const int c = colours[(yy & 1) * 2 + (xx & 1)];
      sum[c] += m.samples[static_cast<size_t>(yy * m.width + xx)];
      ++count[c];
    }
  const int own = colours[(y & 1) * 2 + (x & 1)];
  for (int c = 0; c < 3; ++c) {
    if (c == own)
      rgb[c] = m.samples[static_cast<size_t>(y * m.width + x)];
    else
      rgb[c] = count[c] ? static_cast<uint16_t>((sum[c] + count[c] / 2) / count[c]) : 0;
  }
}

// With keepMosaic the first channel takes the mosaic's own samples and only the other two
// the demosaiced green and blue: the image then carries its sensor data with it.
int FillFromMosaic(const Mosaic& mosaic, QVCFAImageInfoRef info, int32_t threadCount, QVProgressRef progress,
                   QVImageRef image, bool keepMosaic) {
  const int32_t pattern = QVCFAImageInfoGetPattern(info);
  if (pattern < 0 || pattern > 3) return kQVResultInconsistent;
  if (QVImageGetDepth(image) != 16) return kQVResultUnsupportedFormat;
  if (QVImageGetNumPlanes(image) - (QVImageGetTransparency(image) ? 1 : 0) < 3) return kQVResultUnsupportedFormat;

  const _QVRect bounds = QVImageGetBounds(image);
  SiteMap map;
  map.width = mosaic.width;
  map.height = mosaic.height;
  const int32_t orientation = QVCFAImageInfoGetOrientation(info);
  if (bounds.width == mosaic.width && bounds.height == mosaic.height) {
    map.orientation = 1;
  } else if (orientation >= 5 && orientation <= 8 && bounds.width == mosaic.height && bounds.height == mosaic.width) {
    map.orientation = orientation;
  } else {
    return kQVResultInconsistent;
  }

  const int* colours = kPatternColours[pattern];
  const size_t width = static_cast<size_t>(bounds.width);
  std::vector<uint16_t> rows(width * 3 * kMosaicBandRows);
  const int32_t lo = QVImageGetLoPlane(image);
  for (int32_t top = 0; top < bounds.height; top += kMosaicBandRows) {
    if (int err = LumoraCheckCancel(progress)) return err;
    const int32_t count = std::min(kMosaicBandRows, bounds.height - top);
    LumoraForEachRows(threadCount, count, [&](int64_t first, int64_t end) {
      for (int64_t r = first; r < end; ++r)
        for (int64_t u = 0; u < bounds.width; ++u) {
          int64_t x, y;
          map.Site(u, top + r, &x, &y);
          uint16_t* rgb = &rows[(static_cast<size_t>(r) * width + static_cast<size_t>(u)) * 3];
          DemosaicSite(mosaic, colours, x, y, rgb);
          if (keepMosaic) rgb[0] = mosaic.samples[static_cast<size_t>(y * mosaic.width + x)];
        }
    });
    const _QVRect band = {bounds.x, bounds.y + top, bounds.width, count};
    if (int err = QVImageWrite2(image, band, lo, lo + 2, rows.data(), 0, 0)) return err;
  }
  return 0;
}
}  // namespace

extern "C" {

int QVLumoraFillChromaWithCFA(QVLumoraData* data, QVCFAImageInfoRef info, int32_t threadCount, QVProgressRef progress,
                              QVImageRef image) {
  if (!info || !image) return kQVResultBadParam;
  return LumoraGuarded([&] {
    Mosaic mosaic;
    QVImageRef sensor = QVCFAImageInfoGetImage(info);
    if (int err = sensor ? MosaicFromImage(sensor, &mosaic) : MosaicFromData(data, &mosaic)) return err;
    return FillFromMosaic(mosaic, info, threadCount, progress, image, true);
  });
}

int QVLumoraConvertCFAToChroma(QVLumoraData*, QVCFAImageInfoRef info, int32_t threadCount, QVProgressRef progress,
                               QVImageRef image) {
  if (!info || !image) return kQVResultBadParam;
  return LumoraGuarded([&] {
    QVImageRef sensor = QVCFAImageInfoGetImage(info);
    if (!sensor) return static_cast<int>(kQVResultInvalidRequest);
    Mosaic mosaic;
    if (int err = MosaicFromImage(sensor, &mosaic)) return err;
    return FillFromMosaic(mosaic, info, threadCount, progress, image, false);
  });
}

}  // extern "C"
