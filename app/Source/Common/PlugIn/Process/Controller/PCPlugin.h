// The edit module as the module manager sees it: made once, started with the host, activated
// with a run record for each visit and deactivated with an exit mode. It owns the controller,
// the document manager and the undo stack, opens the photos handed to it in stages (the cached
// preview at once, the developed document when its load is done) and saves the edit implicitly.
#pragma once

#include <QDateTime>
#include <QElapsedTimer>
#include <QString>
#include <QTimer>

#include "IHMShareSource.h"
#include "IQVPlugin.h"
#include "KTZUndoStack.h"
#include "PCDocMsg.h"
#include "PCFilterThumbnails.h"
#include "QVColorProfile.h"
#include "QVCoreStackPath.h"
#include "QVDoc.h"
#include "QVExploreKey.h"
#include "QVImage.h"
#include "QVProgress.h"
#include "QVQtPath.h"

class HMDoc;
class KTZDoc;
struct KTZBatchInfo;
class PCController;
class PCDocItem;
class PCDocMgr;
class PCPresetThumbnails;
class PCStackCtrlr;
class PCStackDocCtrlr;
class QVCoreStackCreateImageParams;
class QVCoreStackDocCtrlr;
class QVCoreViewDataProvider;
class QVPhotoLocation;

class PCPlugin : public IQVPlugin, public IHMShareSource {
  Q_OBJECT

 public:
  // The module id and the module framework's interface version.
  static const QString kPluginID;
  static constexpr int kAPIVersion = 321;
  // The module entry points: a new module object, and the interface version.
  static KTZPluginInterface* CreateInstance();
  static int GetAPIVersion() { return kAPIVersion; }
  // Gives the module manager the edit module's factory (one object for the process).
  static void registerBuiltInModule();

  PCPlugin();
  ~PCPlugin() override;

  // ---- the module interface ----
  int info(KTZPluginInfo& info) override;
  int startup(KTZHost* host, KTZSettings* settings) override;
  int shutdown() override;
  int activate(KTZRunInfo& run) override;
  bool shouldDeactivate(KTZRunInfo& run, KTZExitMode mode) override;
  int deactivate(KTZRunInfo& run, KTZExitMode mode) override;
  int canSwitchPersonality(bool& allowed) override;
  int switchPersonality(KTZRunInfo& run) override;
  int save() override;
  // The bottom bar's Reset (the current persona's part) and Reset All.
  void resetPhotoSettings() override;
  void resetAll() override;
  // The strip's Delete: the strip's whole selection to the trash (PCController::deletePhotos).
  void deletePhotos() override;
  // The strip menu's entries: the settings commands (1 reset all, 3 develop, 4 effects, 6 sky,
  // 7 portrait, 8 retouching, 9 local adjustments, 10 liquify, 11 crop, 12 text, 13 copy, 14 paste,
  // 15 paste from the previous edit, 16 sync, 17 sync all, 18 create version) as the controller's
  // settings menu has them, Delete (23) on while the controller can delete, the rating, label and
  // like sub-menus (34-36) while a photo is open; the others stay.
  void menuItemEnabledState(KTZMenuItemStateMap& items) override;
  int filesToOpenOnSwitch(QList<QVExploreKey>& keys, KTZDocContextMap*& contexts) override;
  void docDidSave(const KTZDocSaveMsg& message) override;
  int openDoc2(QVPhotoLocation* location, KTZRunInfo& run) override;
  int closeDoc2(KTZRunInfo& run, KTZExitMode mode) override;
  void didChangePreviewMode() override;
  void didChangeMaskPreviewMode() override;

  // ---- IQVPlugin ----
  KTZPresetBrowser* presetBrowser() override { return fPresetBrowser; }
  KTZPresetBrowser* filterBrowser() override { return fFilterBrowser; }
  QVCoreView* coreView() const override { return fCoreView; }
  QVCoreViewController* coreViewController() override;
  QVCoreViewControllerNav* coreViewControllerNav() override;
  int docLoadingCount() const override { return fDocsLoading; }
  bool runningInPellora() const override { return fRunningInPellora; }
  bool runningFromConduit() const override { return fRunMode == 2; }
  void updateCurrentPhotoMetadata() override;
  void updatePresetBrowserThumbnail(bool retouch, bool immediate) override;
  // Through the filters browser's record (PCFilterThumbnails); false without the browser.
  bool resetFilterCache(PCStackDocCtrlr* doc, bool force) override;
  // Save As of the open photo (HMQuickExport) once a sync preview's question is accepted; a
  // failure is logged and shown.
  void quickExport() override;
  // Whether the open photo may be turned: not in a host's run, not a Photoshop file, and not
  // while its AI noise reduction is on and still adjustable.
  bool canRotate() override;
  // The edit flattened at 100 % on its own worker under "Preparing Photo" into a new core
  // document (one reference for the caller in out), in the active document's profile and density;
  // with exportDoc the host is handed it to save. 0; 1026 without an active document with a core
  // document; the copy's and the flattening's codes (1007 cancelled).
  int quickExportImpl(QVDocRef& out, bool exportDoc);
  // The active document's catalogue key and path (a path made from its display name when it has
  // none). 0 always.
  int inputFilePath(QVExploreKey& key, QVQtPath& path) override;
  // ---- the module's photo-settings commands, forwarded to the controller ----
  void syncPhotoSettings() override;
  void syncAllPhotoSettings() override;
  void pastePhotoSettingsFromPrevious() override;
  // The open photo turned a quarter (the filmstrip's and the menus' turns), only while it may be
  // turned (canRotate) and none of the keys names a photo still loading.
  void rotate(const QList<QVExploreKey>& keys, bool clockwise);
  void rotate90CW() override;
  void rotate90CCW() override;
  void showClippingView(bool show) override;
  void copyPhotoSettings() override;
  void pastePhotoSettings() override;
  void createPhotoVersion() override;
  void resetAllPhotoSettings();
  void resetDevelopPhotoSettings() override;
  void resetEffectsPhotoSettings() override;
  void resetSkyPhotoSettings() override;
  void resetPortraitPhotoSettings() override;
  void resetRetouchingPhotoSettings() override;
  void resetLocalAdjustments() override;
  void resetLiquify() override;
  void resetCrop() override;
  void resetText() override;
  // Whether the open photo may be exported in the background (the controller's answer).
  bool canBackgroundExport();
  void targetLayerChanged() override;
  QString exploreGlobalID() override;
  void doShowFirstRunGreetingNow() override;

  // ---- opening photos ----
  int loadDoc(QVPhotoLocation* location, KTZRunInfo& run, bool placeholder, bool asLayer);
  // A run over the document the host holds: the document built into an edit (every layer) with
  // the settings of the run's preset when it carries them, shown in the views and made the
  // module's; its first layer named after the document. 0; 1026 without a document or an edit;
  // the loader's code.
  int activateDocCtrlr(HMDoc* doc, KTZRunInfo& run);
  int setupDoc(PCDocItem* item);
  int finishDocReadyFake(PCDocItem* item);
  int finishDocReadyNormal(PCDocItem* item);
  int insertLayers(PCDocItem* item);
  int onDocReadyError(const QVExploreKey& key, int code);
  // One box that names the photo and why it does not open (none for a cancel); with readFile the
  // photo's reader is asked first, whose answer (an unsupported mode, say) is the box's.
  void explainLoadFailure(QVPhotoLocation* location, const QVQtPath& path, int code, bool readFile);
  void setActiveDoc(HMDoc* doc);
  void setFakeDoc(HMDoc* doc);
  // ---- the edit handed back to whoever called the module ----
  // Exit mode 2 by the run's host: an image editor (2) gets the target layer's settings and
  // pixels, the photo library (3) the settings with one layer and the pixels, editors 4 and 5 the
  // target layer's settings and the edit into the target; any other the settings and, unless the
  // host catalogue takes settings only, the edit (the effects edition's burn, else burnType of
  // the run's apply-to-target flag).
  // 0; the first failure's code.
  int normalApply(KTZDoc* doc, KTZRunInfo& run);
  // Exit mode 3 (and part of 2): the document's settings archive as the run's preset. 0 without
  // a document; 1002 without a preset; the archive's code.
  int virtualApply(KTZRunInfo& run);
  // The edit rendered at 100 % into the document: burnType 0 into a duplicate of the target
  // layer named "Zelk Lumora" that becomes the target, else into the target layer. 0; 1005
  // without a document; the render's code.
  int burn(KTZDoc* doc, int burnType);
  // An image editor's hand-back: the target layer's settings archive as the run's preset (0
  // without a document; 1002 without a preset; the archive's code), and the target layer rendered
  // alone at 100 % in the document's profile (sRGB for the wide-sharing profile) written, with its
  // mask, by applyPixelsPhotoshopConduit (1005 without a document, 1026 without an edit).
  int virtualApplyPhotoshopConduit(KTZRunInfo& run);
  int burnPhotoshopConduit(KTZDoc* doc, KTZRunInfo& run);
  // The pixels (and the mask, null for none) from their origin over the whole destination layer:
  // the target layer when the run applies to it, else a duplicate above it named after the product
  // that made the result (resultLayerName), which becomes the target; a mask goes into the
  // layer's own mask, made when it has none. 0; 1005 without a document, pixels or target layer.
  int applyPixelsPhotoshopConduit(KTZDoc* doc, QVImageRef pixels, QVImageRef mask, KTZRunInfo& run);
  // Editors 4 and 5: the edit at 100 % in the document's profile at the target layer's depth and
  // planes from its origin over the whole target layer. 0; 1005 without a document or target
  // layer; the render's code.
  int burnAffinityPhoto(KTZDoc* doc);
  // The photo library (3): the edit at 100 % in the document's profile (a ProPhoto 2.2 document
  // is given the edit options' profile, else the working space) into the target layer, or a new
  // target layer "temp" without one. 0; 1005 without a document; 1026 without an edit; the
  // render's code.
  int burnApplePhotosConduit(KTZDoc* doc);
  // The standalone effects edition's burn: the target layer replaced by the edit at 100 % in the
  // document's profile at the layer's depth, the canvas the edit's bounds. 0; 1005 without a
  // document or target layer; the render's code.
  int burnEffectsStandalone(KTZDoc* doc);
  // The standalone noise-reduction edition's export on leaving with a save: the filmstrip's
  // primary photo and then the rest of its selection through the export dialog. The export's
  // code; 1007 (the dialog was cancelled) refuses the deactivation.
  int doStelvoExport();
  // Exit mode 3 of a host's round trip: the host's document becomes the flattened edit at 100 %
  // as its only layer, in the document's profile and density, with the edit's metadata. 0; 1005
  // without a document; the render's and the load's codes.
  int burnRouteNewLayers(HMDoc* doc);
  // The product a result layer is named after: the standalone effects, portrait or sky edition's,
  // else the run's personality's (develop, effects, portrait, noise reduction, resize, sky), else
  // the full edition's.
  static QString resultLayerName(const KTZRunInfo& run);
  // A batch step: the preset's settings rendered over the batch document into its target layer
  // (a new layer "Process" without one), 16 bits, the document in ProPhoto 2.2. 0; 1005 without
  // a preset or its data; 1003 for another depth; the render's code.
  int apply(KTZBatchInfo& batch) override;
  // The edit flattened at 100 % in profile (null: the document controller's) at depth (0: the
  // render's) with planes (0: the render's; fewer: its transparency laid over white): one
  // reference for the caller. 0; 1026 without a document; the render's code.
  int createQVImage100(QVColorProfileRef profile, int depth, int planes, QVImageRef& outImage);
  // The open edit as one picture: flattened at 100 %, or for a preview fitted in 800 x 800 (never
  // enlarged), in ProPhoto 2.2, rendered on this thread under the progress (null: none; its
  // cancel answers 1007). The image at 0,0 and the profile carry one reference for the caller
  // (a null profile slot takes none); size is the canvas at 100 %. 0; 1026 without an active
  // document or an image slot; 1062 without the profile; the render's code.
  // The open photo for the share menu, as the edit module's exports take it.
  int createSharePhoto(HMExportPhoto*& outPhoto) override;
  int createCompositeImage(bool preview, QVImageRef* outImage, QVColorProfileRef* outProfile, _QVSize& outSize,
                           QVProgressRef progress) override;
  // The active document's canvas at 100 % as its edit renders it (the crop's, a changed canvas's),
  // in whole pixels; 0 x 0 without a document.
  _QVSize canvasSize() const;
  // The scale that fits from in into: the smaller of the widths' and the heights' ratios, never
  // above 1 (1 for an empty from).
  static float calcScaleFactor(_QVRectF from, _QVRectF into);

  int clearActiveDoc();
  int clearFakeDoc();
  int clearDoc(HMDoc* doc);
  int saveActiveDoc();
  void finishDeferredOperations();
  // The preset browser's pictures made anew over the open photo (the coalesced refresh); a
  // document still loading asks again later. 0, or 1026 without a document or a browser.
  int updatePresetBrowserThumbnailImpl(bool force);
  // The filmstrip's cell of the open photo (key) shows the edit as it is now, while the strip is
  // expanded or the second display shown; a photo not changed in this visit keeps the catalogue's
  // picture. Off with the edition's "filmstrip_thumbnail" switch. 0; the preview's code.
  int setupFilmstripThumbnail(const QVExploreKey& key);
  // The strip expanded makes the cell's picture again after kFilmstripExpandedDelayMs, the second
  // display shown after kSecondaryShownDelayMs; install and remove the two callbacks.
  static constexpr int kFilmstripExpandedDelayMs = 1000;
  static constexpr int kSecondaryShownDelayMs = 100;
  void installFilmstripThumbnailCallbacks();
  void removeFilmstripThumbnailCallbacks();
  // The preset browser's pictures (made with the first refresh; null before or without a browser).
  PCPresetThumbnails* presetThumbnails() const { return fPresetThumbnails; }
  // The filters browser's pictures: made again only when the edit shows otherwise.
  const PCFilterThumbnails& filterThumbnails() const { return fFilterThumbnails; }
  void setDocCtrlr(PCStackDocCtrlr* controller);
  // The stack controller of the document's target layer, or null.
  PCStackCtrlr* stackCtrlr() const;

  // ---- what tests and the trace read ----
  PCController* controller() const { return fController; }
  PCDocMgr* docMgr() const { return fDocMgr; }
  KTZUndoStack& undoStack() { return fUndoStack; }
  HMDoc* activeHMDoc() const { return fActiveDoc; }
  HMDoc* fakeHMDoc() const { return fFakeDoc; }
  PCStackDocCtrlr* docCtrlr() const { return fDocCtrlr; }
  QVExploreKey shownKey() const { return fShownKey; }
  QVExploreKey docKey() const { return fDocKey; }
  int lastReadyStatus() const { return fLastReadyStatus; }
  bool closing() const { return fClosing; }
  bool eventFilterInstalled() const { return fEventFilterInstalled; }
  QTimer& openDocTimer() { return mOpenDocTimer; }
  // Tests: where the open request time lies (the open-document timer measures from it).
  void setOpenRequestTimeForTesting(const QDateTime& time) { fOpenRequestTime = time; }

 public slots:
  void onLeftGroupButtonClicked(int button) { (void)button; }
  void assetsChangedSlot() {}
  void setToolModeSlot(int tool);
  void leftTabSelected(QString name);
  void onLastUpdateTimeout();
  void onOpenDocTimeout();
  void onDocReady(const PCDocMsg& message);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  // A copy of the edit rendered by the request on the pixel creator's thread under its progress
  // window over the host's window: the pixels at 0,0 (one reference for the caller). 0; the
  // render's code.
  // The edit flattened for quickExportImpl, in doc's profile and density.
  int flattenEdit(HMDoc* doc, QVDocRef& out, bool exportDoc);
  int renderForHost(QVCoreStackDocCtrlr* copy, const QVCoreStackCreateImageParams& params, QVImageRef& outImage);
  void installEventFilterOnApplication();
  void removeEventFilterFromApplication();
  void traceFramePainted(quint64 generation);
  void traceOpenRequest(const QString& file);

  int fPresetUpdateDelay = 2000;
  int fRetouchUpdateDelay = 10000;
  QString fDocDisplayName;
  QVQtPath fDocPath;
  QVExploreKey fDocKey;
  bool fClosing = false;
  bool fRunningInPellora = true;
  PCStackDocCtrlr* fDocCtrlr = nullptr;  // one reference
  QVCoreView* fCoreView = nullptr;
  KTZPresetBrowser* fPresetBrowser = nullptr;
  KTZPresetBrowser* fFilterBrowser = nullptr;
  KTZUndoStack fUndoStack;
  QTimer mUpdatePresetsTimer;
  QTimer mOpenDocTimer;
  QDateTime fOpenRequestTime;
  QDateTime fLastThumbnailRequest;
  QDateTime fLastRetouchRequest;
  HMDoc* fActiveDoc = nullptr;  // one reference
  HMDoc* fFakeDoc = nullptr;    // one reference
  int fRunMode = 1;
  bool fRetouchPending = false;
  bool fThumbnailPending = false;
  PCPresetThumbnails* fPresetThumbnails = nullptr;  // a child
  PCFilterThumbnails fFilterThumbnails;
  PCDocMgr* fDocMgr = nullptr;  // owned
  QVExploreKey fShownKey;
  int fDocsLoading = 0;
  PCController* fController = nullptr;  // one reference
  int fLastReadyStatus = 0;
  bool fEventFilterInstalled = false;
  // The open photo's filmstrip cell shows a picture of this visit's edit.
  bool fFilmstripPictureSet = false;
  // The open request's clock, the picture shown at once and whether it was painted; the trace's
  // file (empty without the trace).
  QElapsedTimer fTraceClock;
  QString fTraceFile;
  QVCoreViewDataProvider* fTracePlaceholder = nullptr;  // borrowed, compared only
  bool fTracedPlaceholder = false;
  bool fPlaceholderPainted = false;
  bool fTraceDocument = false;
  bool fPaintConnected = false;
};
