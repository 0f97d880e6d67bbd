// A view filter that moves and scales an image: its output shares the input's pixels and carries
// the extent the matrix maps them to (no pixel is copied; whoever draws it places it there).
#pragma once

#include <QMatrix4x4>

class QVCoreImage;

class QVCoreFilterAffineTransform {
 public:
  QVCoreFilterAffineTransform() = default;
  ~QVCoreFilterAffineTransform();
  QVCoreFilterAffineTransform(const QVCoreFilterAffineTransform&) = delete;
  QVCoreFilterAffineTransform& operator=(const QVCoreFilterAffineTransform&) = delete;

  // The map of the input's pixel rectangle (0, 0, width, height) into the output's place.
  void setTransform(const QMatrix4x4& matrix) { fMatrix = matrix; }
  const QMatrix4x4& transform() const { return fMatrix; }
  // The image moved (retained; null clears).
  void setInputImage(QVCoreImage* image);
  // Whether the area outside the moved image reads as the border colour (else as nothing).
  void setClampToBorder(bool on) { fClampToBorder = on; }
  bool clampToBorder() const { return fClampToBorder; }
  void setBorderColor(float red, float green, float blue, float alpha);
  // A new image for the caller to release: the input's pixels with the mapped extent; null
  // without an input.
  QVCoreImage* outputImage() const;

 private:
  QMatrix4x4 fMatrix;
  QVCoreImage* fInput = nullptr;
  bool fClampToBorder = false;
  float fBorder[4] = {0, 0, 0, 1};
};
