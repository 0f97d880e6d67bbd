// The edit-stack controller of one layer of a resize document: its base pixels (16-bit RGB in
// ProPhoto, gamma 2.2) and their levels, the resize group of six bundles, the layer's rectangles
// at the group's size, its render through the resize filter, rotation, resets and snapshots.
#pragma once

#include <CoreFoundation/CoreFoundation.h>

#include <QRectF>
#include <QStringList>
#include <algorithm>
#include <vector>

#include "GDFilterResize.h"
#include "GDResizeTypes.h"
#include "GDStackPart.h"
#include "GDUnitUtils.h"
#include "PCStackCtrlr.h"
#include "QVColorProfile.h"
#include "QVImage.h"
#include "QVProgress.h"

class GDBundleDocumentSize;
class GDStackBundleChildAlgorithm;
class GDStackBundleDocumentSize;
class GDStackBundleFilmGrain;
class GDStackBundleGalleryWrap;
class GDStackBundleTiling;
class GDStackBundleSharpening;
class GDStackGroupResize;
class GDStackMips;
class GDStackSettings;
class IQVHostConfig;
class PCStackSnapShot;

class GDStackCtrlr : public PCStackCtrlr {
 public:
  GDStackCtrlr();

  // Registers the resize kinds with the edit-stack model, once a process before any resize
  // document: the crop filter "GDFilterCrop", the factories of the resize group and its bundles,
  // and their descriptions. 0, or the code a test forced for "GDStackCtrlr::registerModel" or a
  // registration's; registering again is fine.
  static int registerModel(IQVHostConfig* config);
  // The registrations themselves, made once a process (later calls answer the first result):
  // what a resize document built outside the program's start-up (a tool, a test) relies on.
  static int registerKinds();

  // --- The data provider's and the model's slots ---
  // The whole layer at the resize group's size (the crop of the base at the scale factor, times
  // the request's scale), or with the image type "original_image" the base pixels at the
  // request's scale. 0; 1026 without pixels; the render's codes.
  int createImage(QVCoreStackCreateImageParams& params, QVCoreImage*& outImage) override;
  // The base rectangle at 100 % times the scale factor.
  _QVRectF origImageRectAt100() override;
  // The cropped rectangle, with the gallery wrap's wings around it when they apply.
  _QVRectF filteredImageRectAt100() override;
  bool imageLoaded() override { return fBase != nullptr; }
  int primeBaseImages() override { return 0; }
  int applyImageToBaseImage(QVImageRef) override { return 0; }
  // Turns the pixels, the rectangle and the crop to an orientation: 0; 1005 for an invalid one;
  // 1002 when the turned pixels cannot be made.
  int rotate(QVMetaDataOrientation orientation, bool reset, bool sendMessage, QVCoreRotateParams* outParams) override;
  // A controller with copies of the bundles over the same pixels (one reference): a clone that is
  // not unique.
  int createCopy(QVCoreStackCtrlr*& outCopy) const override;
  // A configured clone (one reference in outClone): the same settings and identities over the
  // same pixels; unique, with new identities for the stack and every node, over a copy of the
  // pixels of its own (its own preview levels too). 0; 1002 when the pixels cannot be copied;
  // makeUnique's code.
  int createClonedStackCtrlr(GDStackCtrlr*& outClone, bool unique) const;
  // New identities: one run's unique id, each bundle of each group given "resize:<run>.<index>:
  // <class id>", its group and the stack "resize:<run>:<class id>" and "resize:<run>". 0.
  int makeUnique() override;
  // An archive's settings with new identities (one reference in outData). 0; the reader's code.
  static int createUniqueArchive(CFDataRef data, CFDataRef& outData);
  // The model's id the identities start with.
  static QString modelID() { return QStringLiteral("resize"); }
  // The base pixels at a magnification of the resized layer (one reference): 1026 without pixels.
  int baseImageForMag(float mag, QVCoreImage*& outImage) override;
  // The document-size bundle is the crop bundle.
  int makeCropBundle(QVCoreStackBundle*& outBundle) override;
  QVCoreStackBundle* cropBundle() const override;
  // The crop tool's record in output pixels (the document-size bundle's cropInfo; empty without
  // one), and the tool's crop taken with the bundle's preset kept (announced). 0; 1005 for a
  // record not finite; 1026 without a document-size bundle.
  int cropInfo(QVCoreStackCropInfo& outInfo) const override;
  int setCropInfo(const QVCoreStackCropInfo& info) override;
  // The resize group with its six bundles.
  int configureModel() override;
  // Pixels come with configureNonRaw (image, profile, progress).
  int configureImage(QVDocRef doc, int layerIndex) override;
  int configureNonRaw() override { return 0; }
  int configureInfo(CFDataRef archive) override;
  // "original_image": the base at the request's scale; "chroma_image": the level of
  // baseImageForMag; any other name: 1016 (out null).
  int createNamedImage(const QString& name, QVCoreStackCreateImageParams& params, QVCoreImage*& outImage) override;

  // --- Pixels ---
  // Takes the layer's pixels: a 16-bit copy converted from profile (null: sRGB) into ProPhoto
  // 2.2. 0; 1005 for no image; 1052 for pixels that are not RGB; 1002 when it cannot be made.
  int configureNonRaw(QVImageRef image, QVColorProfileRef profile, QVProgressRef progress);
  // Takes pixels already in the working space (retained).
  int loadWorkingImage(QVImageRef working);
  // The base pixels (borrowed), null before they are loaded.
  QVImageRef baseImage() const { return fBase; }

  // --- The resize group ---
  GDStackGroupResize* resizeGroup() const;
  GDStackBundleDocumentSize* documentSizeBundle() const;
  GDStackBundleChildAlgorithm* algorithmBundle() const;
  GDStackBundleSharpening* sharpeningBundle() const;
  GDStackBundleFilmGrain* filmGrainBundle() const;
  GDStackBundleTiling* tilingBundle() const;
  GDStackBundleGalleryWrap* galleryWrapBundle() const;
  // Whether the render wraps the picture: the gallery wrap on and shown, tiling off (tiles are
  // wrapped each on its own).
  bool wrapApplies() const;
  // The resize group made when missing, with its bundles in their order: document size,
  // algorithm, sharpening, film grain, tiling, gallery wrap (the last four made off). 0; 1016 for
  // another class id (no group made); 1002 when the group is of another class.
  int makeGroup(const QString& classID, QVCoreStackGroup*& outGroup);
  int makeResizeGroup();
  int makeDocumentSizeBundle(QVCoreStackBundle*& outBundle);
  int makeSharpeningBundle(QVCoreStackBundle*& outBundle);
  int makeFilmGrainBundle(QVCoreStackBundle*& outBundle);
  int makeTilingBundle(QVCoreStackBundle*& outBundle);
  int makeGalleryWrapBundle(QVCoreStackBundle*& outBundle);
  // The document-size bundle's scale factor, 1 without one.
  double imageScaleFactor() const;
  // The layer's pixels at 100 %, and the crop at the scale factor (whole output pixels).
  _QVRectF baseImageRectAt100() const { return fImageRect; }
  // A layer without pixels yet (a placeholder): its rectangle at 100 % and the orientation its
  // settings stand in.
  void setBaseImageRectAt100(_QVRectF rect);
  void setSettingsOrientation(QVMetaDataOrientation orientation) { setOrientationValue(orientation); }
  _QVRectF croppedImageRectAt100() const;
  // The size of the picture the settings stand on: the base rectangle's at 100 %, or for a
  // controller without one the size its archive gave ("dimensions", width and height in whole
  // pixels, written whenever it is known); empty when unknown (an earlier archive, settings made
  // without a picture). A document loading an archive alone takes it as its canvas.
  _QVSizeF settingsDimension() const;
  static constexpr const char* kDimensionsKey = "dimensions";
  // The longest side a dimension may have (larger ones read as unknown, logged).
  static constexpr int64_t kMaxDimension = 1 << 20;
  // The machine memory the document-size bundle's pixel budget is taken from (tests; below 0:
  // this machine's).
  void setPhysicalMemory(int64_t physicalMemory);
  // The processor limit of the layer's render: the workers of the enlarger and the AI methods and
  // of the conversion of its render for a request (at least 1). A new controller takes the
  // machine's count; the builder gives its thread count, a clone one less than the machine's.
  void setMaxCPUs(int count) { fMaxCPUs = std::max(1, count); }
  int maxCPUs() const { return fMaxCPUs; }

  // --- Size ---
  int resize(GDResizeType type, double value, DimUnits units);
  int changeResizeType(GDResizeType type);
  int changeResizeUnits(DimUnits units);
  // The preview's visible region (output pixels) and its pauses, for the document-size bundle:
  // 0, 1026 without one, or its code.
  int previewROIChanged(const QRectF& rect);
  void pausePreviewResizing();
  void resumePreviewResizing();
  // The tile grid and the gallery wrap shown or not (the wrap is left out while the crop tool
  // is active).
  void setShowOverlays(bool show);

  // --- Settings, resets and snapshots ---
  // Which settings the stack holds beyond the defaults, and its rectangles.
  int availableSettings(GDStackSettings& settings) const;
  // The stack's settings archive (one reference) and its settings form (one reference) written
  // with the selection as the archive's delegate. 0; 1002 when no data can be made.
  int createPresetArchive(const GDStackSettings& settings, CFDataRef& outData) const;
  CFDictionaryRef createPresetInfo(const GDStackSettings& settings) const;
  // Every bundle of the group (All), or the size or algorithm settings of the document-size
  // bundle, back at the defaults; bundles that can be switched off are (All), bundles that are not
  // the group's own are taken out. 0; 1005 for GDStackPartNone.
  int reset(GDStackPart part, bool flag);
  static QStringList groupIDsForStackPart(GDStackPart part);
  // A snapshot of the groups of the ids (a missing resize group made first), one reference.
  int createSnapShot(const QStringList& groupIDs, PCStackSnapShot*& outSnapShot);
  int createSnapShotForPart(GDStackPart part, PCStackSnapShot*& outSnapShot);
  // The groups back as the snapshot holds them: 0; 1016 for a group the stack has not.
  int applySnapShot(const PCStackSnapShot& snapShot);
  // The host's dictionary (one reference): the default accelerator ("AcceleratorVendorID",
  // "AcceleratorDeviceID", "AcceleratorNumber", "AcceleratorRegistryID"), then the size,
  // sharpening, film grain and gallery wrap. 0; 1002; a bundle's code (nothing handed out).
  int createPhotoshopInfo(CFMutableDictionaryRef& outInfo) const;
  // Run as an image editor's filter: the sharpening and film grain take the host's fixed values
  // (high-pass radius 2, progressive detail 1 and smoothing 0, unsharp-mask threshold 4 and
  // radius 1; grain size 1 of "Kodak® T-Max 400.tif"). 0; 1026 for a missing bundle or item,
  // which ends the step (the values set before it stay).
  int configureForPhotoshop();

  // The render of the whole layer at the group's size times extraScale, as core pixels (one
  // reference): the crop cut from the base, then the resize filter the algorithm and the scale
  // pick, then the gallery wrap when it applies. 0; 1007 when cancelled; 1002 when it cannot be made; 1005 for an empty crop; the
  // engine's code.
  int renderImage(QVImageRef* outImage, QVProgressRef progress, double extraScale = 1.0) const;
  // The screen render's overlays over a picture of the render (the cropped output at scale, the
  // wings not yet around it), for a screen of devicePixelRatio: the gallery wrap's wings and fold
  // line when the wrap applies, else the tile grid when tiling is on, else the input with one
  // more reference (one reference in outImage). Without drawLines the fold and the grid are left
  // out (a view that paints them itself, screenOutlines). 0; 1005 for a missing input; the
  // bundles' codes.
  int createScreenImage(QVImageRef input, double scale, double devicePixelRatio, QVImageRef* outImage,
                        bool drawLines = true) const;
  // The rectangles whose outlines that render draws, in its picture's pixels (the wings included),
  // for a cropped output of width x height at scale: the fold around the photo, the tiles, or none.
  std::vector<_QVRectF> screenOutlines(int32_t width, int32_t height, double scale) const;
  // What that render does: the crop of the base it scales, its resize filter and its output size;
  // a scale cut to the pixel budget is logged. 0; 1002 without pixels or a document-size bundle;
  // 1005 for an empty crop or one outside the base.
  int renderPlan(_QVRect& outCrop, GDFilterResize& outFilter, _QVRect& outBounds, double extraScale = 1.0) const;
  // The output size of that render: the bundle's crop in whole pixels times its scale factor.
  _QVRect outputBounds(double extraScale = 1.0) const;
  static _QVRect outputBounds(const GDBundleDocumentSize& bundle, double extraScale = 1.0);
  // Geometry between that render (output pixels, the crop's corner at the origin) and the base
  // pixels at 100 %: a point picked on the resized layer mapped back to the photo, and the other
  // way. Without a document-size bundle the identity.
  _QVPointF mapPointForward(_QVPointF point) const;
  _QVPointF mapPointBackward(_QVPointF point) const;
  _QVRectF mapRectForward(_QVRectF rect) const;
  _QVRectF mapRectBackward(_QVRectF rect) const;

 protected:
  GDStackCtrlr(const GDStackCtrlr& other);
  ~GDStackCtrlr() override;
  void addModelInfo(CFMutableDictionaryRef info) const override;
  void loadModelInfo(CFDictionaryRef info) override;

 private:
  // The render's crop of the base (whole pixels) and its resize filter (the scale of the rounded
  // output, the bundle's algorithm): false without a document-size bundle or for an empty crop.
  bool renderGeometry(_QVRect& outCrop, GDFilterResize& outFilter, double extraScale = 1.0) const;
  // The algorithm bundle belongs to the document-size bundle again (after a copy or a load).
  void linkAlgorithm();
  QVCoreStackBundle* bundleOfGroup(const QString& classID) const;
  int makeBundle(const QString& classID, bool off, QVCoreStackBundle*& outBundle);

  QVImageRef fBase = nullptr;  // retained; shared read-only with the copies
  GDStackMips* fMips = nullptr;
  _QVRectF fImageRect{0, 0, 0, 0};
  int64_t fPhysicalMemory = -1;
  int fMaxCPUs = 1;
  _QVSizeF fSettingsDimension{0.0f, 0.0f};  // from the last archive loaded whole
};
