// The transform bundle of a develop stack: the perspective and rotation filters' keys and the
// bundle's own settings (scale, aspect, shift and rise, the keystone corners) in the pane's units.
#pragma once

#include "QVCoreStackBundle.h"
#include "QVCoreTypes.h"

class QVCoreStackBundleTransform : public QVCoreStackBundle {
 public:
  explicit QVCoreStackBundleTransform(const QVCoreStackBundleDesc* desc);
  QVCoreStackBundle* createCopy() const override;

  // The zoom that keeps a crop filled, 0..100 (stored as "PerspectiveTransformScale" 0..1).
  int getScale() const;
  void setScale(int scale);
  void resetScale();
  // The stretch factors, horizontal then vertical; at most one is above 1 (stored as
  // "PerspectiveTransformAspect": y - 1 above 0, 1 - x below).
  _QVPointF aspectScale() const;
  void setAspectScale(float horizontal, float vertical);
  // Shift then rise, shares of the picture's width and height (-1..1; the pane's sliders cover
  // -0.5..0.5).
  _QVPointF shiftRiseAmount() const;
  void setShiftRiseAmount(float shift, float rise);
  // The keystone tool's four corners (pixels of the oriented photo), none until it applied some.
  _QVPointF topLeft() const;
  _QVPointF topRight() const;
  _QVPointF bottomLeft() const;
  _QVPointF bottomRight() const;
  bool isKeystoneDefined() const;
  void resetKeystoneCorners();
  void setKeystoneCorners(_QVPointF topLeft, _QVPointF topRight, _QVPointF bottomRight, _QVPointF bottomLeft);

 protected:
  QVCoreStackBundleTransform(const QVCoreStackBundleTransform& other) = default;
  ~QVCoreStackBundleTransform() override;

 private:
  QVCoreStackItem* perspective() const;
  float perspectiveValue(const char* key) const;
  void setPerspectiveValue(const char* key, float value);
};
