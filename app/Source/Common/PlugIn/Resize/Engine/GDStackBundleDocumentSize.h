// The document-size bundle of a resize group as a node of the edit stack: it holds the layer's
// size, resolution, algorithm and crop (GDBundleDocumentSize), is the stack's crop bundle, and
// asks for the enlarged preview of the visible region.
#pragma once

#include <CoreFoundation/CoreFoundation.h>

#include <QRectF>

#include "GDBundleDocumentSize.h"
#include "GDFilterResize.h"
#include "QVCoreStackBundle.h"
#include "QVCoreStackCropInfo.h"
#include "QVImage.h"

class GDResizeMgr;

class GDStackBundleDocumentSize : public QVCoreStackBundle {
 public:
  static QVCoreStackNode* create(const QString& classID);
  QVCoreStackBundle* createCopy() const override;
  // The bundle is the stack's size: it is never switched off (its crop is).
  bool canDisable() const override { return false; }

  GDBundleDocumentSize& documentSize() { return fSize; }
  const GDBundleDocumentSize& documentSize() const { return fSize; }
  double imageScaleFactor() const { return fSize.imageScaleFactor(); }
  // As a crop bundle: whether the crop cuts nothing (switched off or never set), and the crop
  // rectangle at 100 % within the layer.
  bool isDefaultCrop() const { return !fSize.cropEnabled() || fSize.cropFilter().isInfinite(); }
  _QVRectF extentRectAt100() const { return fSize.cropRect(); }
  // The crop as the crop tool sees it, in output pixels (the layer at the bundle's scale): on or
  // off, no angle, the crop within the layer.
  QVCoreStackCropInfo cropInfo() const;
  // The crop tool's crop (output pixels, held within the layer) and its preset: the crop at 100 %
  // is the rectangle at 1 / scale. Switched on, a fixed-size preset makes the size Dimensions of
  // the preset's values (turned to the crop's shape); any other keeps the output's scale, the
  // size's values taken from the crop in its units (Percentage keeps its values).
  void setCropAndPresetInfo(const QVCoreStackCropInfo& crop, const GDBundleDocumentSize::CropPresetInfo& preset);
  // The layer's rectangle at 100 % changed from one to another: a crop of a preset or a
  // Dimensions target keeps its shape (turned with the layer when the layer's shape turned,
  // Dimensions' values too), fitted into the new rectangle and centred; any other crop is mapped
  // into it and the preset dropped. 0.
  int containerRectChanged(const _QVRectF& from, const _QVRectF& to);
  // A part of the settings back at its defaults: "Size", "Algorithm", anything else all.
  void resetName(const QString& name) { fSize.resetName(name); }
  // The host's keys of the size, crop and algorithm: 0.
  int savePhotoShopInfo(CFMutableDictionaryRef info) const;

  // The enlarged preview of the visible region (output pixels): its tiles asked of the preview
  // resize manager (made on first use, with the broadcaster of the stack's resize document),
  // which renders them on its own thread. Nothing while paused, at a scale of 1 or less or
  // without base pixels. changed: a newer preview came. 0 or the manager's code (logged).
  int requestNewImage(const QRectF& rect, bool& changed);
  int previewROIChanged(const QRectF& rect);
  // Pausing drops the tiles asked; resuming only lets the next region ask again.
  void pausePreviewResizing();
  void resumePreviewResizing() { fPaused = false; }
  bool previewPaused() const { return fPaused; }
  // The last finished preview (borrowed), null before one.
  QVImageRef previewImage() const { return fPreview; }

 protected:
  explicit GDStackBundleDocumentSize(const QString& classID);
  // A copy has its own preview (none yet).
  GDStackBundleDocumentSize(const GDStackBundleDocumentSize& other) : QVCoreStackBundle(other), fSize(other.fSize) {}
  ~GDStackBundleDocumentSize() override;
  // Its settings are the resize settings archive's keys, under "own" of the bundle's settings.
  CFDictionaryRef createOwnInfo() const override;
  int readOwnInfo(CFDictionaryRef own, bool apply) override;
  void resetOwn() override { fSize.reset(); }
  bool ownIsDefault() const override { return fSize.isDefault() && fSize.cropEnabled(); }

 private:
  // The resize filter at the bundle's scale: the geometry between the layer at 100 % and its
  // output.
  GDFilterResize atScale() const;

  GDBundleDocumentSize fSize;
  GDResizeMgr* fPreviewMgr = nullptr;  // one reference
  QVImageRef fPreview = nullptr;       // one reference
  int32_t fPreviewCount = -1;
  bool fPaused = false;
};
