// The tile grid over a screen render: the tiles' rectangles and their outlines drawn into a copy.
#include "QVCoreFilterTileGridOverlay.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "QVGeometry.h"
#include "QVLog.h"

namespace {

// The picture's samples in memory, each pixel planes x bytes wide, rows one after the other.
struct OutlinePixels {
  std::vector<uint8_t> data;
  int32_t width = 0, height = 0, planes = 0, bytes = 0;
  bool alpha = false;
};

// Fills the band [x0, x1) x [y0, y1), cut to the picture, with black or white (opaque).
void FillOutlineBand(OutlinePixels& p, int64_t x0, int64_t y0, int64_t x1, int64_t y1, bool light) {
  // Bands may begin outside the picture, as they do along its border; after this cut, the row
  // offsets below stay within the data.
  x0 = std::max<int64_t>(x0, 0);
  y0 = std::max<int64_t>(y0, 0);
  x1 = std::min<int64_t>(x1, p.width);
  y1 = std::min<int64_t>(y1, p.height);
  if (x0 >= x1 || y0 >= y1) return;
  const size_t pixel = size_t(p.planes) * size_t(p.bytes);
  // The largest sample value for one or two bytes.
  const uint16_t full = p.bytes == 1 ? 0xff : 0xffff;
  // With alpha the last plane is not a colour; it gets the full value even in a dark band.
  const int colours = p.alpha ? p.planes - 1 : p.planes;
  // Room for 8 planes of 2 bytes, the most that drawOutlines lets through.
  uint8_t sample[16] = {};
  for (int c = 0; c < p.planes; ++c) {
    const uint16_t v = (c < colours && !light) ? 0 : full;
    if (p.bytes == 1)
      sample[c] = uint8_t(v);
    else
      std::memcpy(sample + 2 * c, &v, 2);
  }
  for (int64_t y = y0; y < y1; ++y) {
    uint8_t* row = p.data.data() + (size_t(y) * size_t(p.width) + size_t(x0)) * pixel;
    for (int64_t x = x0; x < x1; ++x, row += pixel) std::memcpy(row, sample, pixel);
  }
}

// The four edges' bands of a rectangle: a band of width w starting `start` before each edge.
void FillOutlineEdges(OutlinePixels& p, const _QVRectF& r, int64_t start, int64_t w, bool light) {
  // For a left edge at 10, a start of 1 and a width of 2 cover pixels 9 and 10.
  const int64_t left = std::lround(r.x), top = std::lround(r.y);
  // The far edge is rounded as a sum, not as rounded origin plus rounded width, so tiles that meet
  // share one line: 0.4 + 10.4 gives 11, where the parts would give 10.
  const int64_t right = std::lround(double(r.x) + r.width), bottom = std::lround(double(r.y) + r.height);
  // The horizontal bands run the full outer width, so the corners are filled.
  FillOutlineBand(p, left - start, top - start, right - start + w, top - start + w, light);
  FillOutlineBand(p, left - start, bottom - start, right - start + w, bottom - start + w, light);
  FillOutlineBand(p, left - start, top - start, left - start + w, bottom - start + w, light);
  FillOutlineBand(p, right - start, top - start, right - start + w, bottom - start + w, light);
}

}  // namespace

// Lists the tiles row by row, each cut to imageRect. Sizes that are not positive, or an overlap as
// large as a tile, give an empty list.
std::vector<_QVRectF> QVCoreFilterTileGridOverlay::tileRects() const {
  std::vector<_QVRectF> rects;
  // Neighbouring tiles share the overlap: a width of 256 with an overlap of 16 gives a step of
  // 240, so tiles start at 0, 240 and 480.
  const double step_x = double(tileWidth) - tileOverlap, step_y = double(tileHeight) - tileOverlap;
  if (!(tileWidth > 0) || !(tileHeight > 0) || !(step_x > 0) || !(step_y > 0) || !(imageRect.width > 0) ||
      !(imageRect.height > 0))
    return rects;
  // A row or column count below 1 is taken as 1.
  for (int32_t r = 0; r < std::max(rows, 1); ++r)
    for (int32_t c = 0; c < std::max(columns, 1); ++c) {
      const _QVRectF tile{float(imageRect.x + c * step_x), float(imageRect.y + r * step_y), tileWidth, tileHeight};
      // In an image 500 wide the tile starting at 480 is cut to 20; tiles wholly outside are left
      // out.
      const _QVRectF cut = QVRectFIntersect(tile, imageRect);
      if (cut.width > 0 && cut.height > 0) rects.push_back(cut);
    }
  return rects;
}

// Two pixels per unit of the ratio; a ratio that is not finite or not positive counts as 1.
float QVCoreFilterTileGridOverlay::lineWidthFor(double devicePixelRatio) {
  return float(2.0 * (std::isfinite(devicePixelRatio) && devicePixelRatio > 0 ? devicePixelRatio : 1.0));
}

// The stroke is the light line and its dark edging together: at a ratio of 2 it is 6 against a
// line of 4, and drawOutlines makes the difference of 2 the dark edge on each side.
float QVCoreFilterTileGridOverlay::strokeWidthFor(double devicePixelRatio) {
  return float(3.0 * (std::isfinite(devicePixelRatio) && devicePixelRatio > 0 ? devicePixelRatio : 1.0));
}

int QVCoreFilterTileGridOverlay::outputImage(QVImageRef input, QVImageRef* outImage) const {
  return drawOutlines(input, tileRects(), lineWidth, strokeWidth, outImage);
}

// Reads the whole input into memory, draws there and writes a new image, leaving the input
// unchanged. Once outImage is known to be valid it is set to null, and it gets an image only on
// success.
int QVCoreFilterTileGridOverlay::drawOutlines(QVImageRef input, const std::vector<_QVRectF>& rects, float lineWidth,
                                              float strokeWidth, QVImageRef* outImage) {
  if (!outImage) return 1005;
  *outImage = nullptr;
  OutlinePixels p;
  p.bytes = input ? QVImageGetPlaneBytes(input) : 0;
  if (!input || (p.bytes != 1 && p.bytes != 2)) {
    QV_LOG_EVENT(1005);
    return 1005;
  }
  const _QVRect bounds = QVImageGetBounds(input);
  p.width = bounds.width;
  p.height = bounds.height;
  p.planes = QVImageGetNumPlanes(input);
  // A single plane is treated as colour even if the image reports transparency.
  p.alpha = QVImageGetTransparency(input) != 0 && p.planes > 1;
  if (p.width <= 0 || p.height <= 0 || p.planes < 1 || p.planes > 8) {
    QV_LOG_EVENT(1005);
    return 1005;
  }
  // Worked out in 64 bits, so a wide picture does not overflow; rows are packed without padding,
  // as FillOutlineBand expects.
  const int64_t rowBytes = int64_t(p.width) * p.planes * p.bytes;
  p.data.resize(size_t(rowBytes) * size_t(p.height));
  if (int err = QVImageRead(input, bounds, 0, p.planes - 1, p.data.data(), rowBytes)) {
    // Code 1007 is passed on to the caller without being logged, here and at the write below.
    if (err != 1007) QV_LOG_EVENT(err);
    return err;
  }
  // Rounded to whole pixels and never below one, so a thin line still shows.
  const int64_t line = std::max<int64_t>(1, std::lround(std::isfinite(lineWidth) ? lineWidth : 1.0f));
  const int64_t edge =
      std::max<int64_t>(1, std::lround(std::isfinite(strokeWidth) ? double(strokeWidth) - lineWidth : 1.0));
  // The rectangles lie in the picture's coordinates; the samples start at its corner.
  std::vector<_QVRectF> local(rects);
  for (_QVRectF& r : local) {
    // With the picture's corner at x 100, a rectangle at 130 is drawn at sample column 30.
    r.x -= float(bounds.x);
    r.y -= float(bounds.y);
  }
  // The dark edges first, then every light line over them, so that lines crossing stay whole.
  for (const _QVRectF& r : local) FillOutlineEdges(p, r, line / 2 + edge, line + 2 * edge, false);
  for (const _QVRectF& r : local) FillOutlineEdges(p, r, line / 2, line, true);
  QVImageRef image = nullptr;
  // The new image takes the input's bounds, depth, planes, colour space and transparency, so the
  // samples fit it without conversion.
  if (QVImageCreateWithParams2(bounds, QVImageGetDepth(input), p.planes,
                               QVImageGetColorSpaceType(input), QVImageGetTransparency(input),
                               kQVImageDataSourceMemory, &image) != 0 ||
      !image) {
    QV_LOG_EVENT(1002);
    return 1002;
  }
  if (int err = QVImageWrite(image, bounds, 0, p.planes - 1, p.data.data(), rowBytes)) {
    // The image has not been handed out yet, so it must be released here.
    QVImageRelease(image);
    if (err != 1007) QV_LOG_EVENT(err);
    return err;
  }
  *outImage = image;
  return 0;
}
