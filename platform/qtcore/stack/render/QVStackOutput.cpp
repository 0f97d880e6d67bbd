// Output conversions of the develop: quantising, the gamma-2.2 encoding of 'pp22', a matrix and
// encoding tables into matrix-and-curves profiles (the display's among them), and Little CMS's
// float transform per band into other profiles.
#include "QVStackOutput.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <vector>

#include "QVLog.h"
#include "QVStackEncode.h"
#include "QVStackMatrixEncode.h"

QVStackOutput::~QVStackOutput() {
  if (fPixels) QVImageUnlockBuffer(fImage);
  if (fImage) QVImageRelease(fImage);
  if (fLinear) QVColorProfileRelease(fLinear);
  if (fTarget) QVColorProfileRelease(fTarget);
}

int QVStackOutput::prepare(const QVStackRecipe& recipe, int32_t width, int32_t height) {
  fDepth = recipe.depth;
  fWidth = width;
  fIntent = recipe.intent;
  QVColorProfileRef profile = recipe.profile.get();
  if (recipe.toDisplay) {
    // The screen: 8 bits in the display's colours, on the same roads as a file in that profile
    // (the matrix and tables, else Little CMS's float transform). A lookup cube sampled at the
    // gamma-encoded levels pulls saturated colours near the gamut's edges off by tens of levels.
    if (!profile) return kQVResultStandardProfileMissing;
    fDepth = 8;
    fMatrixEncode = QVStackMatrixEncode::For(profile, recipe.intent);
    fKind = fMatrixEncode ? Kind::kMatrix : Kind::kLittleCMS;
    fLinear = QVColorProfileCreateLinearProPhoto();
    if (!fLinear) return kQVResultStandardProfileMissing;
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
  }
  return kQVResultFailed;
}
