// One layer of an image document: a channel group with blend and visibility settings,
// its masks, smart-layer state, linear raw or sensor information and proxy links.
#pragma once

#include "CChannelGroup.h"
#include "CImageLayerSmartInfo.h"
#include "CImageLayerSmartItem.h"
#include "CImageMask.h"
#include "QVRawImageInfo.h"

class CImageDocRawData;

constexpr int32_t kNoPSLayerID = 16777215;
constexpr int32_t kBlendNormal = 0x6E6F726D;  // 'norm'

class CImageLayer : public CChannelGroup {
 public:
  CImageLayer();
  ~CImageLayer() override;

  // A new layer (one reference, no image yet) with the colour channels of the colour space,
  // then the transparency and layer-mask channels asked for.
  static CImageLayer* CreateWithParams(CFStringRef name, int32_t colorSpace, int32_t depth, _QVRect rect,
                                       int32_t transparencyCount, int32_t layerMaskCount);

  static int CheckInfo(CFDictionaryRef info);
  int CheckLoadInfo(CFDictionaryRef info) const override { return CheckInfo(info); }
  void Fill(CFDictionaryRef info) override;
  CFMutableDictionaryRef GetInfoCopy() const override;

  void AddChannel(CImageChannel* channel) override;
  // A new channel over the layer's rectangle, added and returned (borrowed).
  virtual CImageChannel* AddChannel(int32_t channelType, int32_t psType);
  CImageChannel* GetTransparency() const;
  CFArrayRef GetTransparencies() const { return fTransparencies; }
  CFArrayRef GetLayerMaskChannels() const { return fLayerMaskChannels; }
  CFArrayRef GetColorChannels() const { return fColorChannels; }

  int CreateImage() override;
  int UpdateImage();
  int ResetImage();
  int RemoveTransparency();

  void AddMask(CImageMask* mask);
  CFArrayRef GetMasks() const { return fMasks; }
  CImageMask* GetLayerMask() const;
  int CreateLayerMask(QVImageRef image);
  int RemoveLayerMask();

  int CreateMips() override;
  void ClearMips() override;
  int AdjustBounds(_QVRect rect) override;
  void SetDepth(int32_t depth) override;
  void SetDirty(bool dirty) override;
  int64_t GetUncompressedSize() const;
  int Rotate(_QVRect canvas, int32_t direction) override;

  // Smart layers.
  CImageLayerSmartInfo* GetSmartInfoCopy() const;
  void SetSmartInfo(const CImageLayerSmartInfo* info);
  void InsertSmartItem(CImageLayerSmartItem* item, CFIndex index);
  void RemoveSmartItemAtIndex(CFIndex index);
  int ResetWithSmartImage();
  void SetSmartImage(QVImageRef image);
  QVImageRef GetSmartImage() const { return fSmartImage; }
  CFArrayRef GetSmartItems() const { return fSmartItems; }
  void DumpSmartItems() const;

  // Attached records and pictures: each setter retains the new value and releases the old.
  void SetMaskBugSelectorDict(CFDictionaryRef dict);
  CFDictionaryRef GetMaskBugSelectorDict() const { return fMaskBugSelector; }
  void SetLinearImageInfo(QVLinearImageInfoRef info);
  QVLinearImageInfoRef GetLinearImageInfo() const { return fLinearInfo; }
  void SetCFAImageInfo(QVCFAImageInfoRef info);
  QVCFAImageInfoRef GetCFAImageInfo() const { return fCFAInfo; }
  void SetThumbnail(QVImageRef image);
  QVImageRef GetThumbnail() const { return fThumbnail; }
  void SetRawData(CImageDocRawData* rawData);
  CImageDocRawData* GetRawData() const { return fRawData; }
  void SetMapPixels(QVImageRef image);
  QVImageRef GetMapPixels() const { return fMap; }
  void SetEdgeMapPixels(QVImageRef image);
  QVImageRef GetEdgeMapPixels() const { return fEdgeMap; }
  void SetHRMapPixels(QVImageRef image);
  QVImageRef GetHRMapPixels() const { return fHRMap; }

  void SetOrigRect100(_QVRect rect) { fOrigRect100 = rect; }
  // The original rectangle at 100 % unless it is empty, else the layer's rectangle.
  _QVRect GetOrigRect100() const;

  // A copy (one reference) of the layer and its masks; thumbnail, raw data, maps and the
  // scaled-proxy flag are not copied. *outCopy stays null on failure.
  int CreateCopy(CImageLayer** outCopy, bool shallow);
  // A reduced layer over the given image, or this layer's image scaled by the factor; it
  // remembers this layer's rectangle as its original rectangle at 100 %.
  int CreateProxyLayer(float scale, QVImageRef image, CImageLayer** outLayer) const;
  // A layer over the original rectangle at 100 %, its pixels drawn up from this one's.
  int CreateFullSizeProxyLayer(CImageLayer** outLayer) const;

  int32_t fTarget = 0;
  int32_t fVisible = 1;
  int32_t fOpacity = 255;
  int32_t fBackground = 1;
  int32_t fPSLayerID = kNoPSLayerID;
  int32_t fCreateEmpty = 0;
  int32_t fLayerType = 3;
  int32_t fBlend = kBlendNormal;
  int32_t fSmart = 0;
  bool fScaledProxy = false;
  int32_t fContent = 0;
  float fFillColor[4] = {0, 0, 0, 0};

 private:
  // A new layer over rect (one transparency channel when asked) taking this layer's
  // identifier, flags and values, the image and the linear image information.
  CImageLayer* ProxyWith(_QVRect rect, bool transparency, QVImageRef image) const;
  // Adds the proxy (full size or scaled) of this layer's layer mask to the new layer and
  // hands the layer out; a failure of the mask is logged and drops the layer.
  int HandOutWithProxyMask(QVRef<CImageLayer>& layer, bool fullSize, float scale, CImageLayer** outLayer) const;
  void SetSlot(QVImageRef* slot, QVImageRef image);

  CFMutableArrayRef fTransparencies;
  CFMutableArrayRef fLayerMaskChannels;
  CFMutableArrayRef fColorChannels;
  CFMutableArrayRef fMasks;
  CFDictionaryRef fMaskBugSelector = nullptr;
  QVImageRef fSmartImage = nullptr;
  CFMutableArrayRef fSmartItems;
  QVImageRef fThumbnail = nullptr;
  QVLinearImageInfoRef fLinearInfo = nullptr;
  QVCFAImageInfoRef fCFAInfo = nullptr;
  CImageDocRawData* fRawData = nullptr;
  QVImageRef fMap = nullptr;
  QVImageRef fEdgeMap = nullptr;
  QVImageRef fHRMap = nullptr;
  _QVRect fOrigRect100{};
};
