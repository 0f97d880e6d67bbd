// A view filter that mixes two placed images into one picture of a given size: input 0 and
// input 1 each drawn at their extents over the border colour, then weighed by the mix amount.
#pragma once

#include <QColor>
#include <QImage>
#include <QSize>
#include <QString>

class QVCoreImage;

class QVCoreFilterMix {
 public:
  // The key of the mix amount a: each pixel is (1 - a) of input 0 and a of input 1, an input read
  // as the border colour outside its extent (0 gives input 0, 1 gives input 1; clamped to 0 ... 1).
  static constexpr const char* kMixAmountKey = "MixAmountKey";
  // The wrap mode that reads the border colour outside an input (the only one drawn here).
  static constexpr int kClampToBorder = 0x812D;

  QVCoreFilterMix() = default;
  ~QVCoreFilterMix();
  QVCoreFilterMix(const QVCoreFilterMix&) = delete;
  QVCoreFilterMix& operator=(const QVCoreFilterMix&) = delete;

  void setTextureWrapMode(int mode) { fWrapMode = mode; }
  int textureWrapMode() const { return fWrapMode; }
  void setOpenGLTextureBorderColor(const QColor& color) { fBorder = color; }
  // Each retained (null clears); drawn at its extent, the pixels stretched to it.
  void setInputImage0(QVCoreImage* image);
  void setInputImage1(QVCoreImage* image);
  // Only kMixAmountKey is known; other keys are ignored.
  void setValue(const QString& key, double value);
  double mixAmount() const { return fAmount; }
  // The output picture's size in pixels; empty: input 0's extent's size.
  void setOutputSize(QSize size) { fSize = size; }
  // A new image for the caller to release (8-bit RGB), or null when nothing can be drawn
  // (no input, an empty size).
  QVCoreImage* outputImage() const;
  // The same as a picture (tests and painters); null when nothing can be drawn.
  QImage outputPicture() const;

 private:
  QVCoreImage* fInput0 = nullptr;
  QVCoreImage* fInput1 = nullptr;
  int fWrapMode = kClampToBorder;
  QColor fBorder = Qt::black;
  double fAmount = 0.0;
  QSize fSize;
};
