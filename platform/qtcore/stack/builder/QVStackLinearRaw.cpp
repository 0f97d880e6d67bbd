// The raw decode of an edit stack upright, and its colour as the DNG writer's linear description.
#include "QVStackLinearRaw.h"

#include <array>

#include "PCStackCtrlr.h"
#include "QVImageFormat.h"
#include "QVLog.h"
#include "model/QVStackCtrlrPixels.h"
#include "render/QVStackSource.h"

namespace {
// EXIF light source 21: D65, the illuminant the raw engine's camera matrices are made for.
constexpr uint32_t kIlluminantD65 = 21;
constexpr uint32_t kWhiteLevel = 65535;

QVStackSource* RawSourceOf(const PCStackCtrlr& stack) {
  QVStackSource* source = stack.pixels() ? stack.pixels()->source.get() : nullptr;
  return source && source->isRaw() ? source : nullptr;
}

// One step of the turn: the image replaced by the step's result (the old one released).
int TurnStep(QVImageRef& image, int (*step)(QVImageRef, QVImageDataSourceType, QVImageRef*)) {
  QVImageRef turned = nullptr;
  if (int err = step(image, 0, &turned)) return err;
  if (!turned) return kQVResultNotCreated;
  QVImageRelease(image);
  image = turned;
  return 0;
}

// The sensor-frame image as the EXIF orientation shows it.
int Upright(QVImageRef& image, int32_t orientation) {
  switch (orientation) {
    case 2:
      return TurnStep(image, QVImageFlipHorizontal);
    case 3:
      return TurnStep(image, QVImageRotate180);
    case 4:  // mirrored top to bottom: half a turn of the mirror image
      if (int err = TurnStep(image, QVImageRotate180)) return err;
      return TurnStep(image, QVImageFlipHorizontal);
    case 5:  // transposed
      if (int err = TurnStep(image, QVImageRotate90CW)) return err;
      return TurnStep(image, QVImageFlipHorizontal);
    case 6:
      return TurnStep(image, QVImageRotate90CW);
    case 7:  // transversed
      if (int err = TurnStep(image, QVImageRotate90CCW)) return err;
      return TurnStep(image, QVImageFlipHorizontal);
    case 8:
      return TurnStep(image, QVImageRotate90CCW);
    default:
      return 0;
  }
}
}  // namespace

namespace QVStackLinearRaw {

bool hasRawSource(const PCStackCtrlr& stack) { return RawSourceOf(stack) != nullptr; }

int createSourceImage(const PCStackCtrlr& stack, QVProgressRef progress, QVImageRef& outImage) {
  outImage = nullptr;
  QVStackSource* source = RawSourceOf(stack);
  if (!source) return kQVResultMissingEntry;
  if (int err = source->decode(QVStackSource::Decode::kFull, progress)) return err;
  QVImageRef stage = source->stageOne(QVStackSource::Decode::kFull);
  if (!stage) {
    QV_LOG_EVENT(kQVResultInvalidRequest);
    return kQVResultInvalidRequest;
  }
  // The decode is shared with every render of the photo: the turn makes a new image, and an
  // upright photo's layer takes a reference of its own.
  QVImageRetain(stage);
  QVImageRef image = stage;
  if (int err = Upright(image, int32_t(stack.orientation()))) {
    QVImageRelease(image);
    QV_LOG_EVENT(err);
    return err;
  }
  outImage = image;
  return 0;
}

int createLinearImageInfo(const PCStackCtrlr& stack, QVLinearImageInfoRef& outInfo) {
  outInfo = nullptr;
  QVStackSource* source = RawSourceOf(stack);
  if (!source) return kQVResultMissingEntry;
  // The samples are the camera's native values times the as-shot multipliers: XYZ reaches them
  // through the camera's matrix and then the multipliers, and the as-shot white reads 1, 1, 1.
  const std::array<double, 9>& cameraFromXYZ = source->cameraFromXYZ();
  const std::array<float, 3>& multipliers = source->referenceMultipliers();
  float matrix[9];
  for (int row = 0; row < 3; ++row)
    for (int column = 0; column < 3; ++column)
      matrix[row * 3 + column] = float(double(multipliers[size_t(row)]) * cameraFromXYZ[size_t(row * 3 + column)]);
  const float neutral[3] = {1.0f, 1.0f, 1.0f};
  return QVImageFormatCreateLinearImageInfo(matrix, neutral, kIlluminantD65, kWhiteLevel, &outInfo);
}

}  // namespace QVStackLinearRaw
