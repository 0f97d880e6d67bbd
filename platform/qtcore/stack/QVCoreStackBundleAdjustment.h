// The local adjustment bundle of the older kind: its tone enhancer (exposure, contrast,
// highlights, shadows, detail, noise) and colour enhancer (temperature, tint, saturation,
// vibrance, paint on/off and mode) applied through the bundle's mask, and the colour it paints
// with, kept in its state item as every adjustment kind keeps it.
#pragma once

#include <QString>

#include "QVColor.h"
#include "QVCoreStackBundle.h"

class QVCoreStackItem;

class QVCoreStackBundleAdjustment : public QVCoreStackBundle {
 public:
  explicit QVCoreStackBundleAdjustment(const QVCoreStackBundleDesc* desc);
  QVCoreStackBundle* createCopy() const override;

  // The older kind's two filters ("QVCoreFilterToneEnhancer", "QVCoreFilterColorEnhancer").
  QVCoreStackItem* toneEnhancer() const { return stackItemWithClassID(QStringLiteral("QVCoreFilterToneEnhancer")); }
  QVCoreStackItem* colorEnhancer() const { return stackItemWithClassID(QStringLiteral("QVCoreFilterColorEnhancer")); }
  // The colour painted with: red, green and blue 0..255 (a stored 256 reads as no colour) and
  // alpha; white until one is set.
  QVColor paintColor() const;
  // Stores the colour, each channel kept inside 0..256 (alpha 0..255); whether it changed.
  bool setPaintColor(const QVColor& color);

 protected:
  QVCoreStackBundleAdjustment(const QString& classID, const QVCoreStackBundleDesc* desc);
  QVCoreStackBundleAdjustment(const QVCoreStackBundleAdjustment& other) = default;
  ~QVCoreStackBundleAdjustment() override;
};
