// The quick mask's overlay bundle: the marks of the parts to keep and to drop, tinted in two
// colours over on-screen previews only (every other render passes the photo through unchanged).
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "QVCoreStackBundle.h"
#include "QVCoreTypes.h"

class QVCoreStackBundleQuickMaskOverlay : public QVCoreStackBundle {
 public:
  // The marks' samples.
  static constexpr uint8_t kKeep = 255, kDrop = 0, kUnmarked = 128;

  explicit QVCoreStackBundleQuickMaskOverlay(const QVCoreStackBundleDesc* desc);
  QVCoreStackBundle* createCopy() const override;

  // The keep and drop colours (display sRGB, 0..1) and the overlay's opacity (0..1) into the
  // overlay filter's parameters.
  void setColors(_QVVec3F keep, _QVVec3F drop, float opacity);
  _QVVec3F keepColor() const;
  _QVVec3F dropColor() const;
  float opacity() const;
  // The marks over the photo's sensor frame: width × height grey samples, rows top down (kKeep,
  // kDrop, kUnmarked; between, the nearer mark by its share), copied from grey, which holds at
  // least that many; null or an empty size drops them. False for a size past the pixel limit
  // (nothing changes). The caller announces the stack changed.
  bool setQuickMaskPixels(const uint8_t* grey, int32_t width, int32_t height);
  std::shared_ptr<const std::vector<uint8_t>> marks() const { return fMarks; }
  int32_t marksWidth() const { return fWidth; }
  int32_t marksHeight() const { return fHeight; }

 protected:
  ~QVCoreStackBundleQuickMaskOverlay() override;

 private:
  QVCoreStackBundleQuickMaskOverlay(const QVCoreStackBundleQuickMaskOverlay& other) = default;

  std::shared_ptr<const std::vector<uint8_t>> fMarks;  // immutable once set: renders share them
  int32_t fWidth = 0, fHeight = 0;
};
