// The AI noise-reduction bundle's facts (kind "denoise_ai" of the group of that name): its display
// names and the models it runs. No learned model runs here: the bundle's noise reduction and
// deblur are the render's classic noise reduction and sharpening, by the bundle's amounts.
#pragma once

#include <QString>

class QVCoreStackBundle;

class QVCoreStackBundleDenoiseAIInfo {
 public:
  static const QString kClassID;
  static const QString kDenoiseMarketingName;
  static const QString kDeblurMarketingName;

  // Whether the bundle is one (null is not).
  static bool isDenoiseAI(const QVCoreStackBundle* bundle);
  // The models it runs, 0 for none (a bundle that is none: 0).
  static int denoiseModelID(const QVCoreStackBundle* bundle);
  static int deblurModelID(const QVCoreStackBundle* bundle);
};
