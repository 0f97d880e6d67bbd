// One layer of the layered document: a core layer with the pixels and properties, a mip-mapped
// data source for the preview, up to three masks by kind, the smart items of a smart layer as
// tree children, and a preview id.
#pragma once

#include <CoreFoundation/CFArray.h>
#include <QColor>
#include <QIcon>
#include <QList>
#include <QString>

#include <deque>

#include "HMEmitterTypes.h"
#include "HMMaskType.h"
#include "HMTreeItem.h"
#include "QVAffineTransform.h"
#include "QVDocumentTypes.h"
#include "QVImageDataSource.h"
#include "QVImageDataSourceEvents.h"

class HMLayerEmitter;
class HMLayerSmartItem;
class HMMask;

class HMLayer : public HMTreeItem, public QVImageDataSourceEvents {
 public:
  // The trimask wish of a layer made while no document is current.
  static constexpr bool kWantTrimask = false;

  HMLayer();  // a new preview id
  ~HMLayer() override;

  // ---- creation and copies ----
  // Builds the layer around the core layer (one reference taken); the flag is not read.
  int Initialize(QVLayerRef coreLayer, bool keepPlainMask, bool flag);
  // A new layer over a copy of the core layer, with copies of this layer's masks; one reference
  // for the caller.
  int CreateCopy(HMLayer*& copy) const;
  // Private pixels of the core layer before they are written; level 0 follows them.
  int MakeMutable();

  // ---- tree node ----
  int childCount() const override;
  HMTreeItem* childAtIndex(int index) const override;
  QString displayName() const override;
  int indexOfChild(const HMTreeItem* child, bool* found) const override;
  bool visible() const override;
  bool shouldDisplayBadge() const override { return isSmart(); }
  void WillGetBlock(QVImageRef, int32_t, const _QVRect&) override {}

  // ---- pixels and levels ----
  int GetImageForMipLevel(int32_t level, QVDatasourceFlag flags, QVImageRef& image);
  int UpdateWithNewImage(QVImageRef image, const _QVRect& rect);
  int UpdateWithNewImageAndOrientation(QVImageRef image, const _QVRect& rect, const QVOrientation& orientation);
  void SetOrientation(const QVOrientation&) {}
  void MarkAllImageMipsForRebuild();
  // Patches the rectangle (level-0 coordinates) in every built image level.
  void RebuildImageRectInMips(const _QVRect& rect);
  void setLayerColor(const QColor& color);
  // An opaque RGB picture of the layer's composite mask at the level; none without masks.
  int CreateRGBMaskImageForMipLevel(int32_t level, QVImageRef& image);
  // The RGB picture of a one-channel mask image: (m, m, m, full) per sample; one reference.
  static int CreateRGBImageFromMask(QVImageRef mask, QVImageRef& image);
  void ClearThumbnail();
  QVImageDataSource* GetDataSource() const { return fDataSource; }

  // ---- masks ----
  int CreateMaskWithType(HMMaskType type, QVImageRef image, HMMask*& mask, bool trimask);
  HMMask* GetMaskWithType(HMMaskType type) const;
  HMMask* GetMaskWithID(int identifier) const;
  int MaskCount() const;
  QList<int> GetMaskIDs() const;
  std::deque<int> GetMaskIDsToDeque() const;
  int RemoveMask(HMMaskType type);
  int RemoveMasks(HMRemoveMasks which);
  int UpdateMaskWithNewImage(HMMaskType type, QVImageRef image);
  int AttachBrushMask(HMMask* mask);
  bool CanAttachBrushMask(HMMask* mask) const;
  void RebuildMaskRectInMips(const _QVRect& rect, int maskID);
  void RebuildMaskRectInMipsFromMip(const _QVRect& rect, int maskID, int level);
  void MarkAllMaskMipsForRebuild(int maskID);

  // ---- properties ----
  CFStringRef LayerName() const;
  void SetLayerName(CFStringRef name);
  int GetLayerID() const { return fPreviewLayerID; }
  void SetLayerID(int identifier);
  bool GetVisible() const;
  bool IsVisible(QVPreviewDisplayModeFacet facet) const;
  void SetIsVisible(bool visible, QVPreviewDisplayModeFacet facet, bool skip);
  uint32_t GetBlendMode() const;
  void SetBlendMode(uint32_t mode, bool skip);
  void setLayerBlendMode(uint32_t mode);
  int GetOpacity(QVPreviewDisplayModeFacet facet) const;
  int getLayerOpacity() const;
  void SetOpacity(int percent, QVPreviewDisplayModeFacet facet, bool skip);
  void setLayerOpacity(int percent);
  _QVRect GetImageBounds() const;
  _QVPoint GetOrigin() const;
  void SetOrigin(const _QVPoint& point);
  _QVPoint GetLocalPoint(const _QVPoint& point) const;
  QVOrientation GetOrientation() const;
  static QVAffineTransform OrientationToTransform(const QVOrientation& orientation);
  const QVAffineTransform& transform() const { return fTransform; }
  QVLayerRef GetLayerRef() const { return fCoreLayer; }
  QVLayerSmartInfoRef GetSmartInfoCopy() const;
  bool filter() const { return fFilter; }
  void setFilter(bool filter) { fFilter = filter; }
  bool hasThumbnail() const { return fThumbnail != nullptr; }
  void setThumbnail(const QIcon& icon);

  // ---- smart layers ----
  bool isSmart() const;
  int makeSmart();
  void setSmart(QVLayerSmartInfoRef info);
  void InsertItem(HMLayerSmartItem* item, int index);
  void insertSmartItem(HMLayerSmartItem* item, int index);
  void removeSmartItemAtIndex(int index);
  int GetSmartItemCount() const;
  HMLayerSmartItem* GetSmartItemAtIndex(int index) const;
  void setSmartItemVisible(int index, bool visible);
  bool smartItemVisible(int index) const;
  int resetWithSmartImage();
  QVImageRef smartImage() const;
  // The first smart item, whatever the id (nothing calls it).
  HMLayerSmartItem* smartItemWithPluginID(const QString& pluginID) const;

 private:
  int CreateBrushMask(const _QVRect& rect, int depth, QVImageRef image, bool trimask);
  int CreateBugMask(const _QVRect& rect, int depth);
  int CreateHiddenMask(const _QVRect& rect, int depth);
  void InitializeSmartItems(QVLayerSmartInfoRef info);
  void setMaskSlot(HMMaskType type, HMMask* mask);  // adopts the reference
  bool inSmartRange(int index) const;

  int fPreviewLayerID;
  QVImageDataSource* fDataSource = nullptr;
  QVLayerRef fCoreLayer = nullptr;
  HMMask* fMasks[kHMMaskTypeCount] = {nullptr, nullptr, nullptr};
  HMLayerEmitter* fEmitter = nullptr;
  QVImageRef fMutableImage = nullptr;
  _QVRect fBounds = {0, 0, 0, 0};
  QVAffineTransform fTransform = {};
  QIcon* fThumbnail = nullptr;
  bool fFilter = false;
  CFMutableArrayRef fSmartItems = nullptr;
};
