// A resize document: an edit-stack document whose layers are resize layers, each with its resize
// stack controller (GDStackCtrlr); documents built from pixels hold one layer of 16-bit RGB in
// ProPhoto (gamma 2.2). It answers document-wide questions, fans commands out to its layers and
// renders its target layer at the resize group's size. Reference counted.
#pragma once

#include <CoreFoundation/CoreFoundation.h>

#include <QRectF>

#include <functional>
#include <utility>
#include <vector>

#include "GDBundleDocumentSize.h"
#include "GDResizeTypes.h"
#include "GDStackArchivePart.h"
#include "GDStackPart.h"
#include "GDStackSettings.h"
#include "GDUnitUtils.h"
#include "QVColorProfile.h"
#include "QVCoreStackDocCtrlr.h"
#include "QVCoreStackDocGroupIDs.h"
#include "QVDoc.h"
#include "QVImage.h"
#include "QVMetaData.h"
#include "QVProgress.h"

class GDResizeBroadcaster;
class GDResizeListener;
class GDStackBundleGalleryWrap;
class GDStackBundleTiling;
class GDStackCtrlr;
class GDStackLayer;
class PCStackDocSnapShot;

class GDStackDocCtrlr : public QVCoreStackDocCtrlr {
 public:
  // An empty document with its resize broadcaster.
  GDStackDocCtrlr();
  // A document of one resize layer over base, pixels already in the working space (retained);
  // physicalMemory for the pixel budget (below 0: the machine's).
  explicit GDStackDocCtrlr(QVImageRef base, int64_t physicalMemory = -1);

  // --- The data provider's slots: the target layer ---
  // The target layer's render for a request of the image type "", "full_stack" or
  // "original_image" (1006 for any other, out untouched), at the request's scale, in the colour it
  // asks: the display's profile it names (8 bits), or its output profile at its depth (none:
  // ProPhoto 2.2). 0; 1026 without a target layer or its resize controller; 1062 for a display
  // profile that cannot be made; the layer's and the conversion's codes (the working space's
  // render is then handed out, for the caller to release).
  int createImage(QVCoreStackCreateImageParams& params, QVCoreImage*& outImage) override;
  _QVRectF origImageRectAt100() override;
  _QVRectF filteredImageRectAt100() override;
  bool imageLoaded() override;
  _QVRectF croppedImageRectAt100();
  // The canvas of a resize document is the target layer's filtered rectangle.
  _QVRectF canvasRectAt100() { return filteredImageRectAt100(); }
  _QVRectF filteredCanvasRectAt100() { return filteredImageRectAt100(); }

  // --- Copies ---
  // Copies of a resize document are resize documents: their layers' controllers copied over the
  // same pixels, the settings, canvas and target layer taken.
  QVCoreStackDocCtrlr* makeNewInstance() const override;
  // The base's copy (the flag as createCopy's) handed out as a resize document, one reference for
  // the caller in outCopy (null first). 0; 1005; a layer's copy code.
  int createCopyGD(bool copyState, GDStackDocCtrlr*& outCopy) const;

  // --- Layers ---
  // Appends a resize layer named name over ctrlr (null: a new one); the first becomes the target
  // and gives the canvas its base rectangle. 0 or the base's code.
  int addLayer(const QString& name, GDStackCtrlr* ctrlr);
  // A one-layer document without pixels over rect in an orientation (the layer borrowed in
  // outLayer): 0; 1001 for an empty rectangle.
  int initializeWithEmptyLayer(_QVRect rect, QVMetaDataOrientation orientation, GDStackLayer*& outLayer);
  // The resize controller of a layer (borrowed), null for a layer without one or outside.
  GDStackCtrlr* localImageStackCtrlr(int index) const;
  // The target layer's resize controller; null (1026 logged) without one.
  GDStackCtrlr* cropStackCtrlr() const;

  // --- Document-wide settings ---
  // The first layer with a document-size bundle answers or is changed; 300 and pixels per inch
  // (1) without one, whose setters change nothing.
  void setDocResolutionX(float resolution);
  float docResolutionX() const;
  void setDocResolutionY(float resolution) { setDocResolutionX(resolution); }
  float docResolutionY() const { return docResolutionX(); }
  void setDocDensityUnits(QVDensityUnits units);
  QVDensityUnits docDensityUnits() const;
  // Tiling of every layer, and whether any layer tiles.
  void setTilingEnabled(bool enabled);
  bool tilingEnabled() const;
  // The preview's visible region to every layer with a resize controller, stopping at the
  // first failure (0 or its code); every layer's overlays and preview pauses.
  int previewROIChanged(const QRectF& rect);
  void setShowOverlays(bool show);
  void pausePreviewResizing();
  void resumePreviewResizing();
  // Every layer in turn, stopping at a layer without a resize controller (1026) or the first
  // failure; 0 for no layers.
  int changeResizeType(GDResizeType type);
  int changeResizeUnits(DimUnits units);
  int resize(GDResizeType type, double value, DimUnits units);
  // A quarter or half turn of the whole document: 0 or rotate's code.
  int rotateDirection(QVCoreRotateDirection direction, bool reset, bool sendMessage);
  // The preview's listeners (not retained).
  int addResizeListener(GDResizeListener* listener);
  int removeResizeListener(GDResizeListener* listener);
  GDResizeBroadcaster* broadcaster() const { return fBroadcaster; }

  // --- The one-layer document's calls (its target layer) ---
  QVImageRef baseImage() const;
  // The working space's profile (borrowed).
  QVColorProfileRef colorProfile() const { return fProfile; }
  GDBundleDocumentSize& documentSize();
  const GDBundleDocumentSize& documentSize() const;
  int loadInfo(CFDictionaryRef info) { return documentSize().loadInfo(info); }
  _QVRect outputBounds() const;
  static _QVRect outputBounds(const GDBundleDocumentSize& bundle);
  // A resize settings archive evaluated without pixels over a source rectangle at 100 %: which
  // settings it holds beyond the defaults and, for a rectangle that is not empty, the cropped and
  // output rectangles. 0; 1026 without data; 1016 for data holding no resize group; 1029 for a
  // target size that is not finite, below 0 or 0; the reader's code. Logged.
  static int availableSettingsArchive(CFDataRef data, _QVRectF rect, GDStackSettings& settings,
                                      int64_t physicalMemory = -1);
  // The composed image (one reference for the caller): the crop of the layer at the bundle's
  // scale, rendered by the engine the algorithm and scale pick. 0; 1007 when cancelled; 1002
  // when it cannot be made; 1026 without a target layer; the engine's code.
  int createImage(QVImageRef* outImage, QVProgressRef progress);
  bool scaleWasClamped() const;

  // Archives (each handed out with one reference for the caller): the layer's settings archive
  // read (0, or the reader's code) and written; a snapshot for undo and its restore; another
  // archive merged into the layer (the bundles it holds replace the layer's, the others stay);
  // the host application's information dictionary of the output.
  int loadArchive(CFDataRef data);
  int createPresetArchive(CFDataRef& outData) const;
  int createSnapShot(CFDataRef& outSnapShot) const { return createPresetArchive(outSnapShot); }
  int applySnapShot(CFDataRef snapShot) { return loadArchive(snapShot); }
  int mergeArchive(CFDataRef data);
  // A merge for the settings the flags name (GDStackSettings' mask; an archive is merged whole,
  // as mergeArchive), and a sync, which first completes the archive's resize group with the
  // defaults of what it lacks, so that the layer takes a whole group. 1016 for an archive that
  // holds no resize group (nothing changes); the reader's code.
  int mergeArchiveFiltered(int settingsFlags, CFDataRef data);
  int syncArchive(CFDataRef data);
  int createPhotoshopInfo(CFMutableDictionaryRef& outInfo) const;

  // --- A layer's settings archives (the data handed out belongs to the caller) ---
  // Reads an archive whole (the part is not consulted). Into a document without layers it comes
  // as a new layer named after the document's file (no path: no name), whose orientation the
  // document takes; otherwise the target layer takes its settings. 0; 1005 for no data; the
  // reader's code.
  int loadArchiveParts(CFDataRef data, GDStackArchivePart part);
  // 1005 for no data, 1025 for a style's archive (usage 3: nothing loaded); any other usage
  // loads it (loadArchive).
  int loadArchiveWithUsage(CFDataRef data, int usage);
  // A layer's settings as a preset archive, the selection its delegate (which chooses nothing out:
  // every bundle of the group is written). 0; 1005 for a layer outside the document; 1026 for a layer without resize
  // controller; 1002 when no data can be made.
  int createPresetArchive(int layerIndex, GDStackSettings& settings, CFDataRef& outData) const;
  // The first layer's preset archive for what the target layer holds.
  int createCompletePresetArchive(CFDataRef& outData) const;
  // The host's information dictionary of the target layer as XML property-list data. 0; 1016
  // without a target layer or its resize controller; 1002 when it cannot be made.
  int createPhotoshopArchive(CFDataRef& outData) const;
  // What the target layer's settings hold (the index is not consulted): 0, nothing filled
  // without a target layer; 1026 for a target layer without resize controller.
  int availableSettings(int layerIndex, GDStackSettings& settings) const;

  // --- Tiles ---
  // One tile's document: its zero-based row and column and the document (one reference, the
  // holder's to release).
  struct TileDocInfo {
    int32_t row = 0;
    int32_t column = 0;
    QVDocRef document = nullptr;
  };
  // Receives each tile's document as it is made (borrowed for the call); a code other than 0
  // ends the cut with it.
  using TileSink = std::function<int(int32_t row, int32_t column, QVDocRef document)>;
  // The picture cut into its tiles, one document per tile in row-major order: the whole picture
  // composed once without the gallery wrap (its state restored on every exit), each tile cut to
  // the picture (tiles wholly outside it are absent), wrapped on its own when the gallery wrap is
  // on, rendered in profile (null: the working space) and tagged with it, the metadata and the
  // document's resolution. The progress gets a stage "Tile" of rows x columns steps. 0; 1005 for a
  // document without exactly one layer or a grid of more than kMaxTiles tiles (logged); 1026
  // without a resize controller, tiling or gallery-wrap bundle; 1007 when cancelled between tiles
  // or while rendering; the render's, the wrap's, the document's and the sink's codes.
  int cutTiles(QVColorProfileRef profile, QVMetaDataRef metaData, QVProgressRef progress, const TileSink& sink);
  // The two steps of the cut, for a caller that writes each tile before the next is made: the
  // picture composed without the wrap (one reference) with the grid's cells that reach into it in
  // row-major order, and one tile's document from it (one reference; null for a tile outside the
  // picture). Codes as cutTiles.
  int composeTilePicture(QVProgressRef progress, QVImageRef* outPicture,
                         std::vector<std::pair<int32_t, int32_t>>* outCells);
  // (convert false: the picture is in profile already; cutTile, when given, holds the tile's
  // pixels already cut from the picture.)
  int createTileAt(QVImageRef picture, int32_t row, int32_t column, QVColorProfileRef profile, QVMetaDataRef metaData,
                   QVProgressRef progress, QVDocRef& outDoc, bool convert = true, QVImageRef cutTile = nullptr);
  // The same into a list, which first releases and drops what it held; a failure leaves it empty.
  int createTileDocs(QVColorProfileRef profile, std::vector<TileDocInfo>& list, QVProgressRef progress,
                     QVMetaDataRef metaData = nullptr);
  static void releaseTileDocs(std::vector<TileDocInfo>& list);
  // Whether a resize settings archive cuts its picture into tiles (its tiling bundle is on);
  // false for no data or data that does not read.
  static bool archiveCutsTiles(CFDataRef data);
  // One tile's pixels (working space) made into a one-layer document in profile (null: the
  // working space, no conversion) with the metadata and a resolution (one reference in out). 0;
  // 1005 for no image; 1002 when it cannot be made; the conversion's code. convert false: the
  // pixels are in profile already (only tagged).
  static int createTileDoc(QVImageRef image, QVMetaDataRef metaData, QVColorProfileRef profile, QVProgressRef progress,
                           QVDocRef& outDoc, double resolution = 300.0, QVDensityUnits units = kQVDensityPerInch,
                           bool convert = true);

  // --- Document snapshots for undo (PCStackDocSnapShot; handed out with one reference) ---
  // The class ids of a layer's groups, in order (empty for a layer without resize controller).
  void getGroupIDs(int layerIndex, QVCoreStackDocGroupIDs& outIDs) const;
  // The named groups of a layer: a document snapshot is handed out at once, also when a later
  // step fails (it then holds no stack snapshot). 0; 1005 for a layer without resize controller;
  // the stack's code.
  int createSnapShot(int layerIndex, const QVCoreStackDocGroupIDs& groupIDs, PCStackDocSnapShot*& outSnapShot) const;
  // The target layer's groups a part covers; codes as createSnapShot.
  int createSnapShotForPart(GDStackPart part, PCStackDocSnapShot*& outSnapShot) const;
  // Back to a snapshot: the document turned to its orientation and its canvas taken (where it has
  // them), the layer's groups restored, the listeners told. Stops at the first failure. 0; 1005
  // for no snapshot; the codes of the turn, the canvas and the stack.
  int applySnapShot(int layerIndex, PCStackDocSnapShot* snapShot);
  // An archive's groups applied to a layer as one snapshot (groups the archive lacks stay as they
  // are): a document of the archive, turned to this document's orientation when both have one and
  // its canvas is not empty, gives the after snapshot; before (when asked) is the layer's snapshot
  // of the same groups. Both handed out with one reference each (null when not asked). 0; 1005 for
  // no data or a layer without resize controller; the reader's and the stack's codes: nothing
  // changed.
  int mergeArchive(int layerIndex, CFDataRef data, PCStackDocSnapShot** outBefore = nullptr,
                   PCStackDocSnapShot** outAfter = nullptr);
  // A layer's part back at the defaults, the listeners told: 0; 1026 for a layer without resize
  // controller; the stack's code (nothing told).
  int reset(int layerIndex, GDStackPart part, bool flag);
  using QVCoreStackDocCtrlr::reset;

 protected:
  ~GDStackDocCtrlr() override;

 private:
  // The rendered pixels in the colour and depth a request asks (one reference in outPixels; none
  // when the working space's pixels serve as they are). 0; 1062; the conversion's codes (logged).
  int convertForRequest(const QVCoreStackCreateImageParams& params, QVImageRef pixels, QVImageRef& outPixels) const;
  // The one layer's tiling and gallery-wrap bundles, the grid within its bound: 0; 1005 for
  // another count of layers or too many tiles; 1026 for a missing bundle.
  int tileBundles(GDStackBundleTiling*& outTiling, GDStackBundleGalleryWrap*& outWrap) const;
  // The target layer's resize controller, null without one (nothing logged).
  GDStackCtrlr* targetCtrlr() const;
  // The target layer's processor limit; the machine's count without one.
  int renderThreads() const;

  GDResizeBroadcaster* fBroadcaster = nullptr;  // one reference
  QVColorProfileRef fProfile = nullptr;
};
