// The blur bundle of the effects: five blur filters (Gaussian, motion, radial, surface, box) of
// which one is switched on at a time, and the radial blur's centre.
#pragma once

#include "QVCoreStackBundle.h"
#include "QVCoreTypes.h"

class QVCoreStackBundleBlur : public QVCoreStackBundle {
 public:
  // The blur kinds, in the order of the bundle's items (and of the pane's type list).
  enum Kind { kGaussian = 0, kMotion = 1, kRadial = 2, kSurface = 3, kBox = 4, kKinds = 5 };

  explicit QVCoreStackBundleBlur(const QVCoreStackBundleDesc* desc);
  QVCoreStackBundle* createCopy() const override;

  // Whether the kind's filter is switched on ("<Kind>BlurEnabled"); false for an unknown kind.
  bool isFilterEnabled(int kind) const;
  void setFilterEnabled(int kind, bool enabled);
  bool isGaussianBlurFilterEnabled() const { return isFilterEnabled(kGaussian); }
  bool isMotionBlurFilterEnabled() const { return isFilterEnabled(kMotion); }
  bool isRadialBlurFilterEnabled() const { return isFilterEnabled(kRadial); }
  bool isSurfaceBlurFilterEnabled() const { return isFilterEnabled(kSurface); }
  bool isBoxBlurFilterEnabled() const { return isFilterEnabled(kBox); }
  void setGaussianBlurFilterEnabled(bool on) { setFilterEnabled(kGaussian, on); }
  void setMotionBlurFilterEnabled(bool on) { setFilterEnabled(kMotion, on); }
  void setRadialBlurFilterEnabled(bool on) { setFilterEnabled(kRadial, on); }
  void setSurfaceBlurFilterEnabled(bool on) { setFilterEnabled(kSurface, on); }
  void setBoxBlurFilterEnabled(bool on) { setFilterEnabled(kBox, on); }
  // The first kind switched on, in the kinds' order; Gaussian when none is.
  int blurTypeIndex() const;
  // The radial blur's centre ("RadialBlurCenter"), shares of the photo's sides, held to the photo.
  _QVPointF radialBlurCenterPoint() const;
  void setRadialBlurCenterPoint(_QVPointF at);

  // The filter class of a kind ("QVCoreFilterGaussianBlur" ...), null for an unknown kind.
  static const char* filterClassID(int kind);

 protected:
  QVCoreStackBundleBlur(const QVCoreStackBundleBlur& other) = default;
  ~QVCoreStackBundleBlur() override;

 private:
  QVCoreStackItem* kindItem(int kind) const;
};
