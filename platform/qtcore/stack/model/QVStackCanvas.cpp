// The canvas placement and its fill.
#include "model/QVStackCanvas.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <type_traits>
#include <vector>

#include "QVCoreImage.h"
#include "QVLog.h"
#include "QVOpenCVModule.h"

namespace {
// Lays a photo on a canvas of another size and paints the parts it does not cover. Pixels travel
// through tightly packed interleaved buffers: an image is read into one, a byte mask tells covered
// from uncovered, the marked pixels are computed, and the buffer is written back. Placing a canvas
// and filling by mask both go through CanvasFill, while the fill from a whole picture samples that
// picture instead and needs no OpenCV. A render is first turned into canvas coordinates seen from
// its own corner, then placed like a plain image.
constexpr float kCanvasTolerance = 0.1f;
constexpr int kMaxCanvasSide = 65535;
// The uncovered part of an interleaved picture (uncovered: a byte a pixel, non-zero where
// uncovered) filled channel by channel from the covered part by the OpenCV module: 0, or 1005 when
// the module is not there.
int CanvasFill(void* pixels, size_t rowBytes, int w, int h, const uint8_t* uncovered, int channels, int bytes,
               int fillSide) {
  // Both callers make sure the mask has marked and unmarked pixels, so there is something to fill
  // and something to fill it from.
  const QVOpenCVCalls* opencv = QVOpenCVModule::calls();
  if (!opencv) return 1005;
  opencv->fillUncovered(pixels, rowBytes, w, h, channels, bytes, uncovered, fillSide);
  return 0;
}
}  // namespace

// Only the photo's size is compared, since the canvas corner is already relative to the photo's:
// an offset of 0.05 counts as the same canvas, one of 0.2 does not.
bool QVStackCanvasDiffers(const _QVRectF& canvas, const _QVRectF& photo) {
  return std::fabs(canvas.x) > kCanvasTolerance || std::fabs(canvas.y) > kCanvasTolerance ||
         std::fabs(canvas.width - photo.width) > kCanvasTolerance ||
         std::fabs(canvas.height - photo.height) > kCanvasTolerance;
}

// Every pixel starts as uncovered and zero; the overlap with the photo is then read in and cleared
// in the mask, and what stays marked is filled. The new image is made last, so outImage stays null
// on each failure.
int QVStackPlaceOnCanvas(QVImageRef image, const _QVRectF& canvas, float scale, QVImageRef* outImage, int fillSide) {
  *outImage = nullptr;
  // Written as !(scale > 0) so that a NaN scale is refused too. The corner must be finite because
  // it goes through lround below.
  if (!image || !(scale > 0) || !std::isfinite(scale) || !std::isfinite(canvas.x) || !std::isfinite(canvas.y)) {
    QV_LOG_EVENT(1005);
    return 1005;
  }
  const double width = std::round(double(canvas.width) * scale), height = std::round(double(canvas.height) * scale);
  // Tested while still double, before the conversion to int: the negated comparisons catch NaN,
  // the upper limit catches infinity. A width of 1000.4 at scale 0.5 gives 500.2, so 500 pixels.
  if (!(width >= 1) || !(height >= 1) || width > kMaxCanvasSide || height > kMaxCanvasSide) {
    QV_LOG_EVENT(1005);
    return 1005;
  }
  const int depth = QVImageGetDepth(image), channels = QVImageGetNumPlanes(image);
  const int bytes = depth <= 8 ? 1 : depth <= 16 ? 2 : 4;
  if (channels < 1 || channels > 4) {
    QV_LOG_EVENT(1005);
    return 1005;
  }
  const _QVRect source = QVImageGetBounds(image);
  const int w = int(width), h = int(height);
  // The photo's top left corner in the canvas's pixels.
  const int left = int(std::lround(-double(canvas.x) * scale)), top = int(std::lround(-double(canvas.y) * scale));
  const size_t rowBytes = size_t(w) * size_t(channels) * size_t(bytes);
  std::vector<uint8_t> placed(rowBytes * size_t(h), 0);
  std::vector<uint8_t> uncovered(size_t(w) * size_t(h), 1);
  // The overlap in canvas pixels. With canvas.x = -10 at scale 0.5, left is 5 and the photo starts
  // five pixels in; with canvas.x = 10, left is -5, x0 is 0 and the read below starts five pixels
  // into the photo.
  const int x0 = std::max(0, left), y0 = std::max(0, top);
  const int x1 = std::min(w, left + source.width), y1 = std::min(h, top + source.height);
  if (x1 > x0 && y1 > y0) {
    const _QVRect read{source.x + (x0 - left), source.y + (y0 - top), x1 - x0, y1 - y0};
    // The read uses the canvas's row length as its stride, so each photo row lands at its place
    // and the margins beside it are left alone.
    uint8_t* covered = placed.data() + size_t(y0) * rowBytes + size_t(x0) * size_t(channels) * size_t(bytes);
    if (int err = QVImageRead(image, read, 0, -1, covered, int64_t(rowBytes))) {
      QV_LOG_EVENT(err);
      return err;
    }
    for (int y = y0; y < y1; ++y)
      std::fill_n(uncovered.begin() + std::ptrdiff_t(size_t(y) * size_t(w) + size_t(x0)), x1 - x0, uint8_t(0));
  }
  // Without an overlap there is no pixel to fill from, so the canvas stays all zero bytes and the
  // call still succeeds. A fully covered canvas skips the fill and so does not need the OpenCV
  // module.
  if (x1 > x0 && y1 > y0 && std::any_of(uncovered.begin(), uncovered.end(), [](uint8_t u) { return u != 0; })) {
    if (int err = CanvasFill(placed.data(), rowBytes, w, h, uncovered.data(), channels, bytes, fillSide)) {
      QV_LOG_EVENT(err);
      return err;
    }
  }
  QVImageRef out = nullptr;
  if (int err = QVImageCreateWithParams2(_QVRect{0, 0, w, h}, depth, channels, QVImageGetColorSpaceType(image),
                                         QVImageGetTransparency(image), 1, &out)) {
    QV_LOG_EVENT(err);
    return err;
  }
  if (int err = QVImageWrite(out, _QVRect{0, 0, w, h}, 0, -1, placed.data(), int64_t(rowBytes))) {
    // The reference has not been handed to the caller yet, so it is given back here.
    QVImageRelease(out);
    QV_LOG_EVENT(err);
    return err;
  }
  *outImage = out;
  return 0;
}

// Works on a copy of the pixels and writes it back only after the fill has succeeded, so an error
// before the write leaves the image as it was.
int QVStackFillUncovered(QVImageRef image, const std::vector<uint8_t>& uncovered, int fillSide) {
  if (!image) {
    QV_LOG_EVENT(1005);
    return 1005;
  }
  const _QVRect bounds = QVImageGetBounds(image);
  const int depth = QVImageGetDepth(image), channels = QVImageGetNumPlanes(image);
  const int bytes = depth <= 8 ? 1 : depth <= 16 ? 2 : 4;
  // Width and height are tested before the product, so no negative size reaches the size_t casts.
  if (channels < 1 || channels > 4 || bounds.width < 1 || bounds.height < 1 ||
      uncovered.size() != size_t(bounds.width) * size_t(bounds.height)) {
    QV_LOG_EVENT(1005);
    return 1005;
  }
  const size_t marked = size_t(std::count_if(uncovered.begin(), uncovered.end(), [](uint8_t u) { return u != 0; }));
  if (marked == 0 || marked == uncovered.size()) return 0;
  const size_t rowBytes = size_t(bounds.width) * size_t(channels) * size_t(bytes);
  std::vector<uint8_t> pixels(rowBytes * size_t(bounds.height));
  if (int err = QVImageRead(image, bounds, 0, -1, pixels.data(), int64_t(rowBytes))) {
    QV_LOG_EVENT(err);
    return err;
  }
  if (int err = CanvasFill(pixels.data(), rowBytes, bounds.width, bounds.height, uncovered.data(), channels, bytes,
                           fillSide)) {
    QV_LOG_EVENT(err);
    return err;
  }
  if (int err = QVImageWrite(image, bounds, 0, -1, pixels.data(), int64_t(rowBytes))) {
    QV_LOG_EVENT(err);
    return err;
  }
  return 0;
}

namespace {
// An interleaved picture's pixels, rows one after the other.
struct CanvasPixels {
  int cols = 0, rows = 0;
  // Must stay declared before bytes: members are initialised in declaration order, and the
  // buffer's size is computed from rowBytes.
  size_t rowBytes = 0;
  std::vector<uint8_t> bytes;
  CanvasPixels(int width, int height, int channels, int bytesPerSample)
      : cols(width),
        rows(height),
        rowBytes(size_t(width) * size_t(channels) * size_t(bytesPerSample)),
        bytes(rowBytes * size_t(height)) {}
  // T must have the size of the bytesPerSample given to the constructor; y is not checked.
  template <class T>
  T* ptr(int y) {
    return reinterpret_cast<T*>(bytes.data() + size_t(y) * rowBytes);
  }
  template <class T>
  const T* ptr(int y) const {
    return reinterpret_cast<const T*>(bytes.data() + size_t(y) * rowBytes);
  }
};

// One pixel of the region from the whole's picture, bilinear between its four nearest pixels.
template <class T>
void SampleWhole(const CanvasPixels& whole, double u, double v, int channels, T* out) {
  // Pixel centres at the border can map just outside the picture, such as -0.25, and take the edge
  // pixel's value. Clamping to zero or more also makes the int conversion below round down. Needs
  // at least one column and one row.
  u = std::clamp(u, 0.0, double(whole.cols - 1));
  v = std::clamp(v, 0.0, double(whole.rows - 1));
  const int x0 = int(u), y0 = int(v), x1 = std::min(x0 + 1, whole.cols - 1), y1 = std::min(y0 + 1, whole.rows - 1);
  const double fx = u - x0, fy = v - y0;
  const T* r0 = whole.ptr<T>(y0);
  const T* r1 = whole.ptr<T>(y1);
  for (int c = 0; c < channels; ++c) {
    const double top = r0[x0 * channels + c] * (1 - fx) + r0[x1 * channels + c] * fx;
    const double bottom = r1[x0 * channels + c] * (1 - fx) + r1[x1 * channels + c] * fx;
    const double value = top * (1 - fy) + bottom * fy;
    if constexpr (std::is_floating_point_v<T>) {
      out[c] = T(value);
    } else {
      // Integer samples are rounded to nearest and held in the type's range; float samples above
      // keep their value, even beyond 1. The casts to long give std::clamp one common type with
      // lround's result.
      out[c] = T(std::clamp(std::lround(value), long(0), long(std::numeric_limits<T>::max())));
    }
  }
}

// Writes marked pixels only, so the covered ones keep the exact values read from the region.
template <class T>
void FillFromWhole(CanvasPixels& pixels, const CanvasPixels& whole, const _QVRect& inWhole, double kx, double ky,
                   const std::vector<uint8_t>& uncovered, int channels) {
  for (int y = 0; y < pixels.rows; ++y) {
    T* row = pixels.ptr<T>(y);
    // Maps pixel centres, not corners. Across, with kx = 0.25 and inWhole.x = 100, pixel 2 maps to
    // 102.5 * 0.25 - 0.5 = 25.125: seven eighths of column 25 and one eighth of column 26.
    const double v = (double(inWhole.y + y) + 0.5) * ky - 0.5;
    for (int x = 0; x < pixels.cols; ++x)
      if (uncovered[size_t(y) * size_t(pixels.cols) + size_t(x)])
        SampleWhole<T>(whole, (double(inWhole.x + x) + 0.5) * kx - 0.5, v, channels, row + x * channels);
  }
}
}  // namespace

int QVStackFillUncoveredFromWhole(QVImageRef region, const _QVRect& inWhole, int32_t wholeWidth, int32_t wholeHeight,
                                  QVImageRef filledWhole, const std::vector<uint8_t>& uncovered) {
  if (!region || !filledWhole || wholeWidth < 1 || wholeHeight < 1) {
    QV_LOG_EVENT(1005);
    return 1005;
  }
  const _QVRect bounds = QVImageGetBounds(region), wb = QVImageGetBounds(filledWhole);
  const int depth = QVImageGetDepth(region), channels = QVImageGetNumPlanes(region);
  const int bytes = depth <= 8 ? 1 : depth <= 16 ? 2 : 4;
  // Samples are copied across without conversion, so depth and channels must agree, and inWhole
  // must match the region's image pixel for pixel. The filled picture may have any size of at
  // least one pixel.
  if (channels < 1 || channels > 4 || depth != QVImageGetDepth(filledWhole) ||
      channels != QVImageGetNumPlanes(filledWhole) || bounds.width != inWhole.width ||
      bounds.height != inWhole.height || wb.width < 1 || wb.height < 1 ||
      uncovered.size() != size_t(bounds.width) * size_t(bounds.height)) {
    QV_LOG_EVENT(1005);
    return 1005;
  }
  // A fully marked mask goes on, unlike in QVStackFillUncovered, because the colours come from the
  // other picture.
  if (std::none_of(uncovered.begin(), uncovered.end(), [](uint8_t u) { return u != 0; })) return 0;
  CanvasPixels pixels(bounds.width, bounds.height, channels, bytes), whole(wb.width, wb.height, channels, bytes);
  if (int err = QVImageRead(region, bounds, 0, -1, pixels.bytes.data(), int64_t(pixels.rowBytes))) {
    QV_LOG_EVENT(err);
    return err;
  }
  if (int err = QVImageRead(filledWhole, wb, 0, -1, whole.bytes.data(), int64_t(whole.rowBytes))) {
    QV_LOG_EVENT(err);
    return err;
  }
  // Filled-picture pixels per output pixel, separate for each axis because rounding a reduced size
  // can make them differ slightly.
  const double kx = double(wb.width) / wholeWidth, ky = double(wb.height) / wholeHeight;
  // The sample type has to follow the byte count the buffers were laid out with; four-byte samples
  // are taken as float.
  if (bytes == 1) {
    FillFromWhole<uint8_t>(pixels, whole, inWhole, kx, ky, uncovered, channels);
  } else if (bytes == 2) {
    FillFromWhole<uint16_t>(pixels, whole, inWhole, kx, ky, uncovered, channels);
  } else {
    FillFromWhole<float>(pixels, whole, inWhole, kx, ky, uncovered, channels);
  }
  if (int err = QVImageWrite(region, bounds, 0, -1, pixels.bytes.data(), int64_t(pixels.rowBytes))) {
    QV_LOG_EVENT(err);
    return err;
  }
  return 0;
}

// Places the render's image and wraps the result, carrying over name, scale, generation, input and
// profile.
int QVStackCanvasImage(const QVCoreImage& render, const _QVRectF& canvas, QVCoreImage*& outImage, int fillSide) {
  outImage = nullptr;
  const float scale = render.scale();
  if (render.isEmpty() || !(scale > 0)) {
    QV_LOG_EVENT(1005);
    return 1005;
  }
  // Render pixel i lies at (i + extent origin) / scale on the photo at 100 %: the canvas seen
  // from the render's corner.
  const _QVRectF e = render.extent();
  // With an extent origin of 200 at scale 0.5 the render starts at 400 on the photo; a canvas at
  // 100 becomes -300, which puts the render 150 pixels into the canvas.
  const _QVRectF fromRender{canvas.x - e.x / scale, canvas.y - e.y / scale, canvas.width, canvas.height};
  QVImageRef placed = nullptr;
  // Not logged here, since QVStackPlaceOnCanvas has logged the code already.
  if (int err = QVStackPlaceOnCanvas(render.image(), fromRender, scale, &placed, fillSide)) return err;
  const _QVRect bounds = QVImageGetBounds(placed);
  auto* image = new QVCoreImage(placed, {0.0f, 0.0f, float(bounds.width), float(bounds.height)}, render.name());
  // Gives back the reference QVStackPlaceOnCanvas returned.
  QVImageRelease(placed);
  image->setScale(scale);
  image->setGeneration(render.generation());
  image->setInput(render.inputSerial(), render.inputNs());
  if (render.colorProfile()) image->setColorProfile(render.colorProfile());
  outImage = image;
  return 0;
}
