// Image conversions: quarter and half turns and mirror images, each moving whole rows or
// columns through one buffer of one row's pixels.
#include <algorithm>
#include <cstring>

#include "ImageBuffer.h"
#include "QVGuard.h"
#include "QVImageHandle.h"

namespace {

enum class Turn { kClockwise, kCounterClockwise, kFlip, kHalf };

// Reverses the order of the pixels in place while the bytes inside each pixel keep theirs. An odd
// middle pixel stays put, and a count of 0 or 1 does nothing.
void ReversePixels(uint8_t* row, int32_t count, int32_t pixelBytes) {
  uint8_t swap[64];
  for (int32_t a = 0, b = count - 1; a < b; ++a, --b) {
    uint8_t* pa = row + int64_t{a} * pixelBytes;
    uint8_t* pb = row + int64_t{b} * pixelBytes;
    // Pixels wider than the swap buffer go in pieces: 80 bytes move as 64 and then 16.
    for (int32_t done = 0; done < pixelBytes; done += int32_t(sizeof swap)) {
      const size_t n = std::min<size_t>(sizeof swap, size_t(pixelBytes - done));
      std::memcpy(swap, pa + done, n);
      std::memcpy(pa + done, pb + done, n);
      std::memcpy(pb + done, swap, n);
    }
  }
}

int TurnImage(QVImageRef image, QVImageDataSourceType kind, QVImageRef* outImage, Turn turn) {
  QV_REQUIRE_ARG(outImage, kQVResultBadParam);
  *outImage = nullptr;
  QV_REQUIRE_ARG(image, kQVResultBadParam);
  return QVGuard([&]() -> int {
    const _QVRect b = QVImageGetBounds(image);
    const bool quarter = turn == Turn::kClockwise || turn == Turn::kCounterClockwise;
    // Quarter turns exchange width and height but keep the origin, so the result grows from the
    // same corner as the source.
    const _QVRect result = quarter ? _QVRect{b.x, b.y, b.height, b.width} : b;
    ImageHandleHolder made;
    if (int err = ImageHandleCreateLike(image, result, kind, made.out())) return err;
    const int32_t pixelBytes = QVImageGetColBytes(image);
    const int32_t lo = QVImageGetLoPlane(image);
    ImageBuffer line;
    // The longer side is reserved because quarter turns move rows into columns or columns into
    // rows through this one buffer.
    if (!line.Reserve(uint64_t(std::max(b.width, b.height)) * pixelBytes)) return kQVResultNotCreated;
    uint8_t* pixels = line.data();
    // One of the two sides is always 1, so the larger is the number of pixels. The row stride of 0
    // is relied on to mean tightly packed pixels; that is what lets a row read as w x 1 be written
    // as 1 x w.
    auto move = [&](const _QVRect& from, const _QVRect& to, bool reverse) {
      int err = QVImageRead2(image, from, lo, -1, pixels, 0, 0);
      if (err == 0 && reverse) ReversePixels(pixels, std::max(from.width, from.height), pixelBytes);
      if (err == 0) err = QVImageWrite2(made.get(), to, 0, -1, pixels, 0, 0);
      QV_LOG_EVENT(err);
      return err;
    };
    switch (turn) {
      case Turn::kClockwise:  // row r becomes column height - 1 - r, top to bottom
        // For an image 3 wide and 2 high, row 0 goes to column 1 and row 1 to column 0. The left
        // end of a row becomes the top of its column, so no reversal is needed.
        for (int32_t r = 0; r < b.height; ++r)
          if (int err = move({b.x, b.y + r, b.width, 1}, {b.x + b.height - 1 - r, b.y, 1, b.width}, false)) return err;
        break;
      case Turn::kCounterClockwise:  // column c becomes row width - 1 - c, left to right
        // For the same 3 x 2 image, column 0 goes to the bottom row 2 and column 2 to row 0. The
        // top of a column becomes the left end of its row, again without reversal.
        for (int32_t c = 0; c < b.width; ++c)
          if (int err = move({b.x + c, b.y, 1, b.height}, {b.x, b.y + b.width - 1 - c, b.height, 1}, false)) return err;
        break;
      case Turn::kFlip:
        // Each row stays at its height and only its pixels are reversed.
        for (int32_t r = 0; r < b.height; ++r)
          if (int err = move({b.x, b.y + r, b.width, 1}, {b.x, b.y + r, b.width, 1}, true)) return err;
        break;
      case Turn::kHalf:
        // Rows change places from top to bottom and are reversed as well. The target is a separate
        // image, so no source row is overwritten before it is read.
        for (int32_t r = 0; r < b.height; ++r)
          if (int err = move({b.x, b.y + r, b.width, 1}, {b.x, b.y + b.height - 1 - r, b.width, 1}, true)) return err;
        break;
    }
    return made.HandOut(outImage);
  });
}

}  // namespace

extern "C" {

int QVImageRotate90CW(QVImageRef image, QVImageDataSourceType kind, QVImageRef* outImage) {
  return TurnImage(image, kind, outImage, Turn::kClockwise);
}

int QVImageRotate90CCW(QVImageRef image, QVImageDataSourceType kind, QVImageRef* outImage) {
  return TurnImage(image, kind, outImage, Turn::kCounterClockwise);
}

int QVImageFlipHorizontal(QVImageRef image, QVImageDataSourceType kind, QVImageRef* outImage) {
  return TurnImage(image, kind, outImage, Turn::kFlip);
}

int QVImageRotate180(QVImageRef image, QVImageDataSourceType kind, QVImageRef* outImage) {
  return TurnImage(image, kind, outImage, Turn::kHalf);
}

int QVImageCreateRotatedImage(QVImageRef image, int32_t code, QVImageRef* outImage) {
  // A null image returns before *outImage is touched, unlike the check in TurnImage.
  if (!image || !outImage) {
    QV_LOG_EVENT(kQVResultInvalidRequest);
    return kQVResultInvalidRequest;
  }
  switch (code) {
    case 2:
      return QVImageRotate90CW(image, kQVImageDataSourceUnset, outImage);
    case 3:
      return QVImageRotate90CCW(image, kQVImageDataSourceUnset, outImage);
    case 4:
      return QVImageRotate180(image, kQVImageDataSourceUnset, outImage);
    // Every code other than 2, 3 and 4 means no turn and gives back the source with one more
    // reference.
    default:
      return ImageHandleSame(image, outImage);
  }
}

}  // extern "C"
