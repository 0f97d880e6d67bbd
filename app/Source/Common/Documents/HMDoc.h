// The application's layered document: one core document with an HMLayer per core layer, the
// target layer, dirty state, identity and preview binding; the host side of KTZDoc.
#pragma once

#include <CoreFoundation/CFArray.h>
#include <QList>
#include <QMap>
#include <QPointer>
#include <QString>

#include <atomic>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>

#include "HMEmitterTypes.h"
#include "HMMaskType.h"
#include "HMToolManager.h"
#include "QVCoreViewController.h"
#include "HMTreeItem.h"
#include "KTZDoc.h"
#include "KTZTypes.h"
#include "QVAffineTransform.h"
#include "QVBookmark.h"
#include "QVDocumentTypes.h"
#include "QVExploreKey.h"
#include "QVGeometry.h"
#include "QVProgress.h"
#include "QVQtPath.h"
#include "QVThread.h"

class HMDocEmitter;
class KTZHost;
class HMSaveInfo;
class QVExploreMetadataProperties;
class HMLayer;
class HMMask;
class LayerUndoObject;
class QVCoreStackPresetSettingModel;
class QVCoreView;
class QVCoreViewController;

// What the incoming core document of a load is.
typedef int32_t HMDocLoadStatus;
enum : int32_t { kHMDocLoadNew = 0, kHMDocLoadReload = 1, kHMDocLoadAddLayers = 2 };

class HMDoc : public HMTreeItem, public KTZDoc {
 public:
  // Brush masks made for the document's layers are trimasks when this is set.
  static constexpr bool kWantTrimask = false;

  HMDoc();
  ~HMDoc() override;

  // Registers HMDoc* and HMLayer* as argument types of the signal hub, whose own header only
  // names them; once per process, from the first document, layer or document manager made.
  static void registerHubArgumentTypes();
  // The running application's main window as the host of a document's tools (null without one),
  // asked through what the application sets while it lives (empty: no application).
  using ApplicationHostQuery = std::function<KTZHost*()>;
  static void setApplicationHostQuery(ApplicationHostQuery query);
  static KTZHost* applicationHost();

  // ---- binding (HMDoc.cpp) ----
  int init(QVCoreView* view);
  void setDocContext(KTZDocContext* context);
  KTZDocContext* docContext() const { return fDocContext; }
  void setBookmark(QVBookmark* bookmark);
  void setPresetSettingModel(QVCoreStackPresetSettingModel* model);
  QVCoreStackPresetSettingModel* presetSettingModel() const { return fPresetSettingModel; }
  void setDocTab(bool own) { fDocTab = own; }
  bool docTab() const { return fDocTab; }
  void setPreviewType(KTZPreviewer previewer) { fPreviewer = previewer; }
  KTZPreviewer previewType() const { return fPreviewer; }
  void setCurrent();
  bool setDisplayMode(QVPreviewDisplayMode mode, bool notify);

  // ---- tree node ----
  int childCount() const override;
  HMTreeItem* childAtIndex(int index) const override;
  bool isRoot() const override { return true; }
  int indexOfChild(const HMTreeItem* child, bool* found) const override;

  // ---- identity ----
  int docID() const { return fDocID; }
  QString displayName() const override;
  QVString displayNameQVString() const override;
  QString displayNameWithInfo() const override;
  bool untitled() const { return fUntitled; }
  void setUntitled(bool untitled) { fUntitled = untitled; }
  QVQtPath docPath() const override;
  void setDocPath(const QVQtPath& path);
  QVQtPath originalPath() const override { return fOriginalPath; }
  QVQtPath makeOriginalPath() const { return fOriginalPath; }
  void setOriginalPath(const QVQtPath& path) { fOriginalPath = path; }
  QVExploreKey originalExploreKey() const { return fOriginalExploreKey; }
  void setOriginalExploreKey(const QVExploreKey& key) { fOriginalExploreKey = key; }
  int32_t docType() const;
  bool canBeSmart() const;
  QString docExtension() const;
  QVExploreKey exploreKey() const override { return fExploreKey; }
  void setExploreKey(const QVExploreKey& key) { fExploreKey = key; }
  QString exploreGlobalID() override;

  // ---- core document ----
  QVDocRef nativeDoc() const override { return fNativeDoc; }
  void setNativeDoc(QVDocRef doc);
  bool hasDocOption16Bit() const;
  int32_t depth() const;
  uint32_t originalDepth() const { return fOriginalDepth; }
  QVColorProfileRef colorProfile() const override;
  QVDocRawDataRef rawData() const override { return fRawData; }
  bool stagedForGPU() const override;
  QVDocRef deepCopy() const;
  QVDocRef shallowCopy() const;
  int setMetadata(HMDoc* other);
  _QVSize GetCanvasSize() const;
  virtual int cropImage(const _QVRect& rect);

  // ---- loading (HMDocLoad.cpp) ----
  int loadNativeDoc(QVDocRef doc, HMDocLoadStatus status, int index, KTZPreviewer previewer, bool takeComposite);
  int loadLayers(QVDocRef doc, HMDocLoadStatus status, int index, bool keepIDs);
  int DoAddLayer(HMLayer* layer, int index, bool announce, bool keepIDs);
  void giveLayerUniqueName(QVLayerRef coreLayer) const;
  int DoDeleteLayer(HMLayer* layer, int index);
  void DeleteAll();
  static int CreateNormalizedBitDepthDoc(QVDocRef doc, int32_t depth, QVDocRef& outDoc);
  static int CreateNormalizedLayer(QVLayerRef layer, int32_t colorSpace, int32_t depth, QVLayerRef& outLayer);
  static int setDefaultColorProfileIfNecessary(QVDocRef doc, const QString& workingSpace);

  // ---- target and dirty state ----
  int targetLayer() const override;
  void setTargetLayer(int id) override;
  HMLayer* GetTargetLayer() const { return fTargetLayer; }
  void SetTargetLayer(int index);
  void ClearTargetLayer();
  void SetDirty(int dirty) { fDirty = dirty; }
  void setDocDirty(bool dirty) override { fDirty = dirty ? 1 : 0; }
  bool dirty() const { return fDirty != 0; }

  // ---- saving (HMDocSave*.cpp) ----
  // The composite save (save information's composite flag) or the stack-document save. 0 or a
  // code; the path, dirty state, untitled flag and save count change only on success.
  int save(QVQtPath& path, HMSaveInfo& saveInfo, QVProgressRef progress);
  int compositeAndSave(QVQtPath& path, HMSaveInfo& saveInfo, QVProgressRef progress);
  // The normal-blend composite of the visible layers (one reference for the caller).
  int CreateCompositeImage(QVProgressRef progress, QVImageRef& outImage);
  // The catalogue's metadata properties of the photo, or null with 0 (the caller releases).
  int getMetadataFromDatabaseCopy(QVExploreMetadataProperties*& outProperties);
  int setDocMetadataFromDatabase(QVDocRef doc);
  int createOriginalAssignedColorProfile(QVColorProfileRef& outProfile);
  int updateMetadataForExport(QVDocRef doc);
  int updateDatabase(QVQtPath& path, QVDocRef savedDoc);
  // The image a layer's file mask takes: bug mask times the enabled layer mask (null when the
  // layer has neither); one reference for the caller.
  int createCompositeMaskForSave(HMLayer* layer, QVImageRef& outImage);

  // ---- diagnostics ----
  bool showDebugMenu() const override;
  void logLayers() const;
  void clearLayerFilter();
  void update() override {}
  void dumpLayerInfo() override {}
  void centerLayer(HMLayer*) {}
  bool hasPreview() const { return false; }

  // ---- layers by identifier (HMDocLayers.cpp) ----
  int layerCount() const override;
  int layerIDAtIndex(int index) const override;
  int indexOfLayerWithID(int id) const override;
  HMLayer* layerWithID(int id) const;
  QString layerName(int id) const override;
  void setLayerName(int id, const QString& name) override;
  QVString layerNameQVString(int id) const override;
  void setLayerName(int id, const QVString& name) override;
  uint32_t layerBlendMode(int id) const override;
  bool layerVisible(int id, QVPreviewDisplayModeFacet facet) const override;
  void setLayerVisible(int id, bool visible, QVPreviewDisplayModeFacet facet) override;
  int layerOpacity(int id, QVPreviewDisplayModeFacet facet) const override;
  void setLayerOpacity(int id, int opacity, QVPreviewDisplayModeFacet facet) override;
  bool isLayerSmart(int id) const override;
  QVOrientation getLayerOrientation(int id) const override;
  void setLayerOrientation(int id, const QVOrientation& orientation) override;
  int changeLayerID(int id, int newID) override;
  int makeNewLayer(const QString& name, int index, uint32_t flags, QVImageRef image, const _QVRect* rect,
                   int& outID) override;
  int makeNewLayer(const QVString& name, int index, uint32_t flags, QVImageRef image, const _QVRect* rect,
                   int& outID) override;
  int updateLayerWithNewImage(int id, QVImageRef image, const _QVRect& rect) override;
  int deleteLayer(int id) override;
  int duplicateLayer(int id, int& outNewID) override;
  int duplicateLayers(const QList<int>& ids, QList<int>& outNewIDs) override;
  int duplicateLayers(const std::deque<int>& ids, std::deque<int>& outNewIDs) override;
  int layerPixels(int id, int32_t mip, KTZPixelOption option, QVImageRef& image) override;
  int layerPixels2(int id, int32_t mip, KTZPixelOption option, uint32_t dataSourceFlags, QVImageRef& image) override;
  int layerImagePixelsChanged(int id, const _QVRect& rect, KTZPixelsChangedOptions option) override;
  int layerMaskPixelsChanged(int id, int maskID, const _QVRect& rect, KTZPixelsChangedOptions option) override;
  virtual int layerMaskPixelsChangedAtMip(int id, int maskID, const _QVRect& rect, int32_t mip,
                                          KTZPixelsChangedOptions option);

  // ---- layers by index ----
  HMLayer* GetLayer(int index) const;
  HMLayer* GetLayerAtIndex(int index) const { return GetLayer(index); }
  HMLayer* GetLayerWithPreviewID(int id) const { return layerWithID(id); }
  int getKTZLayerID(int id) const;
  int indexOfLayer(const HMLayer* layer) const;
  CFArrayRef layerArray() const { return fLayers; }
  bool setLayerRef(HMLayer* layer, int index);
  CFArrayRef getLayerIDOrder() const;  // one reference for the caller
  bool IsLayerVisible(int index) const;
  void DoShowLayer(int index, bool visible, QVPreviewDisplayModeFacet facet, bool flag);
  void SetLayerOpacity(int index, int opacity, QVPreviewDisplayModeFacet facet, bool flag);
  int GetLayerOpacity(int index) const;
  void DoOpacifyLayers(const QList<int>& indexes, const QList<int>& opacities, bool flagA, bool flagB,
                       QVPreviewDisplayModeFacet facet);
  uint32_t GetLayerBlendMode(int index) const;
  void SetLayerBlendMode(int index, uint32_t mode, bool flag);
  void BlendLayer(int index, uint32_t mode, bool flag);
  void DoBlendLayer(int index, uint32_t mode, bool flagA, bool flagB);
  void normalizeLayerVisibiltyFacets();
  void InitializeLayerOrientations();
  static QVAffineTransform OrientationToTransform(const QVOrientation& orientation);
  QVOrientation GetAnchorOri() const { return fAnchorOrientation; }
  static bool AreTransformsEqual(const QVAffineTransform& a, const QVAffineTransform& b);
  int SetLayerSmart(int index, bool smart);
  int SimplifyAllSmartLayers();
  int MakeTargetLayerSmart();
  bool hasSmartLayers() const;
  int createDocWithLayerIndex(int index, QVDocRef& outDoc) const;
  // Adds copies (one reference each held by the caller's array) at the index; announced as one
  // range when asked.
  int addLayerCopies(CFArrayRef copies, int index, bool announce);

  // ---- masks (HMDocMasks.cpp) ----
  int makeMask(int id, KTZMaskType type, QVImageRef image, int& outMaskID, int option) override;
  bool isTrimask(int id, int maskID) const override;
  int changeMaskID(int id, int maskID, int newMaskID) override;
  int maskPixels(int id, int maskID, int32_t mip, KTZPixelOption option, QVImageRef& image) override;
  int createCompositeMask(int id, int32_t mip, const _QVRect& rect, QVImageRef& image) override;
  int removeMask(int id, KTZMaskType type) override;
  int removeAllMasks(int id) override;
  QList<int> masks(int id) const override;
  std::deque<int> masksToDeque(int id) const override;
  int findMask(int id, KTZMaskType type) const;
  KTZMaskType maskType(int id, int maskID) const override;
  int maskWithType(int id, KTZMaskType type) const override;
  int layerGroupOpacity() const override;
  uint32_t layerGroupBlendMode() const override;
  QVImageRef layerGroupBrushMaskImage(int index) const override;
  QVImageRef layerGroupBugMaskImage(int index) const override;
  QVImageRef createLayerGroupCompositeMaskImage(int index) const override;
  virtual bool hasBugMasks() const { return false; }
  virtual bool hasBugMasks(HMLayer*) const { return false; }
  int createMaskForBrushing(HMLayer* layer);
  bool wantTrimask() const { return fWantTrimask; }
  // The pending brush mask the next brushable layer takes (one reference taken).
  void setPendingBrushMask(HMMask* mask);
  LayerUndoObject* copyLayerMask(int index);
  LayerUndoObject* createAndCopyLuminosityMask(int index);

  // ---- mip levels, bounds and lens (HMDocMip.cpp) ----
  int createDocAtMipLevel(const QList<int>& ids, int32_t mip, KTZCreateImageForLayersFlags flags, QVDocRef& outDoc);
  _QVRect layerBounds(int id) const override;
  _QVRect layerBoundsAtMip(int id, int32_t mip) const override;
  int32_t mipMapLevel(int32_t) const override { return 0; }
  int32_t GetCurrentMipLevel() const { return -1; }
  _QVRect canvasRect() const override;
  int lensData(KTZLensData& data) override;
  bool lensCorrectionBurned() const override;
  void setLensCorrectionBurned(bool burned) override;

  // ---- preview, zoom and spaces (HMDocView.cpp) ----
  QVCoreView* previewWidget2() const override { return fPreviewView; }
  QVCoreViewController* viewController() const override { return fViewController; }
  void setViewController(QVCoreViewController* controller) override;
  HMToolManager* toolManager() override;
  void startBusyWaitCursor(int mode) override;
  void setBusyWaitCursorLocked(bool locked) override;
  void stopBusyWaitCursor() override;
  float currentZoom() const override;
  float screenMag() const override { return currentZoom(); }
  QVPreviewZoomStop currentZoomStop() const override;
  QVPreviewZoomStop zoomStopFromMag(float magnification) const override;
  float magFromZoomStop(QVPreviewZoomStop) const override { return 0.0f; }
  void zoomToStop(QVPreviewZoomStop) override {}
  void zoomTo(float magnification) override;
  void zoomToMagCurrentCenter(float magnification) override;
  float minMag() const override { return 0.0f; }
  float maxMag() const override { return 0.0f; }
  void setMaskMode(QVPreviewContentMode mode, QVPreviewDisplayModeFacet facet, bool notify) override;
  QVPreviewContentMode maskMode(QVPreviewDisplayModeFacet facet) const override;
  bool isPreviewerThreaded() const override { return false; }
  QPointF previewToLocalPoint(const QPointF& point) const override { return point; }
  QPointF previewToImagePoint(const QPointF& point) const override { return point; }
  QPointF localToCanvasPoint(const QPointF& point) const override { return point; }
  QPointF imageToLocalPoint(const QPointF& point) const override { return point; }
  QPointF layerToCanvasPoint(int, const QPointF& point) const override { return point; }
  QPointF canvasToLayerPoint(int, const QPointF& point) const override { return point; }
  QVAffineTransform layerImageCurrentTransform(int) const override;
  QVAffineTransform layerMaskCurrentTransform(int, int) const override;

  // ---- public state the window and the module manager keep on the document ----
  bool markedForClosing = false;
  // Set when the document is made; nothing clears it yet (the window's switch check reads it).
  bool creationMark = true;
  QString homePluginID;  // the module that opened the document
  int saveCount = 0;
  int sourceKind = 1;  // 1 an ordinary file, 2 a copy a host catalogue handed over
  bool profileConvertedOnOpen = false;
  bool externalEditorDoc = false;
  int editMode = 0;  // the open options' edit mode (2: the edits go into the pixels)

  HMDocEmitter* emitter() const { return fEmitter; }
  QVMutexRef pixelLock() const { return fPixelLock; }

 private:
  void setTarget(HMLayer* layer);
  int duplicateLayersAt(const std::deque<int>& ids, std::deque<int>& outNewIDs, bool announce);

  QVExploreKey fExploreKey;
  CFMutableArrayRef fLayers = nullptr;
  QVBookmark* fBookmark = nullptr;
  QVDocRef fNativeDoc = nullptr;
  int32_t fDocID;
  int32_t fDirty = 0;
  HMLayer* fTargetLayer = nullptr;
  QVOrientation fAnchorOrientation;
  bool fUntitled = true;
  HMDocEmitter* fEmitter = nullptr;
  QVMutexRef fPixelLock = nullptr;
  uint32_t fOriginalDepth = 0;
  QVDocRawDataRef fRawData = nullptr;
  std::map<int, QVOrientation> fLayerOrientations;
  bool fWantTrimask = kWantTrimask;
  HMMask* fPendingBrushMask = nullptr;
  HMToolManager* fToolManager = nullptr;
  QVQtPath fOriginalPath;
  QVExploreKey fOriginalExploreKey;
  KTZDocContext* fDocContext = nullptr;
  QPointer<QVCoreView> fPreviewView;
  QPointer<QVCoreViewController> fViewController;
  KTZPreviewer fPreviewer = kKTZPreviewerNone;
  QVCoreStackPresetSettingModel* fPresetSettingModel = nullptr;
  bool fDocTab = false;
};
