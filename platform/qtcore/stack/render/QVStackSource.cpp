// The decoded photo of the develop renders (being built: opens nothing yet).
#include "QVStackSource.h"

#include "QVCoreStackMips.h"

int QVStackSource::open(const QString& path, QVStackSource*& out) {
  out = nullptr;
  if (path.isEmpty()) return kQVResultBadParam;
  return kQVResultUnsupported;
}

int QVStackSource::createFromImage(QVImageRef image, QVColorProfileRef, QVStackSource*& out) {
  out = nullptr;
  if (!image) return kQVResultBadParam;
  return kQVResultUnsupported;
}

QVStackSource::~QVStackSource() {
  for (QVImageRef image : fStageOne)
    if (image) QVImageRelease(image);
  if (fMips) fMips->Release();
}

_QVSize QVStackSource::halfSize() const {
  return {QVCoreStackMips::levelSide(fFullSize.width, 1), QVCoreStackMips::levelSide(fFullSize.height, 1)};
}

int QVStackSource::decode(Decode, QVProgressRef) { return kQVResultUnsupported; }

int QVStackSource::decodeLocked(Decode, QVProgressRef) { return kQVResultUnsupported; }

bool QVStackSource::hasDecode(Decode which) const {
  std::lock_guard<std::mutex> guard(fDecodeLock);
  return fStageOne[static_cast<int>(which)] != nullptr;
}

QVImageRef QVStackSource::stageOne(Decode which) const {
  std::lock_guard<std::mutex> guard(fDecodeLock);
  return fStageOne[static_cast<int>(which)];
}

QVCoreStackMips* QVStackSource::mips() const {
  std::lock_guard<std::mutex> guard(fDecodeLock);
  return fMips;
}

std::array<double, 3> QVStackSource::asShotWhite() const {
  return {1.0 / fReferenceMul[0], 1.0 / fReferenceMul[1], 1.0 / fReferenceMul[2]};
}

void QVStackSource::asShotKelvin(float& temperature, float& tint) const {
  temperature = 5000.0f;
  tint = 0.0f;
}

int QVStackSource::whiteAtPoint(_QVPointF, int32_t, std::array<double, 3>& white) const {
  white = asShotWhite();
  return kQVResultUnsupported;
}

std::array<double, 3> QVStackSource::greyWorldWhite() const { return asShotWhite(); }
