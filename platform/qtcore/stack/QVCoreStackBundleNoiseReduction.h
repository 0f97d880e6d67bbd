// The noise reduction bundle of the effects: its filter's luminance, colour and detail amounts, the
// blending options that limit it to a tonal or colour range, and its two inspection views.
#pragma once

#include "QVCoreStackBundle.h"

class QVCoreStackItem;

class QVCoreStackBundleNoiseReduction : public QVCoreStackBundle {
 public:
  explicit QVCoreStackBundleNoiseReduction(const QVCoreStackBundleDesc* desc);
  QVCoreStackBundle* createCopy() const override;

  // The noise reduction filter and the blending options item (null when the bundle lacks one).
  QVCoreStackItem* noiseReductionItem() const;
  QVCoreStackItem* blendingItem() const;
  // The custom colour range: the colour (8-bit components, clamped) stored and the Apply To set to
  // the custom colour (13). False without a blending options item.
  bool setBlendApplyColor(int red, int green, int blue);
  // The views shown while the luminance or the detail slider is dragged with Alt held (never
  // saved, at most one on): the luminance alone, or the edges the detail keeps. Each setter
  // answers whether the flag changed.
  bool setShowLumaOnly(bool on) { return setView(kShowLuma, on); }
  bool setShowEdgesOnly(bool on) { return setView(kShowEdges, on); }
  bool showLumaOnly() const { return fView == kShowLuma; }
  bool showEdgesOnly() const { return fView == kShowEdges; }

 protected:
  QVCoreStackBundleNoiseReduction(const QVCoreStackBundleNoiseReduction& other) = default;
  ~QVCoreStackBundleNoiseReduction() override;

 private:
  enum View { kShowNothing = 0, kShowLuma = 1, kShowEdges = 2 };
  bool setView(View which, bool on);
  View fView = kShowNothing;
};
