// A heal stroke of the retouch group ("retouch_heal", kept as the retouch filter's item always
// was): its mode, opacity, feather, path and source read and written by name.
#pragma once

#include <vector>

#include "QVCoreStackBundle.h"
#include "QVCoreTypes.h"

class QVCoreStackBundleHealingStroke : public QVCoreStackBundle {
 public:
  // How the stroke takes its source: blended into the tone about it, copied as it is, the painted
  // area copied beside itself, or moved there (its place filled).
  enum HealMode { kHeal = 0, kStamp = 1, kCopy = 2, kMove = 3 };

  explicit QVCoreStackBundleHealingStroke(const QVCoreStackBundleDesc* desc);
  QVCoreStackBundle* createCopy() const override;

  // A stored mode out of range reads as a heal.
  HealMode healMode() const;
  void setHealMode(HealMode mode);
  // How much of its source it paints, 0.01 ... 1, and how soft its edge is, 0 ... 1 (values
  // outside are kept inside; true when the value changed).
  float opacity() const;
  bool setOpacity(float opacity);
  float feather() const;
  bool setFeather(float feather);
  // The brush that paints the stroke: its size across in the stroke's own (full-frame) pixels,
  // at least 1, the radius half of it, and its feather in per cent, kept inside 0 ... 100.
  void setBrushSizeAndFeatherPercent(int size, int featherPercent);
  int brushSize() const;
  int featherPercent() const;
  // The brush's radius and the path (pairs of full-frame pixels), and where the source lies from
  // the path's first point.
  float radius() const;
  std::vector<float> path() const;
  _QVPointF sourceOffset() const;
  // The source mirrored: 1 left to right, 2 top to bottom, 3 both.
  int sourceFlip() const;

 protected:
  QVCoreStackBundleHealingStroke(const QVCoreStackBundleHealingStroke& other) = default;
  ~QVCoreStackBundleHealingStroke() override;
};
