// A layer's mask: a one-channel grey group whose image is all 255 when made, typed 5,
// or 6 when the mask is inverted; the layer mask is the first mask of type 1.
#pragma once

#include "CChannelGroup.h"

enum : int32_t { kMaskImageType = 5, kMaskLayerMaskType = 1 };

class CImageMask : public CChannelGroup {
 public:
  CImageMask() : CChannelGroup(kGroupPlain, 1) {}
  ~CImageMask() override = default;

  // A new mask (one reference) with one mask channel over rect, externally named
  // "Mask <first>-<second>"; the mask's identifier is second.
  static CImageMask* Create(_QVRect rect, int32_t depth, int32_t first, int32_t second);

  void Fill(CFDictionaryRef info) override;
  CFMutableDictionaryRef GetInfoCopy() const override;
  // Makes the image when there is none: filled with 255 and typed as a mask.
  int CreateImage() override;

  void SetInverted(bool inverted);
  bool GetInverted() const { return fInverted; }
  void SetTrimask(bool trimask) { fTrimask = trimask; }
  bool GetTrimask() const { return fTrimask; }
  void SetOrigRect100(_QVRect rect) { fOrigRect100 = rect; }
  // The original rectangle at 100 % unless it is empty, else the mask's rectangle.
  _QVRect GetOrigRect100() const;
  int CreateCopy(CImageMask** outCopy, bool shallow);
  // A mask over the image scaled by the factor, remembering this mask's rectangle as its
  // original rectangle at 100 %.
  int CreateProxyMask(int32_t psLayerID, float scale, CImageMask** outMask) const;
  // A mask over the original rectangle at 100 %, its image drawn up from this one's.
  int CreateFullSizeProxyMask(int32_t psLayerID, CImageMask** outMask) const;
  int Copy(CChannelGroup* destination, bool shallow) override;

  uint8_t fDefaultColor = 255;
  bool fEnabled = true;
  bool fPositionRelative = false;
  int32_t fMaskType = 0;

 private:
  // A new mask made with Create that takes this mask's flags, values and the image.
  CImageMask* ProxyWith(_QVRect rect, int32_t psLayerID, QVImageRef image) const;

  bool fInverted = false;
  bool fTrimask = false;
  _QVRect fOrigRect100{};
};
