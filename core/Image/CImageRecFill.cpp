// Image record: fills (colour, transparent white, checkerboard) and the in-place sample
// conversions (premultiplied alpha onto white, mask, 16-bit scale changes), row by row.
#include <cmath>
#include <cstring>
#include <vector>

#include "CImageRec.h"
#include "ImageBuffer.h"
#include "ImageSampleIO.h"
#include "QVLog.h"

namespace {

// v x full + 0.5 truncated, with v outside 0..1 (and NaN) clamped to 0 and full scale.
int32_t ScaleClamped(float v, int32_t full) {
  // Written as a negated comparison because NaN fails each comparison: it lands here, where v <= 0
  // would let it through to the integer cast.
  if (!(v > 0.0f)) return 0;
  if (v >= 1.0f) return full;
  // For v = 0.5 and a full scale of 255 this gives 127.5 + 0.5 = 128.
  return static_cast<int32_t>(v * full + 0.5);
}

// Stores one value of a plane of planeBytes bytes.
void StoreSample(uint8_t* at, int32_t planeBytes, float v) {
  if (planeBytes == 4) {
    // Floats are stored as given, without clamping, so values beyond 0..1 survive in 32-bit
    // images.
    std::memcpy(at, &v, 4);
  } else if (planeBytes == 2) {
    // memcpy is used for the wider samples so that the address need not be aligned.
    const uint16_t s = static_cast<uint16_t>(ScaleClamped(v, 0xFFFF));
    std::memcpy(at, &s, 2);
  } else {
    *at = static_cast<uint8_t>(ScaleClamped(v, 255));
  }
}

}  // namespace

// Reads each row with its planes packed, lets change edit it in place and writes it back. Going
// through Read and Write makes it independent of how the pixels are stored. The mutex is held
// throughout, while the memory record's Read and Write lock it again, so it has to allow nested
// locking. An error stops the loop and leaves the earlier rows converted.
template <class Change>
int CImageRec::RewriteRows(Change change) {
  StMutexLocker lock(fMutex);
  ImageBuffer row;
  if (!row.Reserve(static_cast<uint64_t>(fRowBytes))) {
    QV_LOG_EVENT(kQVResultNoMemory);
    return kQVResultNoMemory;
  }
  for (int32_t y = 0; y < fBounds.height; ++y) {
    // Rows are counted from 0, but Read and Write take image coordinates, so the origin of the
    // bounds is added.
    const _QVRect r = {fBounds.x, fBounds.y + y, fBounds.width, 1};
    if (int err = Read(r, fLoPlane, -1, row.data(), 0, 0)) return err;
    if (int err = change(row.data())) return err;
    if (int err = Write(r, fLoPlane, -1, row.data(), 0, 0)) return err;
  }
  return 0;
}

// Sets the planes lo to hi of each pixel to the given values and leaves the others to Write.
// values needs one float for each plane in that range, in order.
int CImageRec::FillColor(const float* values, int32_t lo, int32_t hi) {
  if (!values) {
    QV_LOG_EVENT(kQVResultBadParam);
    return kQVResultBadParam;
  }
  // StoreSample treats a size other than 2 or 4 as one byte, so other sizes are turned away first.
  if (fPlaneBytes != 1 && fPlaneBytes != 2 && fPlaneBytes != 4) return kQVResultUnsupportedFormat;
  ImageSampleIO io;
  if (int err = PrepareIO(io, true, lo, hi, 0)) return err;
  // The number of floats taken from values: a range of three 2-byte planes has 6 bytes a pixel, so
  // 6 / 2 = 3.
  const int32_t count = io.CallerPixelBytes() / fPlaneBytes;
  StMutexLocker lock(fMutex);
  ImageBuffer row;
  if (!row.Reserve(uint64_t(io.CallerPixelBytes()) * fBounds.width)) {
    QV_LOG_EVENT(kQVResultNoMemory);
    return kQVResultNoMemory;
  }
  uint8_t* pixel = row.data();
  // One pixel is converted, then copied along the row, and the same row is written at each height;
  // the conversion from float is done once.
  for (int32_t k = 0; k < count; ++k) StoreSample(pixel + k * fPlaneBytes, fPlaneBytes, values[k]);
  for (int32_t x = 1; x < fBounds.width; ++x)
    std::memcpy(row.data() + size_t(x) * io.CallerPixelBytes(), pixel, size_t(io.CallerPixelBytes()));
  for (int32_t y = 0; y < fBounds.height; ++y) {
    const _QVRect r = {fBounds.x, fBounds.y + y, fBounds.width, 1};
    if (int err = Write(r, lo, hi, row.data(), 0, 0)) return err;
  }
  return 0;
}

// Sets each plane to full scale except the alpha, which is plane 3 in RGB and plane 4 in CMYK.
// Without such a plane, or in another colour space, the image is filled with full scale
// throughout.
int CImageRec::FillTransparent() {
  const int32_t planes = GetNumPlanes();
  if (planes < 1) return kQVResultUnsupportedFormat;
  std::vector<float> values(static_cast<size_t>(planes), 1.0f);
  if (fColorSpace == kQVColorSpaceRGB && planes > 3) values[3] = 0.0f;
  if (fColorSpace == kQVColorSpaceCMYK && planes > 4) values[4] = 0.0f;
  return FillColor(values.data(), fLoPlane, -1);
}

int CImageRec::FillCheckerboard(int32_t cellSize, float red, float green, float blue) {
  // Other depths are left untouched and reported as success.
  if (fDepth != 8 && fDepth != 16 && fDepth != 32) return 0;
  // Also keeps the divisions by cellSize below from dividing by zero.
  if (cellSize < 1) {
    QV_LOG_EVENT(kQVResultBadParam);
    return kQVResultBadParam;
  }
  const int32_t planes = GetNumPlanes();
  std::vector<uint8_t> colour(static_cast<size_t>(fColBytes)), full(static_cast<size_t>(fColBytes));
  const float pattern[4] = {red, green, blue, 1.0f};
  for (int32_t p = 0; p < planes; ++p) {
    // Planes from the fourth on get full scale in both kinds of cell, so the cells differ in their
    // first three planes at most.
    StoreSample(colour.data() + p * fPlaneBytes, fPlaneBytes, p < 4 ? pattern[p] : 1.0f);
    StoreSample(full.data() + p * fPlaneBytes, fPlaneBytes, 1.0f);
  }
  StMutexLocker lock(fMutex);
  ImageBuffer row;
  if (!row.Reserve(static_cast<uint64_t>(fRowBytes))) {
    QV_LOG_EVENT(kQVResultNotCreated);
    return kQVResultNotCreated;
  }
  for (int32_t y = 0; y < fBounds.height; ++y) {
    for (int32_t x = 0; x < fBounds.width; ++x) {
      // Cells are counted from the corner of the bounds, which is always a full-scale cell. With
      // cellSize 8, pixel (8, 0) gives 0 ^ 1 = 1 and is coloured, while (8, 8) gives 1 ^ 1 = 0 and
      // is not.
      const bool coloured = (((y / cellSize) ^ (x / cellSize)) & 1) != 0;
      std::memcpy(row.data() + size_t(x) * fColBytes, coloured ? colour.data() : full.data(), size_t(fColBytes));
    }
    const _QVRect r = {fBounds.x, fBounds.y + y, fBounds.width, 1};
    if (int err = Write(r, fLoPlane, fHiPlane, row.data(), fRowBytes, 0)) return err;
  }
  return 0;
}

// Blends the colour planes onto white by the alpha, taken from the last plane, and then makes the
// alpha opaque. Running it again changes nothing, as an alpha of 1 gives each sample back. A
// record without transparency is left alone.
int CImageRec::ConvertToPremultipliedAlpha() {
  if (!fTransparency) return 0;
  if (fPlaneBytes != 1 && fPlaneBytes != 2 && fPlaneBytes != 4) return kQVResultUnsupportedFormat;
  const int32_t planes = GetNumPlanes();
  const int32_t width = fBounds.width;
  const int32_t pb = fPlaneBytes;
  return RewriteRows([&](uint8_t* row) {
    for (int32_t x = 0; x < width; ++x) {
      uint8_t* px = row + size_t(x) * planes * pb;
      if (pb == 1) {
        const double alpha = px[planes - 1] / 255.0;
        // White is 255, so a sample of 100 with alpha 128 becomes 128 / 255 * (100 - 255) + 255,
        // about 177.2, and is cut to 177.
        for (int32_t p = 0; p < planes - 1; ++p) px[p] = static_cast<uint8_t>(alpha * (px[p] - 255.0) + 255.0);
        px[planes - 1] = 255;
      } else if (pb == 2) {
        auto* s = reinterpret_cast<uint16_t*>(px);
        const double alpha = s[planes - 1] / 65535.0;
        for (int32_t p = 0; p < planes - 1; ++p) s[p] = static_cast<uint16_t>(alpha * (s[p] - 65535.0) + 65535.0);
        s[planes - 1] = 0xFFFF;
      } else {
        auto* s = reinterpret_cast<float*>(px);
        const float alpha = s[planes - 1];
        // The same blend with white at 1.0; results are neither rounded nor clamped.
        for (int32_t p = 0; p < planes - 1; ++p) s[p] = alpha * (s[p] - 1.0f) + 1.0f;
        s[planes - 1] = 1.0f;
      }
    }
    return 0;
  });
}

// Spreads the first plane over the second and third and makes the fourth opaque. The row loop
// steps by four 16-bit samples, so any other layout is refused at the start.
int CImageRec::ConvertToMask() {
  if (GetNumPlanes() != 4 || fDepth != 16) {
    QV_LOG_EVENT(kQVResultInconsistent);
    return kQVResultInconsistent;
  }
  const int32_t width = fBounds.width;
  return RewriteRows([&](uint8_t* row) {
    auto* s = reinterpret_cast<uint16_t*>(row);
    for (int32_t x = 0; x < width; ++x, s += 4) {
      s[1] = s[0];
      s[2] = s[0];
      s[3] = 0xFFFF;
    }
    return 0;
  });
}

// Rescales each sample of a 16-bit image, the alpha plane included. Other depths succeed
// unchanged.
int CImageRec::Convert8000toFFFF() {
  if (fDepth != 16) return 0;
  const size_t samples = size_t(fBounds.width) * GetNumPlanes();
  return RewriteRows([&](uint8_t* row) {
    auto* s = reinterpret_cast<uint16_t*>(row);
    for (size_t i = 0; i < samples; ++i) s[i] = Scale8000toFFFF(s[i]);
    return 0;
  });
}

// The opposite scale change, over the same samples and with the same rule for other depths.
int CImageRec::ConvertFFFFto8000() {
  if (fDepth != 16) return 0;
  const size_t samples = size_t(fBounds.width) * GetNumPlanes();
  return RewriteRows([&](uint8_t* row) {
    auto* s = reinterpret_cast<uint16_t*>(row);
    for (size_t i = 0; i < samples; ++i) s[i] = ScaleFFFFto8000(s[i]);
    return 0;
  });
}
