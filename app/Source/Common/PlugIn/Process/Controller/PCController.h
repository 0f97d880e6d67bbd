// The edit module's controller: it makes the personas, builds the user interface once, is
// activated and deactivated around each photo the module edits (the placeholder first, then the
// full document), switches personalities, keeps the module's state flags and carries the
// application commands it forwards to the host.
#pragma once

#include <CoreFoundation/CFData.h>
#include <CoreFoundation/CFString.h>

#include <QColor>
#include <QElapsedTimer>
#include <QImage>
#include <QList>
#include <QMap>
#include <QMetaObject>
#include <QMutex>
#include <QRecursiveMutex>
#include <QShortcut>
#include <QString>
#include <QStringList>
#include <QVector>

#include <atomic>
#include <functional>
#include <map>
#include <memory>

#include "IPCMaskEditing.h"
#include "IQVModuleCtrlr.h"
#include "IQVPresetBrowserListener.h"
#include "IUserSnapshotCtrlr.h"
#include "KTZHostTypes.h"
#include "PCSavePresetDialog.h"
#include "CBaseCore.h"
#include "QVCoreStackBundle.h"
#include "QVCoreStackCropInfo.h"
#include "QVCoreStackCropPresetInfo.h"
#include "QVCoreStackListener.h"
#include "QVCoreStackMaskStroke.h"
#include "QVLineMaskShape.h"
#include "QVPreviewBugModel.h"
#include "QVCoreStackPath.h"
#include "QVExploreKey.h"
#include "QVQtPath.h"

struct NDMenuItemStatus;
class HMExportPhoto;
class IQVPlugin;
class KTZPresetBrowser;
class KTZRunInfo;
class KTZUndoStack;
class PCBackupMgr;
class IPCEditMenus;
class IPCEditView;
class IQVPresetBrowserMenuContext;
class PCPersona;
class PCPresetPreview;
class PCPhotoshopPlugin;
class PCStackCmdBundleCrop;
class PCUndoCmdPresetBase;
class PCStackCmdBundleInsertRetouchFill;
class PCStackUserSnapshot;
class QVCoreStackBundle;
class QVCoreStackCmdBundleChange;
class QVCoreStackItem;
class QVCoreStackMaskBundleColor;
class QVCoreStackMaskGroup;
class PCStackCtrlr;
class PCStackDocCtrlr;
class QVNDPresetWrapper;
class PCToolController;
class QKeyEvent;
class QVCoreStackLayer;
class QUndoCommand;
class QVCoreViewControllerNav;
class QVDropTargetEventFilter;
class QWidget;
class ZarvoToolButton;
struct KTZPluginInfo;

class PCController : public IQVModuleCtrlr,
                     public QVCoreStackListener,
                     public IUserSnapshotCtrlr,
                     public IQVPresetBrowserListener,
                     public IPCMaskEditing {
  Q_OBJECT

 public:
  // The shortcut manager's id of the module's shortcut of a table number (0 to 51): a block of
  // its own, so that no other command's key reaches it.
  static constexpr int kShortcutIdBase = 600;
  static int shortcutIdOf(int number) { return kShortcutIdBase + number; }
  explicit PCController(KTZUndoStack& undoStack);
  ~PCController() override;

  // ---- set-up (the module object) ----
  // Makes the personas of the ids, in order: 0; 1026 for an id that names none (those made stay).
  int setupPersonas(const QList<QString>& personalityIDs);
  void addPersona(PCPersona* persona);
  // Makes the menu controller on first use. 0.
  int startup();
  int setupUI(KTZHost* host);
  void setSettings(KTZSettings* settings) { fSettings = settings; }
  void setPlugin(IQVPlugin* plugin) { fPlugin = plugin; }
  IQVPlugin* plugin() const { return fPlugin; }
  // The personalities of the module description, one per persona in id order.
  void info2(KTZPluginInfo& info);
  QString displayName();
  QString productKey();

  // ---- activation (each photo) ----
  // documentSwap: false at the start of a visit (a placeholder), true for another photo loaded
  // while the module is up.
  int activate(KTZHost* host, KTZRunInfo& run, KTZDoc* doc, bool displayUI, PCStackDocCtrlr* docCtrlr,
               bool documentSwap);
  int initialize(KTZHost* host, KTZDoc* doc, KTZSettings* settings, PCStackDocCtrlr* docCtrlr, bool displayUI);
  int finalConfiguration(KTZRunInfo& run);
  // 0; with the current id and no force nothing happens; a failing view switch keeps the old one.
  int switchPersonality(const QString& personalityID, bool force);
  // documentOnly: the module clears its document (the menus and persona stay) rather than being left.
  int deactivate(bool documentOnly);
  void cleanup(bool displayUI);
  // The full document replaces the placeholder.
  int reload(bool migrated);
  void willCancel();
  void onDocLoaded(const QVCoreStackPath& path);
  // The tool or the filter a path points at chosen: the crop tool for the crop, the retouch tool
  // for the retouch strokes, else the bundle as the target; nothing for the empty path.
  void selectStackPath(const QVCoreStackPath& path);

  // ---- saving (the implicit save of the module) ----
  // Whether the stack's settings differ from those at the last save (or at activation).
  bool needToSaveSettings(CFDataRef archive) const;
  // Whether the photo must be written as a file: layers were added to a photo of one layer.
  bool needToSaveFile() const;
  // Whether the open photo may be exported in the background: true without a document; else only
  // with at most one layer, the orientation it had when the module was activated and no layered
  // file to write (needToSaveFile false).
  bool canBackgroundExport() const;
  // The host's clipping (focus-peaking) display on or off (the module object's showClippingView).
  void showClippingView2(bool show);
  void showFocusPeakingView2(bool show);
  // Whether work on the open photo may go on when it is a sync preview (its original elsewhere):
  // true without a photo, for a photo that is no sync preview or once accepted in this visit;
  // otherwise the question's answer.
  bool showUseSyncPreviewDataWarning();
  // Whether the document may close: 0; for a document without layers whose file exists the
  // question "Please add a layer ..." (1007 kept open; 1059 the file moved to the trash); 1059 at
  // once when its file is gone or the main window is quitting (the file is kept).
  int canCloseDoc();
  // The one-time warning before a photo becomes a layered photo document: true to go on.
  bool showQvPhotoCreationWarning(bool addingLayer);
  // A crash backup of the document when backups are on. 0 or the backup's code.
  int saveBackup();
  // What the last completed save of this activation wrote, where, and whether the layered-photo
  // warning was shown in it.
  enum class SaveKind { kNone, kSettings, kFile };
  SaveKind lastSave() const { return fLastSave; }
  QString lastSavePath() const { return fLastSavePath; }
  bool qvPhotoWarningShown() const { return fQvPhotoWarningShown; }
  // Saves the edit: the settings record, or for a document whose layers changed a layered file. 0
  // when nothing changed.
  int save();
  int saveNDESettings();
  // The save on leaving a single-photo edit without intermediate files: the settings record, or,
  // when the photo's layers call for a file (needToSaveFile), the layered file as save() writes
  // it, so that what was done to the layers is kept. 0 when nothing changed.
  int saveSingleImageEdit();
  // The settings archive a save compares with (made at activation, reload and after each save).
  void makeComparisonArchive();
  // Before a save that writes changed settings: the snapshot of the photo as opened, in editions
  // with snapshots. 0 or the model's code (logged), which ends the save.
  int saveAutoSnapshots();

  // ---- resets (one undo step each, on the open document's target layer) ----
  // Pushes the reset of a part (kinds of PCUndoCmdResetPhotoSettings); an empty history text lets
  // the command name itself "Reset <part>". 0; 1016 without a host, 1006 without a valid target
  // layer (logged, nothing pushed).
  int resetStack(int kind, const QString& historyText);
  // Everything: on a photo of one layer after the "Reset all Settings?" question (Shift alone
  // answers yes), then the fit and the pan and zoom tool; on a layered document the target layer,
  // without a question.
  void resetAll();
  void resetDevelop();
  void resetEffects();
  void resetRetouch();
  void resetLocalAdjustments();
  void resetPortrait();
  void resetCrop();
  void resetSky();

  // ---- deleting photos ----
  // The strip's photos may go: a host strip shown expanded with a most selected photo, none of the
  // selected photos a synced stand-in, the healing brush not current.
  bool canDeletePhotos() const;
  // The Delete command may run: no document loading, no modal state, not the text tool (which
  // would delete its text area; this build has none), and canDeletePhotos.
  bool canDelete() const;
  // The host strip's most selected photo (currentOnly) or its whole selection to the trash, one
  // step on the module's history; nothing when canDeletePhotos refuses. 0, or the strip's code.
  int deletePhotos(bool currentOnly);
  // The Edit menu's Delete: the selected photos (the text tool would delete its text area; this
  // build has none, and canDelete refuses it).
  void onDelete();
  // The file-operation service's last operation undone or redone, when canUndoDelete
  // (canRedoDelete) allows it: the service can, no document loads and no modal state runs.
  bool canUndoDelete() const;
  bool canRedoDelete() const;
  void onUndoDeleteMenuSlot();
  void onRedoDeleteMenuSlot();

  // ---- undo and the settings menu's states ----
  // The module's history can undo (redo) and no document is loading.
  bool canUndo();
  bool canRedo();
  // ---- the left panel's browsers (PCControllerFilterBrowser.cpp) ----
  // The preset and filters browsers in one, two or three columns (remembered as
  // "LastBrowserColumnMode"); the preset browser's column count (0 without one).
  // Both browsers show thumbnails (list): the stored "PresetBrowserViewMode" 0 (1).
  void onBrowserThumbnailView() { setBrowserViewMode(0); }
  void onBrowserListView() { setBrowserViewMode(1); }
  // The preset browser's view mode (-1 without one).
  int browserViewMode() const;
  // The browser of the left panel's selected tab: the preset browser on the Presets tab, else the
  // filter browser (either may be none).
  KTZPresetBrowser* activePresetBrowser() const;
  // The active browser offers its quick view; opens it.
  bool canShowQvb() const;
  void onShowQVBMenuSlot();
  // The quick view opened and closed (with its result): the preset and filter browsers forget the
  // preset under the pointer without a word, so their hover shows again once it is over.
  void qvbLaunchedSlot();
  void qvbFinishedSlot(int result);
  void onBrowserModeOne() { setBrowserColumns(1); }
  void onBrowserModeTwo() { setBrowserColumns(2); }
  void onBrowserModeThree() { setBrowserColumns(3); }
  void setBrowserColumns(int columns);
  void setBrowserViewMode(int mode);
  int browserColumnCount() const;
  // The live preview of a preset under the pointer on and off ("PresetBrowserPreview").
  void onBrowserPreview();
  // Zooming is allowed: always without a tool controller, otherwise not while a document loads,
  // nor while the current crop tool forbids it (a handle held).
  bool canZoom() const;
  // Undo or redo on the module's history when canUndo (canRedo) allows it.
  void onUndoMenuSlot();
  void onRedoMenuSlot();
  // The shared settings menu's enabled states from the target layer's settings: left unchanged
  // without a document or a target layer, all off while the menus are; otherwise reset all, copy,
  // sync and save as preset need settings away from the defaults, each reset its part (liquify
  // and text never: the model has neither), paste a copy, sync more than one photo, the selected
  // preset's commands a preset browser's selection (never here). Reset all reads "Reset All
  // Settings", or "Reset Layer" on a layered document. Items without a rule keep their state.
  void menuItemEnabledState(QMap<int, NDMenuItemStatus*>& items) const;

  // ---- presets ----
  // Whether a stored preset can be applied now: a document open and loaded, the menus on.
  bool canApplyPreset() const;
  // (PCControllerPresets.cpp) The preset browser lists the store again; without any preset it
  // says how one is made.
  void listPresets();
  // Merges the stored preset (by its id) over the target layer, or inserts its effects, as one
  // undo step. 0; 1006 when none can be applied now; the command's code (nothing kept on the
  // undo stack then).
  int applyPreset(const QString& presetID, bool insert = false);
  // A paint of the preview (and the navigator) asked for: the provider is drawn anew.
  void needsImage() override;

  // ---- the AI quick mask (PCControllerQuickMask.cpp) ----
  // The target layer's segmentation (borrowed; it lives as long as the layer's stack), built on a
  // worker behind "Analyzing Image" when missing; at once without progress when built. 0; 1026
  // without a document or stack; the build's code (logged unless 1007).
  int makeTargetQuickMask(QVAIQuickMask*& outMask) override;
  // The same, held: the segmentation the target layer keeps (null and the code on failure).
  std::shared_ptr<const QVAIQuickMask> targetQuickMaskHeld(int& outErr);
  // The same for the tools that pick segments over the begun picture: null, the picture ended and
  // 1026 (or the build's code) when the photo has no segments.
  std::shared_ptr<const QVAIQuickMask> targetSegmentsHeld(int& outErr) override;
  // Built again from the current pixels; a layer that masks by its categories has its change
  // messages and the view's document stopped meanwhile and renders once.
  int rebuildTargetQuickMask(QVAIQuickMask*& outMask) override;
  // The mask pixels of a selection (the bundle mask's size over the photo as oriented; flag:
  // painted out), refined on a worker behind "Creating mask" with Cancel: 0 and one reference
  // for the caller; 1006 (logged) for an empty selection; 1007 (not logged) when cancelled.
  int createTargetAIQuickMaskPixels(QVAIQuickMaskSelection selection, bool flag, __QVImage*& outImage) override;
  // The same as a Grayscale8 image.
  int createTargetAIQuickMaskImage(QVAIQuickMaskSelection selection, bool inverted, QImage& outImage);
  // The larger side of the image the preview shows, times 0.005.
  float calcAIQuickMaskOverlayBlurRadius();
  int beginTargetAIQuickMaskOverlay(QVAIQuickMask*& outMask) override;
  int endTargetAIQuickMaskOverlay() override;
  void setTargetAIQuickMaskOverlaySelection(QVAIQuickMaskSelection selected,
                                            QVAIQuickMaskSelection highlighted) override;
  void switchToEffects() override;
  void switchToLocalAdjustments() override;
  // The bundle made the target and its mask replaced by the selection's refined pixels (the
  // categories kept with them), one "AI Mask" step; an empty selection makes a plain mask: the
  // whole photo, or none of it when painted out. 0; 1006 for categories the photo does not show;
  // 1026 for a bundle whose mask keeps no pixels; 1007 when cancelled.
  int installQuickMask(QVCoreStackBundle* bundle, QVAIQuickMaskSelection selection, bool paintOut) override;
  // Tests: the quick mask's progress windows begun so far, and the last one's title.
  int quickMaskProgressRuns() const { return fQuickMaskProgressRuns; }
  QString quickMaskProgressTitle() const { return fQuickMaskProgressTitle; }
  // Tests: the renders rebuilds made for layers masking by the quick mask.
  int quickMaskRebuildRenders() const { return fQuickMaskRebuildRenders.load(); }
  // Tests: cancels the next refine as soon as it starts.
  void setCancelNextQuickMaskRefineForTest(bool cancel) { fCancelNextQuickMaskRefine = cancel; }
  // The quick mask from strokes (PCControllerQuickMaskStrokes.cpp), on the target bundle whose
  // mask keeps pixels: begun, the picture the strokes are drawn over made (the layer's render,
  // its crop's frame, at most 1024 on the long side) and the stroke overlay shown; 0; 1026
  // without such a bundle or pixels; the render's code.
  int beginQuickMaskStrokes() override;
  bool quickMaskStrokesRunning() const { return fQuickStrokes != nullptr; }
  QSize quickMaskPictureSize() const override;
  // A canvas point at 100 % in the picture's pixels; outScale: picture pixels per canvas pixel.
  QPointF quickMaskPictureOfCanvas(QPointF canvas, double& outScale) const override;
  // The marks (Grayscale8 of the picture's size: 255 keep, 0 drop, 128 none) and the mask made
  // so far (null: none) shown over the preview: the mask's part green, the drop marks red.
  void showQuickMaskStrokes(const QImage& marks, const QImage& mask) override;
  // The strokes' overlay at this opacity (0..1) at once; nothing while the strokes are not begun.
  void setQuickMaskStrokesOpacity(float opacity) override;
  // The mask refined from the marks by a graph cut over the picture on a worker behind
  // "Building AI Mask": 0 and the mask; 1005 without both keep and drop marks; 1026 when not
  // begun or without the OpenCV module.
  int refineQuickMaskStrokes(const QImage& marks, QImage& outMask) override;
  // The mask (the picture's size; its edge softened when refineEdge) as the target bundle's colour
  // mask in one "Quick Mask" step, then ended. 0; 1026 when not begun; the change's code.
  int installQuickMaskStrokes(const QImage& mask, bool refineEdge) override;
  // The same with what the colour mask holds besides its pixels (the strokes, the edge refined or
  // not, the AI quick mask's picked segments and painted out), as a step of the text; its pixels
  // are saved under the target stack's identity.
  int installQuickMaskStrokes(const QImage& mask, const QVCoreStackMaskBundleColor& color, const QString& text) override;
  // Ended without a change: the overlay taken away.
  void endQuickMaskStrokes() override;
  // The same picture and overlay for super select, over the target layer whatever its target
  // bundle (the mask it makes goes to a new adjustment): 0; 1026 without a layer with pixels.
  int beginSuperSelectPicture() override;
  // The liquify tools' mesh over the preview, on or off (the view renders again).
  void setShowLiquifyMesh(bool on) override;
  bool showLiquifyMesh() const override;
  // (PCControllerSuperSelect.cpp) The mask (the picture's size) as the mask of a new local
  // adjustment of the target layer, inserted as one "Super Select" step and made the target;
  // the picture ended. 0; 1026 when not begun; the model's code.
  int addSuperSelectAdjustment(const QImage& mask, const QVCoreStackMaskBundleColor& color) override;
  // The mask as the mask of a new filter of the class, with the style of that id when not empty
  // (its settings loaded into it): an effect inserted at the place in the target layer's effects
  // group (a place outside it: 0), else a local adjustment at 0, as one step named "Add NAME" or
  // "NAME - STYLE", the persona switched to the group's; the picture ended. 0; 1026 when not
  // begun; 1016 for a class or style the model does not know; the model's code.
  int addSuperSelectFilter(const QImage& mask, const QVCoreStackMaskBundleColor& color, bool effect,
                           const QString& classID, const QString& styleID, int insertIndex) override;
  // The same filter shown on the photo for a while: put into the target stack as it would be added
  // (the one shown before taken out), with no step and no message to the document's listeners,
  // until endSuperSelectPreview (or the picture's end) takes it out. 0; codes as above.
  int previewSuperSelectFilter(const QImage& mask, bool effect, const QString& classID, const QString& styleID,
                               int insertIndex) override;
  // (PCControllerSuperSelectPresets.cpp) The effects of the preset of that id (a preset or a
  // style) that take a mask, each masked by the mask, shown over the target layer's effects at
  // the place, the ones shown before taken out, with no step and no message to the document's
  // listeners, until endSuperSelectPreview (or the picture's end) puts the layer back; the
  // effects that take no mask are left out (they would change the whole photo). 0; 1026 when not
  // begun; 1006 for a record that is neither a preset nor a style (the photo as it was); 1016
  // when none of its effects takes a mask; the preset service's or the model's code.
  int previewSuperSelectPreset(const QImage& mask, const QString& presetID, int insertIndex) override;
  // The same effects inserted as one step ("Insert Preset 'NAME'", or "Insert Filter 'NAME'" for
  // a style) at the target filter's place in the effects group, the persona switched to the
  // effects'; the picture ended. 0; codes as above.
  int addSuperSelectPreset(const QImage& mask, const QVCoreStackMaskBundleColor& color, const QString& presetID,
                           int insertIndex) override;
  void endSuperSelectPreview() override;
  bool superSelectPreviewShown() const override { return bool(fSuperSelectPreview) || fSuperSelectPresetShown; }
  QString superSelectDocumentName() const override { return documentPath().filename(); }
  // The feather of the target bundle's mask; -1 without a target bundle holding a mask.
  int targetMaskFeather() const override;
  // The target bundle's mask feathered to value while a control moves (final false, the view
  // renders it) and as it settles (final true): one "Mask Feather N" step per gesture, whose undo
  // gives back the feather before it; none when it ends where it began. 0; 1026 without a target
  // bundle holding a mask.
  int featherTargetMask(int value, bool final) override;

  // ---- the preset browser (its listener) ----
  // A preset applied from the browser as one undo step: inserted as new effects for hints 1 and
  // 2 or with Alt held, and only when the target (the first effects filter, when the overall
  // settings were the target) lies in the effects group. An override listener gets it instead.
  void PresetChanged(const QString& presetID, int hint) override;
  void PresetsChanged(int hint) override;
  // The preset shown live on a copy of the document, which the view shows meanwhile; the
  // document and the history stay as they are. Nothing unless previews are on and the document
  // is loaded in full; the same preset, flag and hint as the last preview render nothing again.
  void PresetPreview(const QString& presetID, bool preview, int hint) override;
  void PresetEnter() override {}
  void PresetLeave() override;
  // The view back on the document, the copy and the preview's memory dropped.
  void PresetPreviewReset();
  // The document changed under a preview: the preview goes (kept while a preset is applied).
  void PresetPreviewDocChanged();
  // The setting "PresetBrowserPreview" is on and the document is loaded in full.
  bool PresetPreviewEnabled() const;
  void setPresetBrowserListenerOverride(IQVModulePresetBrowserListener* listener) override {
    fPresetListenerOverride = listener;
  }
  // The selected effects pane's place in the effects group; -1 when the selected pane is not
  // an effects filter, or nothing is selected.
  int getEffectsInsertIndex() override;
  // In the effects persona with at least one effects filter.
  bool isInsertPresetContextMenuAvailable() const;
  // The copy a live preview shows (none without one), and the preview's state.
  PCStackDocCtrlr* presetPreviewDoc() const;
  const PCPresetPreview* presetPreview() const { return fPresetPreview; }
  // How a preset reaches the document: applied, or (1 and 2) inserted as new effects.
  enum EPresetChangedHint : int { kPresetChangedApply = 0, kPresetChangedInsertHover = 1, kPresetChangedInsert = 2 };
  // Overwrites the stored preset with the parts of the open photo's settings the user keeps (the
  // paste dialog asks; askPasteParts answers in tests); an empty id names the preset selected in
  // the window's preset browser. 0; 1016 for no preset named or no document; 1007 when cancelled;
  // the preset service's code.
  int updateCurrentPreset(const QString& presetID);
  // The id of the preset selected in the window's preset browser (empty: none or no browser).
  QString selectedPreset() const;
  // A maintenance routine without a caller in the program: every preset of the user's "AI
  // Adaptive Presets" category and the categories below it, read into a scratch document and
  // rewritten, dumped as "<name>.qvp" into "preset_dump" of the application-data folder (0700,
  // each file 0600). A name goes through the legal-name rule (no "/", NUL or leading "."), and
  // a name taken gets a free one, so every preset keeps a file of its own inside the folder. 0,
  // or the first failing code (logged unless 1007; the files written before it stay).
  int updateAdaptivePresets();
  // A preset hook that does nothing.
  void beginPresetPreview() {}
  // The preset browser's context menu, from activation to deactivation (null otherwise).
  IQVPresetBrowserMenuContext* presetBrowserMenuContext() const { return fPresetBrowserMenuContext; }

  // ---- the filters browser ----
  // Points the left panel's filters browser at every filter category, or at one (a newly
  // added filter's); the category last asked for is kept (empty: all).
  void showFilterCategories();
  void showFilterCategory(const QString& categoryName);
  QString shownFilterCategory() const { return fShownFilterCategory; }
  // Whether the open document has been loaded in full (after the first reload).
  bool isDocFullyLoaded() const { return fDocFullyLoaded; }
  void resetLiquify();
  void resetTextWithTextForHistory(const QString& text) override;
  // The question Reset All asks; tests answer it.
  std::function<bool()> confirmResetAll;

  // ---- queries ----
  // The path of the document being edited.
  QVQtPath documentPath() const;
  PCPersona* currentPersona() const;
  PCPersona* personaWithID(const QString& personalityID) const;
  const std::map<QString, PCPersona*>& personas() const { return fPersonas; }
  QString currentPersonalityID() const { return fPersonalityID; }
  // The module's view, made with the controller.
  IPCEditView* editView() const { return fView; }
  // ---- the layers pane (Window menu) ----
  // Folds or unfolds the layers section; a hidden section is shown (unfolded) instead.
  void toggleLayersPaneSlot();
  bool layersPaneVisible() const;
  bool layersPaneExpanded() const;
  // Shows or hides the layers section; shown, it is unfolded too.
  void setLayersPaneVisible(bool visible);
  PCToolController* pcToolController() const { return fToolController; }
  // The module's menu bar, made at start-up (null before, and without a maker).
  IPCEditMenus* editMenus() const { return fMenuController; }
  PCStackDocCtrlr* pcDocCtrlr() const { return fDocCtrlr; }
  PCStackCtrlr* pcStackCtrlr() const { return fStackCtrlr; }
  QVCoreStackLayer* targetLayer() const override;
  QVCoreViewControllerNav* coreViewControllerNav();
  KTZModalState modal() const { return fModalState; }
  bool uiUp() const { return fUIUp; }
  bool loadingDoc() const { return fLoadingDoc; }
  bool editSingleImage() const { return fEditSingleImage; }
  bool saveIntermediateFiles() const { return fSaveIntermediateFiles; }
  bool soloMode() const;
  bool runningInPellora() const;
  bool eventsBlocked();
  int docChangeCount() const { return fDocChangeCount; }
  bool exportButtonEnabled() const { return fExportEnabled; }
  bool exportButtonVisible() const { return fExportVisible; }
  bool moreThanOnePhoto() const { return fMoreThanOnePhoto; }

  // ---- state ----
  void setSoloMode(bool solo);
  void blockEvents(bool block);
  void setLoadingDoc(bool loading);
  void setEditSingleImage(bool on) { fEditSingleImage = on; }
  void setSaveIntermediateFiles(bool on) { fSaveIntermediateFiles = on; }
  void setMoreThanOnePhoto(bool on) { fMoreThanOnePhoto = on; }
  // The photo has no settings record yet: the first save stores one even without a change.
  void setSettingsRecordMissing(bool missing) { fSettingsRecordMissing = missing; }
  void setStackCtrlr(PCStackCtrlr* controller);
  void onRevert();
  void onAutoAdvanceChanged();
  bool isAutoAdvanceEnabled() const;

  // ---- usage tracking ----
  void trackFeature(CFStringRef feature);
  void trackFeatureOncePerSession(CFStringRef feature);

  // ---- tools ----
  bool isCurrentToolCrop() const;
  bool isFilmStripShortCut(QKeyEvent* event) const;
  // The edited photo (every layer, as it renders) fitted in kFilmStripPreviewSide, 8-bit sRGB: the
  // filmstrip's and the second display's picture of it. 0; 1026 without a photo; 1003 when it
  // does not render.
  static constexpr int kFilmStripPreviewSide = 400;
  int createFilmStripPreview(QImage& outPicture) const;

  // ---- background work ----
  // Returns when the shared stack runner has no running job; while one runs the main thread shows
  // "Waiting for background work to finish.".
  void waitBackgroundJobs() override;

  // ---- host commands ----
  void toggleMinimizeScreen();
  void toggleZoomScreen();
  void toggleFullScreen();
  void onShowHideLeftPanel();
  void onShowHideRightPanel();
  void onShowAndHideLeftAndRightPanels();
  void onBrowseOnlineHelp();
  void doLearningHub();
  void onVideoTutorials();
  void onShowFirstRun() {}
  void onCheckForUpdates();
  void onProvideFeedback();
  void onHelpImproveZarvoProducts();
  void onShowLog();
  void onAbout();
  void onPrint();
  // The extras manager is no part of this version: the box that says so.
  void onManageExtras();
  // Started for a host that shows its apply and cancel buttons (the document makes a round trip to
  // the host, whose run carries their texts; a stand-alone edit carries its own Done and Cancel):
  // the File menu then begins with the two, and no canvas can be made or resized.
  bool applyMode() const { return fRunMode == 2 && !fRunTextA.isEmpty(); }
  const QString& applyText() const { return fRunTextA; }
  const QString& cancelText() const { return fRunTextB; }
  void onQuit();
  void onPreferences();
  bool analyticsEnabled() const;

  // ---- developer dumps and filter plug-ins (PCControllerDumps.cpp) ----
  // The open document's settings archive written as a property list to the file chosen in "Save
  // Settings" (replaced whole, never half-written). 0; 1007 when cancelled, 1026 without a
  // document, or the archive's or the write's code (logged).
  int saveSettingsToFile();
  // Tests: the file "Save Settings" chooses from the proposed one (empty shows the dialog).
  std::function<QString(const QString& proposed)> askSettingsFile;

  // ---- developer commands of the File menu (PCControllerDevTools.cpp) ----
  // The open document saved as a layered photo document where "Save QVPhoto" says. 0; 1007 when
  // cancelled; 1026 without a document; the save's code.
  int saveQVPhoto();
  // A half-size proxy document of the open photo in that compression (202: JPEG 2000) at the
  // quality the format options answer, written to the file "Save Proxy" chooses (proposed beside
  // the photo as "<name>-JPEG2000-<quality>"). 0, also when no file was chosen; 1007 when the
  // options were cancelled; 1026 without a document; the location's or the save's code.
  int saveProxy(int compressType);
  // Full-size proxies of the photos "Open Photos" chooses, each "<name>.qvphoto" beside its
  // photo (a free name when one is there), under "Saving Proxy"; the first failure ends the run
  // and is logged. 0; a location's code.
  int saveProxyFromFile(int compressType);
  // The preview's view and layers, one line each, logged and answered (none without a preview).
  QStringList logMainViewLayerInfo();
  // The stack's render and its base picture at half size dumped as "MapRefImage - Sandbox 0.5"
  // and "MapRefImage - Stage1 0.5" (TIFF, the owner's alone) in rawSandboxFolder (0700). 0; 1026
  // without a stack; 1003 when the folder cannot be made; the render's or the dump's code.
  int rawSandbox();
  static QString rawSandboxFolder();
  // Tests: the file "Save Proxy" chooses from the proposed one, and the photos "Open Photos"
  // chooses from the folder it starts in (empty show the dialogs).
  std::function<QString(const QString& proposed)> askProxyFile;
  std::function<QStringList(const QString& folder)> askProxySources;
  // A filter plug-in run by its name on the open photo's target layer, out of process: 0 when
  // the run started (its result comes in later as a new layer above the target, one undo step
  // named after the filter); 1026 without a target layer; the plug-in manager's code.
  int runPSPluginWithName(const QString& name);
  // A filter run's result made a layer of doc (still the open one) above its target: 0; 1026
  // when the photo changed meanwhile; the layer builder's code.
  int insertFilteredLayer(PCStackDocCtrlr* doc, PCPhotoshopPlugin* plugin);
  // Ends a filter run that is under way (the photo or the module is left).
  void cancelFilterRun();

  // ---- KTZModuleCtrlrBase and IQVModuleCtrlr ----
  KTZUndoStack* undoStack() override;
  KTZUndoStack* overrideUndoStack() override { return fOverrideUndoStack; }
  void setOverrideUndoStack(KTZUndoStack* stack) override { fOverrideUndoStack = stack; }
  PCEmitter* emitter() const override { return fEmitter; }
  IQVModuleToolCtrlr* toolController() const override;
  void setModal(KTZModalState state) override;
  KTZSettings* settings() const override { return fSettings; }
  // A filter's mask record is copied (the process's mask clipboard) and the bundle carries one.
  bool canPasteMask(QVCoreStackBundle* bundle) const override;
  void setTargetBundle(QVCoreStackBundle* bundle) override;
  // The Mask menu of the module's menus (null where the edition has none).
  QMenu* getMaskMenu() override;
  KTZDoc* doc() const override { return fDoc; }
  // The target layer's settings, the parts chosen, as a new preset of the preset store under the
  // name asked ("Create Preset"), one step on the module's history; the preset is then among
  // Settings > Apply Preset's.
  void savePhotoSettingsAsPreset() override;
  // Tests: the form's answer (false cancels); empty shows the form.
  PCSavePresetDialog::Hook askSavePreset;
  // The layer's settings of the parts as a preset's settings (a document of one layer at its
  // defaults otherwise): 0 or the model's code (logged).
  int presetSettingsOfParts(int layer, int32_t parts, QByteArray& outBytes) const;
  // The current persona resets the part it owns.
  void reset() override;
  void resetAdjustment() override { resetLocalAdjustments(); }
  KTZAssetMgr* assetMgr() override;
  QString personaID() override { return fPersonalityID; }
  IQVModuleView* view() const override;
  QVCoreStackCtrlr* stackCtrlr() override;
  QVCoreStackDocCtrlr* docCtrlr() override;
  KTZHost* host() const override { return fHost; }
  QVCoreView* coreView() override { return fCoreView; }
  QVCoreViewController* coreViewController() override;
  bool displayUI() override { return fDisplayUI; }
  float viewMag() override;
  void setRetouching(bool retouching) override { fRetouching = retouching; }
  void docModelChanged(bool final) override;
  void setMenusEnabled(bool enabled) override;
  bool menusEnabled() override { return fMenusEnabled; }
  void resetText() override;
  void updateNavInfo() override;
  void setCurrentToolPanZoom() override;
  // The open photo turned a quarter in memory, one undo step "Rotate" (PCControllerSettings.cpp).
  void rotate90CW() override;
  void rotate90CCW() override;
  void setToggleShowMaskEnabled(bool enabled) override;

  // ---- copy, paste and sync of photo settings (PCControllerSettings.cpp) ----
  // Every part of the target layer's settings into the application's copy buffer.
  void copyPhotoSettings();
  // The copied parts chosen onto the open photo and the filmstrip's selection ("Apply Settings").
  void pastePhotoSettings();
  // The open photo's settings onto the filmstrip's selection: the parts asked for, or (all) every
  // part in sync mode without asking.
  void syncPhotoSettingsImpl(bool all);
  // The settings the last save stored ("LastPhotoSetting") onto the open photo and the filmstrip's
  // selection: every part in sync mode, or with Shift held the parts asked for, merged.
  void pastePhotoSettingsFromPrevious();
  // When "LastPhotoSetting" names a settings record the settings service holds.
  bool canPastePreviousPhotoSettings() const;
  // Tests: whether Shift is held (empty: the keyboard's modifiers).
  std::function<bool()> isShiftHeld;
  bool canCopyPhotoSettings() const { return true; }
  bool canPastePhotoSettings() const;
  // A catalogue version of the open photo with the open document's settings, one step on the
  // module's history; allowed when the visit allows versions and the strip has a current photo
  // that is not a lone layered photo document.
  void createPhotoVersion();
  bool canCreatePhotoVersion() const;
  // The version command of the current photo with the archive pushed on the module's history: 0;
  // 1016 without a strip or history; 1007 when the command's preflight declined.
  int pushVersionCommand(CFDataRef archive);
  // Tests: the part chooser's answer (the mask, -1 cancels); empty shows the dialog.
  std::function<int(int available)> askPasteParts;

  // ---- layers (PCControllerLayers.cpp; each change one step on the module's undo stack) ----
  // Whether the edition and the document kind allow layer operations, and the layer tests the
  // layers panel, its buttons and menu enable their entries with.
  bool supportLayerOperations() const;
  bool canReorderLayers() const { return true; }
  bool canAddNewLayer() const;
  bool canDuplicateLayer() const;
  bool canDeleteLayer() const;
  bool canUseBlendingOptions() const;
  bool canResetLayerProperties() const;
  // Whether the open document's kind can be exported (and its canvas changed).
  bool canExport() const;
  // The photos chosen ("Add Layers") become layers above the target layer.
  void insertLayer();
  // Every layer of each file, bottom first, from index upward (-1: above the target layer), as one
  // step "Add Layers"; a file that does not open is named in one box and the others still come
  // in. 0, 1007 when the layered-photo warning is declined, 1026 without a document, or the code
  // of the first file that failed.
  int insertLayerFiles(int index, const QStringList& paths);
  // (PCControllerColorFill.cpp) A new colour-fill layer "Color Fill" over the canvas above the
  // target layer in the colour the colour dialog gives, one step; the target colour-fill layer
  // given another colour, one step "Color Fill".
  void insertColorFillLayer();
  bool canEditColorFillLayer() const;
  void editColorFillLayer();
  // Tests: the colour dialog's answer (invalid cancels); empty shows the dialog.
  std::function<QColor(const QColor& initial)> askFillColor;
  // Catalogue photos (dropped on the layers panel) as layers from index upward (-1: above the
  // target layer), one step "Add Layers"; five photos or more first ask "Inserting layers". 0;
  // 1007 when the question is declined; 1026 without photos; codes as insertLayerFiles.
  int insertLayersFromKeys(int index, const QList<QVExploreKey>& keys);
  // A copy of the target layer, uniquely named, above it.
  void duplicateLayer();
  // Takes the layer out (the last layer stays).
  void deleteLayer(QVCoreStackLayer* layer);
  // The layer at from goes to to (model indexes, 0 at the bottom).
  void moveLayer(int from, int to);
  // Merges as one step each ("Merge Layers %1", "Stamp Layers %1"): the target layer with the
  // one below it, every shown layer, or every shown layer into a new layer above the target.
  bool canMergeLayer() const;
  bool canMergeAllLayers() const;
  bool canStampLayer() const;
  void mergeLayer();
  void mergeVisible();
  void newStampedLayer();
  // The target layer back to shown, full opacity, normal.
  void resetLayerProperties();
  // (PCControllerAlign.cpp) The shown layers of the original size more than half of them share
  // (else the first shown layer's), bottom first; empty when fewer than two. Aligning them is one
  // step "Align Layers": 0; 1026 when nothing can be aligned; 1007 when the alignment failed (no
  // step).
  std::vector<QVCoreStackLayer*> layersToAlign() const;
  bool canAlignLayers() const;
  int alignLayers();
  // A layer's opacity (0-1) or blend mode shown live while a control moves (no undo step), then
  // set as one step named text; the live steps' origin is what undo restores.
  void previewLayerOpacity(QVCoreStackLayer* layer, float opacity);
  void setLayerOpacity(QVCoreStackLayer* layer, float opacity);
  void previewLayerBlendMode(QVCoreStackLayer* layer, int mode);
  void setLayerBlendMode(QVCoreStackLayer* layer, int mode);
  // A live change given up: the layer back to its properties before it, no undo step.
  void cancelLayerPreview(QVCoreStackLayer* layer);
  void setLayerVisible(QVCoreStackLayer* layer, bool visible);
  void renameLayer(QVCoreStackLayer* layer, const QString& name);
  // A name no layer of the document has: the name itself, else "NAME 2", "NAME 3", ...
  QString createUniqueLayerName(const QString& name) const;
  // Whether the target layer's mask may be changed, whether it has one, whether a copied mask
  // can be pasted on it.
  bool canMaskLayer() const;
  bool targetLayerHasMask() const;
  bool canPasteLayerMask() const;
  // The target layer's mask set (null: none) as one undo step of the text, after the one-time
  // layered-photo notice. 0; 1026 without a target layer or where masks are not offered.
  int setTargetLayerMask(const QImage& mask, const QString& text);
  // (PCControllerMasks.cpp) A brush stroke in the target layer's mask at points of the canvas at
  // 100 % (mapped through the layer's origin and transform; the radius in canvas pixels): begun
  // after the one-time layered-photo notice (0; 1026 without a target layer that can be masked,
  // 1007 when the notice is declined), the mask shown as it goes, ended as one "Mask Brush" undo
  // step when it changed anything (a stroke that changed nothing leaves no step).
  int beginMaskStroke(QPointF canvas, const QVCoreStackMaskStroke::Brush& brush) override;
  // (PCControllerMaskBugs.cpp) The target bundle's mask bugs (a bundle whose mask keeps pixels,
  // as maskPixelsBundle): none without one.
  std::vector<QVPreviewBugModelHolder> targetMaskBugs() const override;
  // The photo as oriented at 100 % that the bugs are placed over; empty without such a bundle.
  QSize maskBugPhoto() const override;
  // A canvas point at 100 % as a place on that photo (0..1 across and down), and back; false
  // without such a bundle or where the render shows no part of the photo.
  bool maskBugPlaceOfCanvas(QPointF canvas, QPointF& place) const override;
  bool canvasOfMaskBugPlace(QPointF place, QPointF& canvas) const override;
  // An edit of the bugs: begun (0; 1026 without such a bundle), shown as it goes (each call the
  // bugs as they are now), ended as one undo step of the text when it changed them (none when
  // it did not), or given up (the bugs before put back, no step). setTargetMaskBugs is the three
  // at once.
  int beginMaskBugEdit() override;
  int showMaskBugs(const std::vector<QVPreviewBugModelHolder>& bugs) override;
  void endMaskBugEdit(const QString& text) override;
  void cancelMaskBugEdit() override;
  bool maskBugEditRunning() const override { return fMaskBugCommand != nullptr; }
  int setTargetMaskBugs(const std::vector<QVPreviewBugModelHolder>& bugs, const QString& text) override;
  // (PCControllerMaskLines.cpp) The target bundle's line shapes (placed like the bugs, on the
  // photo maskBugPhoto gives): none without such a bundle; replaced as one undo step of the text
  // (0; 1026 without such a bundle; no step when nothing changed).
  std::vector<QVLineMaskShape> targetMaskLines() const override;
  int setTargetMaskLines(const std::vector<QVLineMaskShape>& shapes, const QString& text,
                         const StepWrap& wrap = {}) override;
  // The colour range of the bugs' mask: shown for a bundle of the effects, the local adjustments
  // or a layer's own settings; its colour (sRGB 0..255), whether it is in force, its tolerance.
  // False without such a bundle.
  bool maskBugColorRangeOffered() const override;
  bool targetMaskColorRange(QColor& colour, bool& inForce, int& tolerance) const override;
  // Within a bug edit: the colour range set as it goes (in force or not, the colour's red,
  // green and blue kept when none is given).
  int showMaskColorRange(bool inForce, const QColor* colour, int tolerance) override;
  // The stroke's next point. A smart brush on a bundle's mask without a guide is guided by the
  // photo's render; sizeScale and opacityScale (a pen's pressure, 0..1) scale the dabs up to a point.
  void continueMaskStroke(QPointF canvas, float sizeScale = 1.0f, float opacityScale = 1.0f) override;
  void endMaskStroke() override;
  // (PCControllerBundleMasks.cpp) The adjustment brush's local adjustment: the target bundle when
  // it is one of the target layer's local adjustments, else a new one inserted first as one "Add
  // Adjustment" step and made the target (no notice: its mask is the photo's settings). 0; 1026
  // without a target layer's stack; the stack's code when it cannot make one.
  int makeBrushAdjustment() override;
  bool maskStrokeRunning() const { return fMaskStroke != nullptr; }
  // (PCControllerBundleMasks.cpp) The target bundle when its mask keeps painted pixels (a local
  // adjustment): the brush, invert, reset, copy and paste then work on that mask, not the layer's.
  QVCoreStackBundle* maskPixelsBundle() const;
  // The target bundle's mask pixels replaced as one undo step with the text (null: none, the
  // whole photo). 0; 1026 without such a bundle; a change that changes nothing leaves no step.
  int setTargetBundleMaskPixels(const QImage& pixels, const QString& text);
  // The target bundle's colour mask replaced (in place of its painted pixels) the same way.
  int setTargetBundleColorMask(const QVCoreStackMaskBundleColor& color, const QString& text);
  // The target bundle's mask changed by the change (true when it changed something), the same way.
  int changeTargetBundleMask(const std::function<bool(QVCoreStackMaskGroup*)>& change, const QString& text);
  // The target bundle's painted mask chiselled or blurred as a whole by the brush (its kind,
  // amount and modes) as one undo step with the text. 0 (no step for a mask not painted yet or one
  // the brush does not change); 1026 without such a bundle; 1003 when it cannot be worked on.
  int setTargetBundleMaskEdge(const QVCoreStackMaskStroke::Brush& brush, const QString& text) override;
  // The luminosity of the target bundle's layer as rendered, laid over the photo as oriented, as
  // its mask's pixels in one "Luminosity Mask" step.
  void createBundleLuminosityMask();
  // A layer command pushed on the module's own stack (never an override one), its text traced.
  void pushLayerCommand(QUndoCommand* command);
  // (PCControllerRetouch.cpp) A retouch stroke of the target layer as one "%1 Stroke" step: the
  // kind (PCModel::kBundleRetouchHeal, ...Blemish, ...Clone, ...Erase), its path in canvas pixels
  // at 100 % (points off the photo left out), the radius in canvas pixels, feather and opacity
  // 0..1, and for heal and clone the canvas point the path's first point takes its pixels from
  // (none: one picked as for a blemish). 0; 1026 without a target layer with pixels or for one
  // turned or scaled on the canvas; 1005 for a path wholly off the photo; the model's code.
  int applyRetouchStroke(const QString& kind, const QVector<QPointF>& path, const RetouchBrush& brush,
                         const QPointF* source) override;
  // A liquify stroke being drawn, shown on the screen's previews as it goes (no step; the stroke
  // applied takes its place); an empty path takes it away. 0; 1026 and 1005 as above.
  int showLiquifyStrokeUnderWay(const QString& kind, const QVector<QPointF>& path, const RetouchBrush& brush) override;
  // The target layer's liquify strokes in stack order: where each was begun on the canvas at
  // 100 % (NaN where the canvas shows no such place).
  QVector<QPointF> liquifyStrokeStarts() const override;
  bool liquifyStrokeOnCanvas(int index, QVector<QPointF>& path, double& radius) const override;
  // The index-th liquify stroke taken out ("Delete"), or moved by a canvas offset ("Move"), as one
  // step. 0; 1026 without such a stroke; 1005 for an offset the photo does not take.
  int deleteLiquifyStroke(int index) override;
  int moveLiquifyStroke(int index, QPointF by) override;
  // The index-th liquify stroke's size (across, canvas pixels at 100 %) or pressure (percent) set
  // as one "Size N" or "Pressure N" step (none when it has that value). 0; 1026 without such a
  // stroke or for a value below 1.
  int setLiquifyStrokeBrush(int index, bool size, int value) override;
  // Every heal of the target layer's retouch group the canvas shows (HealOnCanvas), in the
  // group's order (an undone one has left it; one the canvas does not show is left out); last:
  // the index of the heal applyRetouchStroke made last, -1 when it is not among them.
  QVector<HealOnCanvas> heals(int* last = nullptr) const override;
  // A heal of the group moved as one "Healing Stroke Change" step ("Healing Stamp Change" for a
  // stamp): its first point to the canvas point destination (the rest of its path along), its
  // source to the canvas point source. 0 (no step when neither moved); 1026 without such a heal
  // in the group; 1005 for a point off the photo.
  int moveHeal(QVCoreStackBundle* heal, QPointF destination, QPointF source) override;
  // A heal of the group taken out as one step (its undo puts it back). 0; 1026 without such a
  // heal in the group.
  int deleteHeal(QVCoreStackBundle* heal) override;
  // A heal of the group with its source mirrored (horizontal: left to right, else top to
  // bottom; twice gives it back), or picked afresh about the stroke as a new heal's is and not
  // mirrored, each one "… Change" step. 0; 1026 without such a heal in the group, the source
  // picker's code.
  int flipHeal(QVCoreStackBundle* heal, bool horizontal) override;
  int restartHeal(QVCoreStackBundle* heal) override;
  int transformHeal(QVCoreStackBundle* heal, QPointF frameCentre, double scaleX, double scaleY,
                    double angle) override;
  // A heal of the group's opacity or feather (0..1, kept inside it) shown as a control moves and,
  // as it settles, one "… Change" step from where the gesture began (none when it ends there; a
  // gesture begun on another heal is dropped unpushed). 0; 1026 without such a heal in the group.
  int setHealBrush(QVCoreStackBundle* heal, bool opacity, double value, bool final) override;
  // Tests: the files "Add Layers" chooses (empty shows the file dialog).
  std::function<QStringList()> askLayerFiles;
  // The dialog "Add Layers" shows without askLayerFiles: the files chosen over parent, opened at
  // folder (the browse module's chooser, given as the program starts). Empty: nothing is chosen.
  using LayerFileChooser = std::function<QStringList(QWidget* parent, const QVQtPath& folder)>;
  static void setLayerFileChooser(LayerFileChooser chooser);

  // ---- crop, canvas and export (PCControllerCanvas.cpp, PCControllerExport.cpp) ----
  // A committed crop of the target layer as one undo step "Crop" (the crop bundle made on
  // demand): 0; 1026 without a document; the crop's code (nothing pushed). With fill, what the
  // crop uncovers of the photo is filled, and the crop and its fill are one step of the whole
  // document named after the fill. With a preset, the preset the crop was made with is stored
  // with it (in the same step); without, the stored one is kept.
  int applyCrop(const QVCoreStackCropInfo& crop, bool fill = false, const QVCoreStackCropPresetInfo* preset = nullptr);
  // The fill of what the crop after uncovers of the target layer's photo (the crop before is not
  // read; the crop bundle may be null), made but not run, for the caller; none when the crop's
  // turned rectangle stays within the photo (0.1 pixel) or without a document (logged).
  PCStackCmdBundleInsertRetouchFill* createRetouchFillCmd(const QVCoreStackCropInfo& after,
                                                          const QVCoreStackCropInfo& before,
                                                          QVCoreStackBundle* cropBundle);
  // Before the settings are read or changed as a whole: a crop the crop tool is editing (which
  // lifts the crop meanwhile) is given up first.
  void endToolSessions();
  // The canvas size dialog, then the new size as one undo step "Resize Canvas".
  void onCanvasSize();
  // The canvas becomes after (pixels at 100 %, its corner relative to the photo's) at the
  // densities given with their units (2 per centimetre: the stored resolution is the figure
  // divided by 2.54), one undo step "Resize Canvas" whose push resizes. 0; 1026 without a
  // document; 1005 for an empty canvas; the crop bundle's code.
  int resizeCanvasStep(const _QVRectF& after, double densityBefore, int unitsBefore, double densityAfter,
                       int unitsAfter);
  // What the canvas size dialog answers; tests answer it (empty runs the dialog).
  struct CanvasSizeAnswer {
    bool accepted = false;
    int width = 0, height = 0;
    double resolutionBefore = 300, resolutionAfter = 300;
    int unitBefore = 1, unitAfter = 1;
  };
  std::function<CanvasSizeAnswer(const _QVRectF& canvas)> askCanvasSize;
  // The new-canvas dialog, then its location opened in the module manager.
  void onNewCanvas();
  // The open photo (from its open document) and the other photos selected in the expanded
  // filmstrip (with their stored settings) to the host's export dialog.
  void onExport();
  // The selected photos and the open photo exported with the presets used last (nothing when
  // none was), or with one preset.
  void onExportWithPreviousSlot();
  // The open photo for a share, as the preset exports take it (one reference): 0; 1026 without
  // an open photo.
  int createSharePhoto(HMExportPhoto*& outPhoto);
  void onExportWithPreset(const std::string& presetId);
  void onQuickExport();
  // The export button in the host's utility well 2 (made once per activation; taken away at
  // deactivation), and the button while it lives.
  void setupUtilityToolWellButtons();
  void tearDownUtilityToolWellButtons();
  ZarvoToolButton* exportButton() const { return fExportButton; }
  // The tool well: the edition's tool groups of the tool controller handed to the host once per
  // controller, in the fixed order Crop, Transform, Text, Super, Local, Faces, Mask, Refine,
  // Retouch, Liquify (each where the edition has it; Local, Mask, Refine, Retouch and Liquify
  // nested) and View last. 0, also when called again; 1003 (logged) when the tool controller
  // lacks a group, the groups handed so far staying in the well.
  int addTools();
  // The start-up trace's "edit: tool well CODE X Y W H enabled|disabled" lines, once shown.
  void traceToolWell(ZarvoToolButton* panZoom);
  // The preview's visible region changed, and (500 ms after the last change) settled: the
  // navigator then shows the photo's size anew. Counted for the tests.
  void roiDidChange() { ++fRoiChanges; }
  void roiDidStablize();
  int roiChanges() const { return fRoiChanges; }
  int roiSettlings() const { return fRoiSettlings; }

  // ---- the stack listener ----
  void docDidChange(bool final) override;
  // Bundles entered, left or changed: the panes of the columns that show their groups follow.
  void stackModelDidChange(QVCoreStackChangeMsg* message) override;
  // The pane of the new target becomes the current one.
  void didChangeTargetBundle(QVCoreStackBundle* bundle) override;
  // The stack is to render again: the preview and the navigator draw it anew.
  void stackDidChange(bool final) override;
  // A retouch stroke changed the stack: both views drawn again with the frame under way.
  void stackDidChangeRetouch() override;
  // Layers added, removed, moved or changed, another target layer: counted, the panes following
  // the target layer's stack, the layers section and the preview the document.
  void docModelDidChange(QVCoreStackChangeMsg* message) override;
  // The stack's pixels made ready for editing (rebuildChroma: the colour made anew as well). 0 or
  // the decode's code (logged).
  virtual int buildPixels(bool rebuildChroma);
  // The view told of a stack message, the decodes brought to the hot-photosite switch when the
  // message changed it; cropChanged: an enabled crop changed. 0.
  int filterChangeMsg(QVCoreStackChangeMsg* message, bool& cropChanged);
  void didChangeTargetLayer(QVCoreStackLayer* layer) override;
  // Sensor dust shown on the preview (the retouch brushes' aid): the open document's switch; false
  // without a document. A change reaches the tool controller, whose retouch bar follows.
  void setVisualizeDust(bool on) override;
  bool visualizeDust() override;
  void didChangeVisualizeDust(bool on) override;

  // ---- the navigator's snapshots (PCControllerSnapshots.cpp): the target layer's ----
  int newUserSnapshot() override;
  int deleteUserSnapshot(PCStackUserSnapshot* snapshot) override;
  int renameUserSnapshot(PCStackUserSnapshot* snapshot) override;
  int updateUserSnapshot(PCStackUserSnapshot* snapshot) override;
  int applyUserSnapshot(PCStackUserSnapshot* snapshot) override;
  PCStackUserSnapshot* userSnapshotAtIndex(int index) const override;
  int userSnapshotCount() const override;
  PCStackUserSnapshot* userSnapshotWithName(const QString& name) const override;
  void setUserSnapshotReloadCB(std::function<void()> callback) override { fUserSnapshotReload = std::move(callback); }
  // The model's snapshot changes: the list reads them again.
  void didAddUserSnapshot(QVCoreStackLayer* layer, int snapshot) override;
  void didDeleteUserSnapshot(QVCoreStackLayer* layer, int snapshot) override;
  void didChangeUserSnapshot(QVCoreStackLayer* layer, int snapshot) override;
  // A test's answer to the name dialog (the proposed name in, a null text for Cancel).
  std::function<QString(const QString& proposed)> askSnapshotName;
  // "Save Snapshot Settings": the snapshot's archive written to the file chosen (the proposed one
  // is its name, "/" and ":" made "-", in the photo's folder); nothing for the photo's own
  // snapshot. 0, also when cancelled; a failed write is logged and gives 1005.
  int dumpUserSnapshot(PCStackUserSnapshot* snapshot) override;
  // A catalogue version of the open photo with the snapshot's settings, one step on the module's
  // history: 0; 1006 (logged) for no snapshot, one without settings or the photo as opened.
  int createVersionFromUserSnapshot(PCStackUserSnapshot* snapshot) override;
  // While the visit allows versions, for a photo of one layer.
  bool canCreateVersionFromUserSnapshot() const override;
  // Tests: the file "Save Snapshot Settings" chooses from the proposed one (empty: cancelled).
  std::function<QString(const QString& proposed)> askSnapshotFile;

 public slots:
  void blockEventsSlot(bool block) { blockEvents(block); }
  // (PCControllerMasks.cpp) The host's clipping (focus-peaking) display turned over.
  void onShowClippingView();
  void onShowFocusPeakingView();
  // (PCControllerMasks.cpp) On the target layer's mask, each change one undo step: inverted (a
  // layer without one first gets a mask showing it all), taken away, made from the layer's
  // luminosity, copied (no step) and pasted, stretched over the layer.
  void invertMask() override;
  void resetAllMasks() override;
  void copyMask() override;
  void pasteMask() override;
  void createLuminosityMask() override;
  // The sky found in the target layer's render (its pixels shown, the rest hidden) as the layer's
  // mask, one "Sky Mask" step; nothing when no sky is found.
  void createSkyMask();
  bool isShowMaskEnabled() const override;
  void toggleShowMask() override;
  void moveBundle(QString groupID, int from, int to) override;
  // How the shown mask looks ('redM' red overlay, 'redB' red overlay while brushing, 'graM'
  // grey); the flag says whether the mode is remembered ("MaskToggleMode": 'cmSO', 'cmRB', the
  // grey mode always as 'cmSG').
  void showRedOverlayMask(bool show = true) override;
  void showRedOverlayMaskWhileBrushing(bool show = true) override;
  void showGrayscaleMask();
  // The remembered mode applied again ('cmSO', 'cmRB', anything else grey).
  void restoreCurrentMaskMode();
  // The display mode now: 'redM', 'redB' or 'graM'.
  int contentMode() const { return int(fMaskContentMode); }
  // The document's mask view brought to the host's show-mask state and the display mode.
  void updateMaskView();

  // The module's window-wide shortcuts on the host window: the develop sliders' when the edition
  // has them (their hub signals carry the shortcut). Made by activation, gone at deactivation;
  // registered with the shortcut manager while they live, each under its remappable shortcut id
  // (shortcutIdOf its number): a key the user gave that id replaces its own. Always 0.
  int createShortcutKeys();
  // The filmstrip's keys (select, rating, colour label, like) where the edition offers them.
  int createBrowseShortcutKeys(QWidget* window);
  void destroyShortcutKeys();
  // The live shortcuts by their table number (41 to 51: the develop sliders).
  const std::map<int, QShortcut*>& shortcutKeys() const { return fShortcutKeys; }

 private:
  // One "Healing Stroke Change" ("Healing Stamp Change") step of a heal whose item change alters;
  // word names it in the trace. 0, 1026 without the retouch group, 1005 when the step is refused.
  int changeHeal(QVCoreStackBundle* heal, QVCoreStackItem* item, const std::function<void(QVCoreStackItem*)>& change,
                 const QString& word);
  // save() without the single-photo rule: the layered file or the settings record as needed.
  int saveNow();
  // A preset step done once here and, when that worked, pushed without being done again; a
  // first run that fails is deleted and leaves the document and the stack as they were.
  int pushPresetStep(PCUndoCmdPresetBase* command);
  QString fShownFilterCategory;
  // The crop and canvas steps' shared start (PCControllerCanvas.cpp).
  int cropStepBundle(PCStackCtrlr*& outStack, QVCoreStackBundle*& outBundle);
  void beginCropStep(PCStackCmdBundleCrop& command, PCStackCtrlr* stack, QVCoreStackBundle* bundle);
  // The controller's stack becomes the target layer's (or the one given); the view's panes and
  // the snapshot list follow it.
  void followTargetLayer();
  void followStack(PCStackCtrlr* stack);
  // The module's preview and navigator controllers, else the host's.
  QVCoreViewController* previewController();
  QVCoreViewControllerNav* navigatorController();
  std::map<int, QShortcut*> fShortcutKeys;
  ZarvoToolButton* fExportButton = nullptr;  // owned
  bool fToolsAdded = false;                  // never cleared
  int fRoiChanges = 0;
  int fRoiSettlings = 0;
  std::function<void()> fUserSnapshotReload;
  // The snapshot list reads the snapshots again (traced "edit: snapshots NAME|NAME...").
  void userSnapshotsChanged();
  // The name dialog's answer for a proposed name (null: cancelled).
  QString askUserSnapshotName(const QString& proposed);
  KTZUndoStack& fUndoStack;
  // The heal last painted (applyRetouchStroke), selected on the photo after it.
  QVRef<QVCoreStackBundle> fLastHeal;
  // The mask feather gesture under way (featherTargetMask): its step, holding its bundle.
  std::unique_ptr<QVCoreStackCmdBundleChange> fFeatherStep;
  // The heal's opacity or feather gesture under way (setHealBrush): its step, holding its bundle.
  std::unique_ptr<QVCoreStackCmdBundleChange> fHealBrushStep;
  // The trace of the history's steps; the stack is the module's and outlives this controller.
  QMetaObject::Connection fHistoryTrace;
  KTZUndoStack* fOverrideUndoStack = nullptr;
  QString fPersonalityID;
  KTZSettings* fSettings = nullptr;
  IQVPlugin* fPlugin = nullptr;
  QString fLastProxySourceFolder;                                          // where "Open Photos" starts, for this run
  PCToolController* fToolController = nullptr;                             // owned
  IPCEditView* fView = nullptr;                                            // one reference
  PCEmitter* fEmitter = nullptr;                                           // one reference
  IPCEditMenus* fMenuController = nullptr;                                 // one reference
  IQVPresetBrowserMenuContext* fPresetBrowserMenuContext = nullptr;        // one reference
  KTZHost* fHost = nullptr;
  KTZDoc* fDoc = nullptr;
  int fRunMode = 1;
  bool fRunFlagA = false;
  bool fRunFlagB = false;
  bool fEventsBlocked = false;
  QMutex fEventMutex;
  bool fDisplayUI = true;
  std::map<QString, bool> fTrackedFeatures;
  int fDocKind = 0;
  bool fRunFlag = true;
  QString fRunTextA;
  QString fRunTextB;
  bool fUIUp = false;
  PCStackCtrlr* fStackCtrlr = nullptr;   // one reference
  PCStackDocCtrlr* fDocCtrlr = nullptr;  // one reference
  QVCoreView* fCoreView = nullptr;
  bool fVersionsAllowed = false;
  bool fMenusEnabled = true;
  std::map<QString, PCPersona*> fPersonas;  // one reference each, ascending id order
  bool fExportVisible = false;
  bool fExportEnabled = false;
  bool fRetouching = false;
  int fDocChangeCount = 0;
  int fLayerMaskChangeCount = 0;
  QImage fCopiedLayerMask;                             // the mask Copy Mask took (null: none)
  std::unique_ptr<QVCoreStackMaskStroke> fMaskStroke;  // the brush stroke being painted
  QVCoreStackLayer* fMaskStrokeLayer = nullptr;        // its layer, retained while it runs
  QImage fMaskStrokeBefore;                            // the layer's mask before it (null: none)
  QElapsedTimer fMaskStrokeClock;                      // since the stroke was last shown
  bool fMaskStrokeShown = true;                        // the layer shows all of the stroke so far
  static constexpr qint64 kMaskStrokeShowMs = 40;
  QVCoreStackBundle* fMaskStrokeBundle = nullptr;  // a stroke's bundle (retained), else the layer's
  QUndoCommand* fMaskStrokeCommand = nullptr;      // its step, holding the settings before (owned)
  QSize fMaskStrokePhoto;                          // the photo as oriented, which the pixels cover
  int beginBundleMaskStroke(QVCoreStackBundle* bundle, QPointF canvas, const QVCoreStackMaskStroke::Brush& brush);
  void continueBundleMaskStroke(QPointF canvas, float sizeScale, float opacityScale);
  void endBundleMaskStroke();
  // A canvas point at 100 % in the pixels of the target bundle's mask of the size; outScale:
  // mask pixels per canvas pixel.
  QPointF canvasToBundleMask(QPointF canvas, QSize mask, double& outScale) const;
  // The same for a bundle's mask over a photo as oriented of this size.
  QPointF canvasToBundleMask(const QVCoreStackBundle* bundle, QSize photo, QPointF canvas, QSize mask,
                             double& outScale) const;
  // The picture's overlay begun over the stack, for the bundle (null: for a new one).
  int beginQuickMaskPicture(PCStackCtrlr* stack, QVCoreStackBundle* bundle);
  // A mask of the picture's size as mask pixels of the layer's photo; null when not begun.
  QImage quickMaskPixelsOf(const QImage& mask, bool refineEdge) const;
  // (PCControllerSuperSelect.cpp) Super select's new filter: of the class (a local adjustment
  // always a new one), the style's settings in it, the colour mask its mask; its name and the style's.
  int makeSuperSelectFilter(PCStackCtrlr* stack, const QVCoreStackMaskBundleColor& color, bool effect,
                            const QString& classID,
                            const QString& styleID, QVRef<QVCoreStackBundle>& outBundle, QString& outName,
                            QString& outStyle) const;
  // The filter super select shows (held; its stack found through it) and whether its group was
  // made for it.
  QVRef<QVCoreStackBundle> fSuperSelectPreview;
  bool fSuperSelectPreviewGroupMade = false;
  // The mask (the picture's size) as a colour mask over the target stack's photo: the colour mask
  // given (segments, painted out) with its pixels, saved; 0 or the code of the save (1026 without
  // the picture or a stack).
  int superSelectColorMask(const QImage& mask, const QVCoreStackMaskBundleColor& color,
                           QVCoreStackMaskBundleColor& outColor) const;
  // (PCControllerSuperSelectPresets.cpp) A preset's effects masked by the colour mask, in the effects
  // group of a scratch layer of the canvas's frame (those that take no mask taken out), the
  // record and how many are left.
  int makeSuperSelectPresetEffects(const QString& presetID, const QVCoreStackMaskBundleColor& color,
                                   QVRef<PCStackDocCtrlr>& outScratch,
                                   QVRef<QVNDPresetWrapper>& outPreset, int& outCount) const;
  // The target layer's effects as they were before a preset's preview (with the document and
  // layer they are of), put back and dropped when the preview ends.
  struct SuperSelectPresetShown;
  SuperSelectPresetShown* fSuperSelectPresetShown = nullptr;  // owned
  void endSuperSelectPresetPreview();
  struct QuickStrokes;
  QuickStrokes* fQuickStrokes = nullptr;  // the quick mask from strokes while it runs (owned)
  // The bug edit ended: pushed as a step of the text when it changed the bundle, or (no text)
  // given up, the settings before put back.
  void finishMaskBugEdit(const QString* text, const StepWrap& wrap = {});
  QVCoreStackCmdBundleChange* fMaskBugCommand = nullptr;  // a bug edit's step, the settings before (owned)
  QVCoreStackBundle* fMaskBugBundle = nullptr;            // its bundle (retained)
  // (PCControllerMasks.cpp) A canvas point at 100 % in the pixels of a mask of the size stretched
  // over the layer's render (through its origin and transform).
  static QPointF canvasToLayerMask(const QVCoreStackLayer* layer, QSize mask, QPointF canvas, double& outScale);
  // The layer's own colours over its mask of size (the mask is fitted over the layer's render),
  // the refine brush's guide there; null when no render is made.
  static QImage layerMaskGuide(const QVCoreStackLayer* layer, QSize size);
  uint32_t fMaskContentMode = 0x6772614d;  // 'graM'
  CFDataRef fComparisonArchive = nullptr;  // owned
  bool fSaveStarted = false;
  int fLayerCount = 0;
  bool fDocFullyLoaded = false;
  int fOrientation = 1;
  bool fSyncPreviewAccepted = false;
  KTZModalState fModalState = KTZModalState(0);
  bool fLoadingDoc = false;
  bool fEditSingleImage = false;
  bool fSaveIntermediateFiles = false;
  bool fMoreThanOnePhoto = false;
  // Whether this activation added the empty layer of a document without layers.
  bool fAddedEmptyLayer = false;
  bool fSettingsRecordMissing = false;
  bool fQvPhotoWarningAnswered = false;
  bool fQvPhotoWarningShown = false;
  SaveKind fLastSave = SaveKind::kNone;
  // The layer a live property change is under way on, with its properties before it began.
  QVCoreStackLayer* fLiveLayer = nullptr;  // borrowed; only compared
  QString fLiveLayerName;
  float fLiveOpacity = 1.0f;
  int fLiveBlendMode = 0;
  bool fLiveVisible = true;
  QString fLastSavePath;
  // Where this visit wrote the photo as a layered photo; empty until then.
  QString fSavedAsPath;
  bool fClosedWithoutSave = false;
  PCBackupMgr* fBackupMgr = nullptr;                                  // one reference, made on first use
  PCPresetPreview* fPresetPreview = nullptr;                          // owned, made at the first preview
  IQVModulePresetBrowserListener* fPresetListenerOverride = nullptr;  // borrowed
  bool fApplyingPreset = false;
  QRecursiveMutex fRecursiveMutex;
  int fQuickMaskProgressRuns = 0;
  QString fQuickMaskProgressTitle;
  bool fCancelNextQuickMaskRefine = false;
  std::atomic<int> fQuickMaskRebuildRenders{0};
};
