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
  int Copy(CChannelGroup* destination, bool shallow) override;

  uint8_t fDefaultColor = 255;
  bool fEnabled = true;
  bool fPositionRelative = false;
  int32_t fMaskType = 0;

 private:
  bool fInverted = false;
  bool fTrimask = false;
  _QVRect fOrigRect100{};
};
