// Linear camera RGB to display-ready ProPhoto RGB: white balance, the camera matrix and the
// gamma 2.2 encoding of the engine's linear description, and the same image wrapped as
// engine data for a renderer.
#include <CoreFoundation/CFData.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "LumoraWork.h"
#include "QVLumora.h"
#include "QVLumoraLinearBlob.h"

namespace {
// Working in bands keeps the buffers independent of the image's height: 6000 pixels of three
// planes take about 9 MB for input.
constexpr int32_t kBandRows = 256;
// One entry for each 16-bit level, so the highest index is 65535.
constexpr size_t kGammaSteps = 65536;

// The description held by the info, or 1005 / 1006.
int ReadDescription(QVLinearImageInfoRef info, QVLumoraLinearBlob* out) {
  CFDataRef data = QVLinearImageInfoGetProxyData(info);
  if (!data) return kQVResultInconsistent;
  const CFIndex length = CFDataGetLength(data);
  // A negative length would turn into a huge size in the cast below.
  if (length < 0) return kQVResultInconsistent;
  return QVLumoraLinearBlobDecode(CFDataGetBytePtr(data), static_cast<size_t>(length), out) ? 0 : kQVResultInconsistent;
}

// 16-bit images of three colour channels or more, with or without alpha.
int CheckLinearSource(QVImageRef image) {
  if (QVImageGetDepth(image) != 16) return kQVResultUnsupportedFormat;
  // Alpha does not count as a colour: four planes with alpha pass, three planes with alpha are
  // refused.
  const int32_t colours = QVImageGetNumPlanes(image) - (QVImageGetTransparency(image) ? 1 : 0);
  return colours >= 3 ? 0 : kQVResultUnsupportedFormat;
}

// Paged sources give paged results; a solid fill gives a memory image.
QVImageDataSourceType ResultKind(QVImageRef image) {
  const QVImageDataSourceType kind = QVImageGetDataSourceType(image);
  return kind == kQVImageDataSourceSolidFill ? kQVImageDataSourceMemory : kind;
}

int DecodeLinear(QVImageRef image, QVLinearImageInfoRef info, int32_t threadCount, bool addTransparency,
                 QVProgressRef progress, QVImageRef* outImage) {
  if (int err = CheckLinearSource(image)) return err;
  QVLumoraLinearBlob blob;
  if (int err = ReadDescription(info, &blob)) return err;

  // One factor per matrix entry: gain of the camera channel over the samples' full scale.
  const float fullScale = static_cast<float>((uint32_t{1} << blob.bitDepth) - 1);
  // Gains go by column, since a column belongs to one camera channel. At 14 bits the full scale is
  // 16383, so a sample of 16383 with gain 2 and matrix entry 0.5 contributes 1.0 to its row.
  std::array<float, 9> m;
  for (int row = 0; row < 3; ++row)
    for (int col = 0; col < 3; ++col) m[row * 3 + col] = blob.matrix[row * 3 + col] * blob.gains[col] / fullScale;
  // The curve is tabulated once, which spares a pow call for each channel of each pixel.
  std::vector<uint16_t> gamma(kGammaSteps);
  for (size_t i = 0; i < kGammaSteps; ++i)
    gamma[i] = static_cast<uint16_t>(std::lround(65535.0 * std::pow(double(i) / (kGammaSteps - 1), 1 / 2.2)));

  const _QVRect bounds = QVImageGetBounds(image);
  const int32_t inPlanes = QVImageGetNumPlanes(image);
  const bool inAlpha = QVImageGetTransparency(image) != 0;
  const int32_t outPlanes = addTransparency ? 4 : 3;
  QVImageRef result = nullptr;
  if (int err = QVImageCreateWithParams2(bounds, 16, outPlanes, kQVColorSpaceRGB, addTransparency ? 1 : 0,
                                         ResultKind(image), &result))
    return err;

  const size_t width = static_cast<size_t>(bounds.width);
  // Sized for a full band; a shorter last band uses only the front of each buffer.
  std::vector<uint16_t> in(width * static_cast<size_t>(inPlanes) * kBandRows);
  std::vector<uint16_t> out(width * static_cast<size_t>(outPlanes) * kBandRows);
  int err = 0;
  for (int32_t top = 0; top < bounds.height && err == 0; top += kBandRows) {
    // Cancelling is noticed between bands, so a band already begun is finished first.
    if ((err = LumoraCheckCancel(progress))) break;
    // A height of 600 gives bands of 256, 256 and 88 rows.
    const int32_t rows = std::min(kBandRows, bounds.height - top);
    const _QVRect band = {bounds.x, bounds.y + top, bounds.width, rows};
    if ((err = QVImageRead2(image, band, QVImageGetLoPlane(image), -1, in.data(), 0, 0))) break;
    // A pixel reads only its own input samples and writes only its own output, while the matrix
    // and table are just read, so the row ranges need no locking between them.
    LumoraForEachRows(threadCount, rows, [&](int64_t first, int64_t end) {
      for (size_t i = static_cast<size_t>(first) * width; i < static_cast<size_t>(end) * width; ++i) {
        const uint16_t* s = &in[i * static_cast<size_t>(inPlanes)];
        uint16_t* d = &out[i * static_cast<size_t>(outPlanes)];
        for (int c = 0; c < 3; ++c) {
          const float v = m[c * 3] * s[0] + m[c * 3 + 1] * s[1] + m[c * 3 + 2] * s[2];
          // The negated test also sends NaN to 0, which a plain v <= 0 would let through to the
          // index conversion. The index thus stays within 0 to 65535.
          const float clamped = !(v > 0.0f) ? 0.0f : v >= 1.0f ? 1.0f : v;
          d[c] = gamma[static_cast<size_t>(clamped * (kGammaSteps - 1) + 0.5f)];
        }
        // Alpha is the last input plane and is copied without the curve. An input without alpha
        // becomes opaque, and one with alpha loses it when no transparency is asked for.
        if (addTransparency) d[3] = inAlpha ? s[inPlanes - 1] : 65535;
      }
    });
    err = QVImageWrite2(result, band, 0, -1, out.data(), 0, 0);
  }
  // A failed or cancelled decode drops the partly written image, and the caller's pointer stays
  // null.
  if (err) {
    QVImageRelease(result);
    return err;
  }
  *outImage = result;
  return 0;
}

// The samples are passed on as they are, with no matrix or curve. The description is decoded only
// to reject a bad one here, since the record carries the encoded form.
int WrapLinear(QVImageRef image, QVProgressRef progress, QVLinearImageInfoRef info, QVLumoraData** outData) {
  if (int err = CheckLinearSource(image)) return err;
  QVLumoraLinearBlob blob;
  if (int err = ReadDescription(info, &blob)) return err;
  if (int err = LumoraCheckCancel(progress)) return err;
  const _QVRect bounds = QVImageGetBounds(image);
  // Each factor is widened before multiplying, so the product is not computed in 32 bits.
  const size_t count = static_cast<size_t>(bounds.width) * static_cast<size_t>(bounds.height) *
                       static_cast<size_t>(QVImageGetNumPlanes(image));
  std::vector<uint16_t> samples(count);
  if (int err = QVImageRead2(image, bounds, QVImageGetLoPlane(image), -1, samples.data(), 0, 0)) return err;
  // CFDataCreate copies the bytes, so the vector may go at return; until then both copies are in
  // memory.
  CFDataRef source = CFDataCreate(nullptr, reinterpret_cast<const UInt8*>(samples.data()),
                                  static_cast<CFIndex>(count * sizeof(uint16_t)));
  if (!source) return kQVResultNotCreated;
  // Zeroed memory leaves isRaw at 0, which is why MosaicFromData refuses such a record as a
  // mosaic.
  auto* data = static_cast<QVLumoraData*>(std::calloc(1, sizeof(QVLumoraData)));
  if (!data) {
    CFRelease(source);
    return kQVResultNotCreated;
  }
  // The info keeps its own reference, so the record takes another. For sourceData it takes over
  // the reference from the creation above, so that one needs no retain.
  data->proxyData = CFRetain(QVLinearImageInfoGetProxyData(info));
  data->sourceData = source;
  data->fullFrameWidth = bounds.width;
  data->fullFrameHeight = bounds.height;
  data->orientation = 1;
  *outData = data;
  return 0;
}
}  // namespace

extern "C" {

int QVLumoraDecodeLinearRGB(QVImageRef image, QVLinearImageInfoRef info, int32_t threadCount,
                            int32_t transparencyOrDepth, QVProgressRef progress, QVImageRef* outImage) {
  // The result is cleared before the other arguments are checked, so a call that fails later
  // leaves null rather than a stale pointer.
  if (!outImage) return kQVResultBadParam;
  *outImage = nullptr;
  if (!image || !info) return kQVResultBadParam;
  // Only the value 1 asks for an alpha plane; any other, such as 16, gives three planes.
  return LumoraGuarded(
      [&] { return DecodeLinear(image, info, threadCount, transparencyOrDepth == 1, progress, outImage); });
}

int QVLumoraDecodeForGPULinearRGB(QVImageRef image, QVProgressRef progress, QVLinearImageInfoRef info,
                                  QVLumoraData** outData) {
  if (!outData) return kQVResultBadParam;
  *outData = nullptr;
  if (!image || !info) return kQVResultBadParam;
  return LumoraGuarded([&] { return WrapLinear(image, progress, info, outData); });
}

}  // extern "C"
