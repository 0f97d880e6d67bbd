// Netpbm output of an image band by band, from the image or from a row sink's bands.
#include "NetpbmRows.h"

#include <algorithm>
#include <new>

#include "ImageCommands.h"

namespace qvtool {

namespace {
// The bytes of rows read from an image and written out at a time.
constexpr size_t kBandBytes = size_t{1} << 20;
}  // namespace

bool NetpbmRows::begin(QVImageRef image, std::string& error) {
  const _QVRect bounds = QVImageGetBounds(image);
  const int32_t planes = QVImageGetNumPlanes(image);
  const int32_t depth = QVImageGetDepth(image);
  const bool gray = QVImageGetColorSpaceType(image) == kQVColorSpaceGray || planes < 3;
  const int32_t colour = gray ? 1 : 3;
  const bool alpha = IsPamPath(path_) && planes > colour;
  if (bounds.width <= 0 || bounds.height <= 0) {
    error = "the document's image is empty";
    return false;
  }
  shape_.width = bounds.width;
  shape_.height = bounds.height;
  shape_.channels = colour + (alpha ? 1 : 0);
  shape_.bytesPerSample = depth > 8 ? 2 : 1;
  shape_.maxval = depth > 8 ? 65535 : 255;
  if (alpha) shape_.tupleType = gray ? "GRAYSCALE_ALPHA" : "RGB_ALPHA";
  // Bands of rows go from the image to the file through one small buffer: the output never
  // holds the whole image, and a paged image is read in order within its memory budget.
  const size_t rowBytes = shape_.rowBytes();
  const size_t bandRows = std::clamp<size_t>(kBandBytes / rowBytes, 1, size_t(bounds.height));
  try {
    band_.resize(rowBytes * bandRows);
  } catch (const std::bad_alloc&) {
    error = "no memory for a band of " + std::to_string(bandRows) + " rows of " + std::to_string(shape_.width) +
            " pixels";
    return false;
  }
  if (!writer_.begin(path_, shape_, IsPamPath(path_), error)) return false;
  begun_ = true;
  return true;
}

bool NetpbmRows::write(QVImageRef image, _QVRect rows, std::string& error) {
  // Rows are gathered into the band and the band goes out when full (or at the commit): a
  // decoder's bands of a row or two cost one write a megabyte, not one a band.
  const size_t rowBytes = shape_.rowBytes();
  const int32_t bandRows = static_cast<int32_t>(band_.size() / rowBytes);
  for (int32_t y = 0; y < rows.height;) {
    const int32_t count = std::min(bandRows - held_, rows.height - y);
    const _QVRect part = {rows.x, rows.y + y, rows.width, count};
    if (int err = QVImageRead(image, part, 0, shape_.channels - 1, band_.data() + size_t(held_) * rowBytes,
                              static_cast<int64_t>(rowBytes))) {
      error = "cannot read the pixels: " + ResultText(err);
      return false;
    }
    y += count;
    held_ += count;
    if (held_ == bandRows && !flush(error)) return false;
  }
  return true;
}

bool NetpbmRows::flush(std::string& error) {
  const size_t bytes = shape_.rowBytes() * size_t(held_);
  held_ = 0;
  return bytes == 0 || writer_.write(band_.data(), bytes, error);
}

bool NetpbmRows::commit(std::string& error) { return flush(error) && writer_.commit(error); }

int NetpbmRows::TakeBand(QVImageRef sink, QVImageRef band, void* refCon) {
  auto* rows = static_cast<NetpbmRows*>(refCon);
  if (!rows->begun_ && !rows->begin(sink, rows->error_)) return kQVResultInvalidRequest;
  return rows->write(band, QVImageGetBounds(band), rows->error_) ? 0 : kQVResultInvalidRequest;
}

}  // namespace qvtool
