// Output conversions of the develop: quantising, the gamma-2.2 encoding of 'pp22', a matrix and
// encoding tables into matrix-and-curves profiles, Little CMS's float transform per band into other
// profiles, and the display's colour cube behind the encoding.
#include "QVStackOutput.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <mutex>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "QVLog.h"
#include "QVStackEncode.h"
#include "QVStackMatrixEncode.h"

namespace {
struct CubeCache {
  std::mutex lock;
  QVColorProfileRef display = nullptr;
  QVColorProfileRenderIntent intent = 0;
  QVColorCubeRef cube = nullptr;
  // The cube's entries with one float more, so that four floats may be read at any entry.
  std::shared_ptr<const std::vector<float>> entries;
};

std::shared_ptr<const std::vector<float>> PaddedEntries(QVColorCubeRef cube) {
  const auto* data = static_cast<const float*>(QVColorCubeGetDataPtr(cube));
  const int32_t grid = QVColorCubeGetGridSize(cube);
  if (!data || grid < 2) return nullptr;
  const size_t count = size_t(grid) * size_t(grid) * size_t(grid) * 3;
  auto entries = std::make_shared<std::vector<float>>(count + 1, 0.0f);
  std::memcpy(entries->data(), data, count * sizeof(float));
  return entries;
}

CubeCache& Cubes() {
  static CubeCache* cache = new CubeCache;  // lives for the process
  return *cache;
}
}  // namespace

QVStackOutput::~QVStackOutput() {
  if (fPixels) QVImageUnlockBuffer(fImage);
  if (fImage) QVImageRelease(fImage);
  if (fLinear) QVColorProfileRelease(fLinear);
  if (fTarget) QVColorProfileRelease(fTarget);
  if (fCube) QVColorCubeRelease(fCube);
}

QVColorCubeRef QVStackOutput::CubeFor(QVColorProfileRef display, QVColorProfileRenderIntent intent) {
  CubeCache& cache = Cubes();
  std::lock_guard<std::mutex> guard(cache.lock);
  if (!cache.cube || cache.display != display || cache.intent != intent) {
    QVColorProfileRef pp22 = QVColorProfileCreateStandard(kQVColorProfileStandardProPhoto22);
    QVColorCubeRef cube = pp22 && display ? QVColorCubeCreateFromProfiles(pp22, display, kQVColorSpaceRGB) : nullptr;
    if (pp22) QVColorProfileRelease(pp22);
    if (!cube) return nullptr;
    if (cache.cube) QVColorCubeRelease(cache.cube);
    if (cache.display) QVColorProfileRelease(cache.display);
    QVColorProfileRetain(display);
    cache.cube = cube;
    cache.entries = PaddedEntries(cube);
    cache.display = display;
    cache.intent = intent;
  }
  QVColorCubeRetain(cache.cube);
  return cache.cube;
}

std::shared_ptr<const std::vector<float>> QVStackOutput::EntriesFor(QVColorCubeRef cube) {
  CubeCache& cache = Cubes();
  {
    std::lock_guard<std::mutex> guard(cache.lock);
    if (cube && cache.cube == cube) return cache.entries;
  }
  // A cube the cache holds no more (replaced meanwhile): its entries made for this render alone.
  return PaddedEntries(cube);
}

int QVStackOutput::prepare(const QVStackRecipe& recipe, int32_t width, int32_t height) {
  fDepth = recipe.depth;
  fWidth = width;
  fIntent = recipe.intent;
  QVColorProfileRef profile = recipe.profile.get();
  if (recipe.toDisplay) {
    fDepth = 8;
    fKind = Kind::kCube;
    fCube = profile ? CubeFor(profile, recipe.intent) : nullptr;
    if (!fCube) return kQVResultStandardProfileMissing;
    fCubeEntries = EntriesFor(fCube);
    if (!fCubeEntries) return kQVResultStandardProfileMissing;
    QVColorProfileRetain(profile);
    fTarget = profile;
  } else if (!profile) {
    fKind = fDepth == 32 ? Kind::kFloat : Kind::kQuantise;
  } else {
    // 'pp22' (caches, stored previews) is ProPhoto's primaries with a pure gamma of 2.2: the
    // encoding table alone (to a part in 10^5 of Little CMS's own curve of it). A matrix-and-curves
    // profile at 8 or 16 bits goes through the joined matrices and encoding tables (within a level
    // at 16 bits of Little CMS's float transform, checked once per profile); any other through
    // that float transform from linear ProPhoto.
    fKind = QVColorProfileGetStandard(profile) == kQVColorProfileStandardProPhoto22 ? Kind::kEncode : Kind::kLittleCMS;
    if (fKind == Kind::kLittleCMS && fDepth != 32) {
      fMatrixEncode = QVStackMatrixEncode::For(profile, recipe.intent);
      if (fMatrixEncode) fKind = Kind::kMatrix;
    }
    fLinear = QVColorProfileCreateLinearProPhoto();
    if (!fLinear) return kQVResultStandardProfileMissing;
    QVColorProfileRetain(profile);
    fTarget = profile;
  }
  if (int err = QVImageCreateWithParams2({0, 0, width, height}, fDepth, 3, kQVColorSpaceRGB, 0,
                                         kQVImageDataSourceMemory, &fImage))
    return err;
  // Rows packed one after another in the image's own memory are written where they lie; any other
  // layout through the image's writes.
  void* pixels = QVImageLockBuffer(fImage);
  if (pixels && int64_t(QVImageGetRowBytes(fImage)) == int64_t(width) * 3 * (fDepth / 8)) {
    fPixels = static_cast<uint8_t*>(pixels);
  } else if (pixels) {
    QVImageUnlockBuffer(fImage);
  }
  return 0;
}

int QVStackOutput::writeRows(int32_t y0, int32_t y1, float* rows) {
  if (y1 <= y0) return 0;
  const _QVRect band{0, y0, fWidth, y1 - y0};
  const size_t samples = size_t(fWidth) * size_t(y1 - y0) * 3;
  const int64_t rowBytes = int64_t(fWidth) * 3 * (fDepth / 8);
  // The band's samples go straight into the image's rows when they lie packed, else into a buffer
  // of the band (every sample written below) that the image's write copies in.
  std::unique_ptr<uint8_t[]> staged;
  auto target = [&]() -> void* {
    if (fPixels) return fPixels + int64_t(y0) * rowBytes;
    staged.reset(new uint8_t[size_t(rowBytes) * size_t(y1 - y0)]);
    return staged.get();
  };
  auto finish = [&]() { return staged ? QVImageWrite2(fImage, band, 0, -1, staged.get(), rowBytes, 0) : 0; };
  switch (fKind) {
    case Kind::kFloat:
      if (fPixels) {
        std::memcpy(target(), rows, samples * sizeof(float));
        return 0;
      }
      return QVImageWrite2(fImage, band, 0, -1, rows, rowBytes, 0);
    case Kind::kQuantise: {
      if (fDepth == 16) {
        auto* out = static_cast<uint16_t*>(target());
        for (size_t i = 0; i < samples; ++i) out[i] = uint16_t(std::clamp(rows[i], 0.0f, 1.0f) * 65535.0f + 0.5f);
        return finish();
      }
      auto* out = static_cast<uint8_t*>(target());
      for (size_t i = 0; i < samples; ++i) out[i] = uint8_t(std::clamp(rows[i], 0.0f, 1.0f) * 255.0f + 0.5f);
      return finish();
    }
    case Kind::kEncode: {
      const std::vector<float>& table = stackencode::Table();
      if (fDepth == 8) {
        stackencode::EncodeBytes(rows, static_cast<uint8_t*>(target()), samples, table);
        return finish();
      }
      stackencode::EncodeWords(rows, static_cast<uint16_t*>(target()), samples, table);
      return finish();
    }
    case Kind::kMatrix: {
      for (size_t i = 0; i < samples; ++i) rows[i] = std::clamp(rows[i], 0.0f, 1.0f);
      const size_t pixels = samples / 3;
      if (fDepth == 8) {
        fMatrixEncode->toBytes(rows, static_cast<uint8_t*>(target()), pixels);
      } else {
        fMatrixEncode->toWords(rows, static_cast<uint16_t*>(target()), pixels);
      }
      return finish();
    }
    case Kind::kLittleCMS: {
      // The band as a float image at the destination's rows, converted into them (Little CMS's
      // 16-bit transforms lose the deep shadows of a gamma-encoded source: floats keep them).
      for (size_t i = 0; i < samples; ++i) rows[i] = std::clamp(rows[i], 0.0f, 1.0f);
      QVImageRef source = nullptr;
      int err = QVImageCreateMemory(band, 32, 3, kQVColorSpaceRGB, 0, rows, &source);
      if (!err) err = QVColorProfileConvertProfile2(fLinear, fTarget, source, fImage, band, 1, fIntent);
      if (source) QVImageRelease(source);
      return err;
    }
    case Kind::kCube: {
      const int32_t grid = QVColorCubeGetGridSize(fCube);
      if (!fCubeEntries || grid < 2 || fCubeEntries->size() < size_t(grid) * size_t(grid) * size_t(grid) * 3 + 1)
        return kQVResultFailed;
      const float* cube = fCubeEntries->data();
      const std::vector<float>& table = stackencode::Table();
      const float last = float(grid - 1);
      auto* out = static_cast<uint8_t*>(target());
      const size_t stride = size_t(grid), plane = stride * stride;
      for (size_t i = 0; i < samples; i += 3) {
        float c[3];
        int32_t base[3];
        float f[3];
        for (int k = 0; k < 3; ++k) {
          c[k] = stackencode::Encode(rows[i + size_t(k)], table) * last;
          base[k] = std::min(int32_t(c[k]), grid - 2);
          f[k] = c[k] - float(base[k]);
        }
        // The eight corners' weights, (r * g) * b, and their sum in one fixed order (the same floats
        // either way).
        const float* origin = cube + 3 * (size_t(base[2]) * plane + size_t(base[1]) * stride + size_t(base[0]));
        float result[4] = {0, 0, 0, 0};
#if defined(__SSE2__)
        // Four corners' weights at once: the corners of the near blue plane, then of the far one.
        const __m128 rg =
            _mm_mul_ps(_mm_setr_ps(1 - f[0], f[0], 1 - f[0], f[0]), _mm_setr_ps(1 - f[1], 1 - f[1], f[1], f[1]));
        const __m128 near = _mm_mul_ps(rg, _mm_set1_ps(1 - f[2])), far = _mm_mul_ps(rg, _mm_set1_ps(f[2]));
        // Each entry's three floats in the low lanes (the fourth, the next entry's or the padding
        // float, is never read).
        const float* e0 = origin;
        const float* e1 = origin + 3 * stride;
        const float* e2 = origin + 3 * plane;
        const float* e3 = e2 + 3 * stride;
        __m128 sum = _mm_setzero_ps();
        sum = _mm_add_ps(sum, _mm_mul_ps(_mm_shuffle_ps(near, near, 0x00), _mm_loadu_ps(e0)));
        sum = _mm_add_ps(sum, _mm_mul_ps(_mm_shuffle_ps(near, near, 0x55), _mm_loadu_ps(e0 + 3)));
        sum = _mm_add_ps(sum, _mm_mul_ps(_mm_shuffle_ps(near, near, 0xAA), _mm_loadu_ps(e1)));
        sum = _mm_add_ps(sum, _mm_mul_ps(_mm_shuffle_ps(near, near, 0xFF), _mm_loadu_ps(e1 + 3)));
        sum = _mm_add_ps(sum, _mm_mul_ps(_mm_shuffle_ps(far, far, 0x00), _mm_loadu_ps(e2)));
        sum = _mm_add_ps(sum, _mm_mul_ps(_mm_shuffle_ps(far, far, 0x55), _mm_loadu_ps(e2 + 3)));
        sum = _mm_add_ps(sum, _mm_mul_ps(_mm_shuffle_ps(far, far, 0xAA), _mm_loadu_ps(e3)));
        sum = _mm_add_ps(sum, _mm_mul_ps(_mm_shuffle_ps(far, far, 0xFF), _mm_loadu_ps(e3 + 3)));
        _mm_storeu_ps(result, sum);
#else
        const float wr[2] = {1 - f[0], f[0]}, wg[2] = {1 - f[1], f[1]}, wb[2] = {1 - f[2], f[2]};
        for (int corner = 0; corner < 8; ++corner) {
          const int32_t dr = corner & 1, dg = (corner >> 1) & 1, db = (corner >> 2) & 1;
          const float weight = wr[dr] * wg[dg] * wb[db];
          const float* e = origin + 3 * (size_t(db) * plane + size_t(dg) * stride + size_t(dr));
          result[0] += weight * e[0];
          result[1] += weight * e[1];
          result[2] += weight * e[2];
        }
#endif
        for (int k = 0; k < 3; ++k) out[i + size_t(k)] = uint8_t(std::clamp(result[k], 0.0f, 1.0f) * 255.0f + 0.5f);
      }
      return finish();
    }
  }
  return kQVResultFailed;
}
