// The host (the main window) as modules and the module manager see it. The operations keep
// the framework's table order: modules built against the table call them by their place in it.
#pragma once

#include <QColor>
#include <QFlags>
#include <QList>
#include <QString>

#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "CBaseCore.h"
#include "KTZDoc.h"
#include "KTZHostTypes.h"
#include "KTZTypes.h"
#include "QVColorProfile.h"
#include "QVCoreTypes.h"
#include "QVExploreKey.h"
#include "QVImageRecordTypes.h"
#include "ZarvoGroupButtonsWidget.h"

class IFilmstripLeader;
class IQVPreferences;
class IUserSnapshotCtrlr;
class KTZAssetMgr;
class KTZBrowseServices;
class KTZCursorChanger;
class KTZFilmstrip;
class QImage;
class KTZPresetBrowser;
class KTZUndoStack;
class QAbstractButton;
class QMenu;
class QObject;
class QVBackgroundTaskMgr;
class QVCoreStackDocCtrlr;
class QVCoreStackPresetSettingModel;
class QVCoreView;
class QVCoreViewController;
class QVCoreViewControllerNav;
class QVQtPath;
class QWidget;
class ZarvoBackgroundProgressWidget;
class ZarvoBrowserTheme;
class ZarvoButton;
class ZarvoColorButton;
class ZarvoLikeDislikeWidget;
class ZarvoCheckBox;
class ZarvoPaneBase;
class ZarvoPaneControlsWidget;
class ZarvoPanes;
class ZarvoRatingWidget;
class ZarvoSmallBigSliderWidget;
class ZarvoSortComboBox;
class ZarvoStackedWidget;
class ZarvoToolButton;
class ZarvoToolOptionsBar;
class ZarvoViewModeWidget;
class ZarvoVToolbar;
struct __CFData;
struct __CFString;
struct __QVColorProfile;
struct __QVDoc;
enum QVPreviewDisplayMode : uint32_t;

// The current document's tool manager as modules see it.
class KTZToolManager {
 public:
  virtual ~KTZToolManager() = default;
  // The object that sets the preview's cursor for the current tool; none by default.
  virtual KTZCursorChanger* CursorChanger() { return nullptr; }
  // The current tool's four-character code; 0 (none) by default.
  virtual uint32_t CurrentToolName() const { return 0; }
};

// The filmstrip as modules see it: reference counted; the operations the application's
// filmstrip offers so far, in the interface's order.
class KTZFilmstrip : public CBaseCore {
 public:
  ~KTZFilmstrip() override = default;
  // The theme the strip's cells are drawn with (copied; null changes nothing), and the strip's
  // own copy (null before one was given).
  virtual void setCellStyle(const ZarvoBrowserTheme* theme) = 0;
  virtual const ZarvoBrowserTheme* getCellStyle() const = 0;
  virtual void setExpanded(bool expanded) = 0;
  virtual bool isExpanded() const = 0;
  virtual void horizontallyCenterSelection() = 0;
  // The name of the colour profile of the screen the strip is on.
  virtual void setDisplayProfile(const QString& profile) = 0;
  // The stand-alone editions' strip: its data source (borrowed), and a new selection with primary
  // as the most selected photo and the others selected after it. Nothing by default.
  virtual void setLeader(IFilmstripLeader* leader) { (void)leader; }
  virtual void clearAndSetBrowserSelection(const QVExploreKey& primary, const QList<QVExploreKey>& others) {
    (void)primary;
    (void)others;
  }
  // What the editing module asks of the strip; until the strip offers them they find nothing to
  // act on: no photo is most selected, nothing is selected, the rest does nothing.
  virtual QVExploreKey mostSelectedKey() const { return QVExploreKey(); }
  virtual void selectionKeys(QVExploreKey& primary, QList<QVExploreKey>& keys) const {
    primary = QVExploreKey();
    keys.clear();
  }
  virtual void selectPhoto(const QVExploreKey& key) { (void)key; }
  // A rule that may refuse a change of the strip's selection by n keys (a view that shows only so
  // many photos); empty allows what the strip itself allows.
  virtual void setSelectionChangePolicy(std::function<bool(int)> policy) { (void)policy; }
  // The module whose document the strip serves, with its undo stack and a progress provider (a
  // reference the strip takes; null clears).
  virtual void setActivePlugin(QObject* module, KTZUndoStack* undoStack, CBaseCore* progressProvider) {
    (void)module;
    (void)undoStack;
    (void)progressProvider;
  }
  virtual void setContext(const QString& context) { (void)context; }
  // A photo's cell shows the picture until it is cleared (clearPhotoThumbnail, or a null picture);
  // a strip without cells of its own ignores both.
  virtual void setPhotoThumbnail(const QVExploreKey& key, const QImage& picture) {
    (void)key;
    (void)picture;
  }
  virtual void clearPhotoThumbnail(const QVExploreKey& key) { (void)key; }
  // Told each time the window expands or collapses the strip (an empty callback: no one).
  virtual void setExpandedStateChangedCB(std::function<void(bool)> callback) { (void)callback; }
  virtual void updatePhotoMetadata(const QVExploreKey& key) { (void)key; }
  virtual void handleLeftArrow() {}
  virtual void handleRightArrow() {}
  // The selected photos in the strip's order.
  virtual QList<QVExploreKey> sortedSelectionKeys() const { return {}; }
  virtual void selectAll() {}
  virtual void selectNone() {}
  // With more than one photo selected the most selected one leaves the selection; a single one
  // stays.
  virtual void deselect() {}
  // The active module turns the selected photos a quarter turn clockwise or anticlockwise.
  virtual void rotate90CW() {}
  virtual void rotate90CCW() {}
  // The selected photos' files (only the most selected one's when mostSelectedOnly) to the
  // trash, one step pushed onto stack when one is given. 0, or a code.
  virtual int deleteSelection(KTZUndoStack* stack, bool mostSelectedOnly) {
    (void)stack;
    (void)mostSelectedOnly;
    return 0;
  }
  // The selection's rating (0-5), colour label (a position in the label list: red 0 ... purple 4)
  // and like flag (4 like, 2 dislike, 0 none), one step pushed onto stack. 0, or a code.
  virtual int setSelectionRating(KTZUndoStack* stack, int rating) {
    (void)stack;
    (void)rating;
    return 0;
  }
  virtual int setSelectionColor(KTZUndoStack* stack, int color) {
    (void)stack;
    (void)color;
    return 0;
  }
  virtual int setUserFlag(KTZUndoStack* stack, int flag) {
    (void)stack;
    (void)flag;
    return 0;
  }
};

// The navigator pane's controller as modules see it, in the interface's order. A navigator
// context: 0 the pane works it out, 1 other, 2 the editing module, 3 a host plug-in run.
class KTZNavigatorCtrlr {
 public:
  virtual ~KTZNavigatorCtrlr() = default;
  // The info tab for an open document (its path and settings model, or none), and for a
  // catalogued photo (an invalid key blanks it).
  virtual void loadInfoNavigator(const QVQtPath&, __QVDoc*, QVCoreStackPresetSettingModel*) {}
  virtual void loadInfoNavigator(const QVExploreKey&) {}
  virtual void toggleNavigatorPane() {}
  virtual void setNavigatorZoomButtonsEnabled(bool) {}
  virtual void setHistoryPaneEnabled(bool) {}
  virtual void setHistoryPaneButtonVisible(bool) {}
  virtual void setSnapshotsPaneEnabled(bool) {}
  virtual void setSnapshotsPaneButtonVisible(bool) {}
  virtual void setDisplaySettingsHidden(bool) {}
  virtual void setUndoStack(KTZUndoStack*) {}
  virtual void setNavigatorEnabled(bool) {}
  // Selects the tab stored for a navigator context.
  virtual void selectNavigatorView(int context) = 0;
  virtual void setupInfoNavigatorBrowse(bool) {}
  virtual void deactivateInfoNavigatorBrowse() {}
  // The info tab's user-metadata widgets; none before the pane exists.
  virtual ZarvoRatingWidget* ratingWidget() { return nullptr; }
  virtual ZarvoLikeDislikeWidget* likeDislikeWidget() { return nullptr; }
  virtual ZarvoColorButton* colorButton() { return nullptr; }
  virtual void showUserMetadataWidgets(bool) {}
  virtual void setUserSnapshotCtrlr(IUserSnapshotCtrlr*) {}
};

// The tools a module puts into a tool well: each button with its options bar.
using KTZToolList = QList<std::pair<ZarvoToolButton*, ZarvoToolOptionsBar*>>;

class KTZHost {
 public:
  // One document to export: its catalogue key (invalid for a document not catalogued), the
  // module's edit stack of it, the open image document, and settings to export it with filed
  // under a key. None of the pointers is owned.
  struct ExportEntry {
    ExportEntry() = default;
    ExportEntry(const QVExploreKey& key, QVCoreStackDocCtrlr* stackDocCtrlr) : key(key), stackDocCtrlr(stackDocCtrlr) {}
    QVExploreKey key;
    QVCoreStackDocCtrlr* stackDocCtrlr = nullptr;
    __QVDoc* nativeDoc = nullptr;
    const __CFData* settingsData = nullptr;
    QString settingsKey;
  };

  virtual ~KTZHost() = default;

  // The main window itself.
  virtual QWidget* hostWindow() = 0;
  // The product name of the running edition, asked of HMHostConfig.
  virtual QString productName() const = 0;
  // Rebuilds the window title for the current document.
  virtual void updateWindowTitle() = 0;
  // Appends a module's menu to the end of the menu bar and registers its shortcuts.
  virtual void addMenu(QMenu* menu) = 0;
  // Takes it out of the menu bar again and unregisters its shortcuts.
  virtual void removeMenu(QMenu* menu) = 0;
  // Switches the central area, footers and tool wells to a view.
  virtual void setViewByIndex(KTZViewIndex index, bool filmstripAllowed) = 0;
  // The widget that shows a view.
  virtual QWidget* getViewByIndex(KTZViewIndex index) = 0;
  // The preview's view controller.
  virtual QVCoreViewController* coreViewController() = 0;
  // The navigator's view controller.
  virtual QVCoreViewControllerNav* coreViewControllerNav() = 0;
  // The compare view (mPreviewCompareView).
  virtual QVCoreView* compareCoreView() = 0;
  // The browse panes container.
  virtual ZarvoPanes* browsePanes() = 0;
  // The preset browser facade, as the interface modules use; none when it does not exist.
  virtual KTZPresetBrowser* presetBrowser() = 0;
  // The filters browser facade, likewise.
  virtual KTZPresetBrowser* filterBrowser() = 0;
  // The HMFilmstrip as KTZFilmstrip; none when there is no filmstrip.
  virtual KTZFilmstrip* filmstrip() = 0;
  // Shows or hides mLeftPanel.
  virtual void setLeftPanelVisible(bool visible) = 0;
  // Adds a tab to the left tabbed widget.
  virtual void addLeftTabWidget(const QString& name, const QString& title, QWidget* widget, bool select) = 0;
  // Removes a tab by name.
  virtual void removeLeftTabWidget(const QString& name) = 0;
  // Shows or hides a tab.
  virtual void setLeftTabWidgetVisible(const QString& name, bool visible) = 0;
  // Whether the named tab is selected.
  virtual bool isLeftTabWidgetSelected(const QString& name) const = 0;
  // Selects a tab.
  virtual void selectLeftTabWidget(const QString& name) = 0;
  // Selects a tab unless already selected or hidden.
  virtual void selectLeftTabWidgetUsingPolicy(const QString& name) = 0;
  // Name of the selected tab.
  virtual QString getLeftTabSelection() const = 0;
  // Connects a receiver's slot to the tab-selected signal; answers whether connected.
  virtual bool connectToLeftTabSelectedSignal(QObject* receiver, const char* slot) = 0;
  // Undoes that connection.
  virtual bool disconnectFromLeftTabSelectedSignal(QObject* receiver, const char* slot) = 0;
  // MRightPanelStackedWidget.
  virtual ZarvoStackedWidget* rightPanelStackedWidget() = 0;
  // MRightWidgetBrowse.
  virtual QWidget* rightWidgetBrowse() = 0;
  // MRightWidgetNDE (the edit module's right page).
  virtual QWidget* rightWidgetNDE() = 0;
  // MRightWidgetResize.
  virtual QWidget* rightWidgetResize() = 0;
  // Does nothing.
  virtual void setGridViewControlsVisible(bool visible) = 0;
  // Does nothing.
  virtual void setDetailViewControlsVisible(bool visible) = 0;
  // MViewModeWidget (ZarvoViewModeWidget).
  virtual ZarvoViewModeWidget* viewModeWidget() const = 0;
  // MSmallBigSliderBrowseAndNDE (thumbnail size slider).
  virtual ZarvoSmallBigSliderWidget* smallBigSliderWidget() const = 0;
  // MSortComboBox.
  virtual ZarvoSortComboBox* sortComboBox() const = 0;
  // The navigator controller's rating widget; none without a navigator controller.
  virtual QWidget* ratingWidget() const = 0;
  // Its like/dislike widget, likewise.
  virtual QWidget* likeDislikeWidget() const = 0;
  // Its colour-label button, likewise.
  virtual QWidget* colorButton() const = 0;
  // MCompareViewLockPanZoomCheckbox.
  virtual ZarvoCheckBox* compareViewLockPanZoomCheckBox() const = 0;
  // MCompareViewSyncButton.
  virtual ZarvoButton* compareViewSyncButton() const = 0;
  // MBackgroundProgressControls.
  virtual ZarvoBackgroundProgressWidget* backgroundProgressWidget() const = 0;
  // Shows or hides mBackgroundProgressControls.
  virtual void setBackgroundProgressControlsVisible(bool visible) const = 0;
  // The window's QVBackgroundTaskMgr.
  virtual QVBackgroundTaskMgr* taskMgr() const = 0;
  // MControlPanes (right panel panes).
  virtual ZarvoPanes* controlPanes() = 0;
  // Registers the secondary window's visibility callback.
  virtual void setSecondaryWindowVisibilityChangedCB(std::function<void(bool)> callback) = 0;
  // Shows or hides the secondary display.
  virtual void setSecondaryDisplayVisible(bool visible) = 0;
  // Whether it is visible.
  virtual bool secondaryDisplayVisible() const = 0;
  // Secondary display full screen on or off.
  virtual void setSecondaryDisplayFullScreen(bool fullScreen) = 0;
  // Whether it is full screen.
  virtual bool secondaryDisplayFullScreen() const = 0;
  // Adds a pane to the right panel.
  virtual void addPanel(ZarvoPaneControlsWidget* panel, bool expanded, bool solo, bool visible) = 0;
  // Removes it.
  virtual void removePanel(ZarvoPaneControlsWidget* panel) = 0;
  // Shows or hides it.
  virtual void setPanelVisible(ZarvoPaneControlsWidget* panel, bool visible) = 0;
  // Adds a pane object.
  virtual void addPane(ZarvoPaneBase* pane) = 0;
  // Removes it.
  virtual void removePane(ZarvoPaneBase* pane) = 0;
  // Shows or hides it and relays out the panes.
  virtual void setPaneVisible(ZarvoPaneBase* pane, bool visible) = 0;
  // Solo mode of the right panes.
  virtual void setPanesSoloEnabled(bool enabled) = 0;
  // Stores the horizontal splitter sizes.
  virtual void saveSplitterSizes() = 0;
  // Restores them.
  virtual void restoreSplitterSizes() = 0;
  // Expands or collapses both side panels.
  virtual void setLeftAndRightPanelExpanded(bool expanded) = 0;
  // Stored expansion of the left panel.
  virtual bool isLeftSidePanelExpanded() const = 0;
  // Expands or collapses the left panel.
  virtual void setLeftSidePanelExpanded(bool expanded) = 0;
  // Stored expansion of the right panel.
  virtual bool isRightSidePanelExpanded() const = 0;
  // Expands or collapses the right panel.
  virtual void setRightSidePanelExpanded(bool expanded) = 0;
  // Minimises the window.
  virtual void toggleMinimizeScreen() = 0;
  // Maximises the window.
  virtual void toggleZoomScreen() = 0;
  // Leaves full-screen preview, or toggles full screen.
  virtual void toggleFullScreen() = 0;
  // Whether the window is full screen.
  virtual bool isFullScreen() = 0;
  // Toggles the show-mask state.
  virtual void toggleMaskMode() = 0;
  // Number of open documents (HMDocMgr).
  virtual int docCount() = 0;
  // The open document at an index, as KTZDoc; none when there is none.
  virtual KTZDoc* docAtIndex(int index) = 0;
  // The current document as KTZDoc; none without one.
  virtual KTZDoc* targetDoc() = 0;
  // Adds tools to the active module's tool well.
  virtual void addTools(KTZToolList* tools, const QString& group) = 0;
  // Removes them.
  virtual void removeTools(KTZToolList* tools) = 0;
  // Adds a nested tool group.
  virtual void addNestedTools(KTZToolList* tools, const QString& group) = 0;
  // Removes it.
  virtual void removeNestedTools(KTZToolList* tools) = 0;
  // Shows a tool options bar.
  virtual void setToolOptionsBar(ZarvoToolOptionsBar* bar) = 0;
  // Keeps the tool well shown.
  virtual void setToolWellAlwaysOn(bool on) = 0;
  // Appends a button to a utility well.
  virtual void addUtilityTool(ZarvoToolButton* button, KTZUtilityToolWell well) = 0;
  // Inserts it at a position.
  virtual void addUtilityToolAt(ZarvoToolButton* button, KTZUtilityToolWell well, int position) = 0;
  // Removes it.
  virtual void removeUtilityTool(ZarvoToolButton* button, KTZUtilityToolWell well) = 0;
  // Stored choice of labels under tool buttons.
  virtual bool toolWellButtonLabelsVisible() const = 0;
  // Applies and stores it.
  virtual void setToolWellButtonLabelsVisible(bool visible) = 0;
  // Wires the display-mode button.
  virtual void addDisplayModeButton(ZarvoToolButton* button) = 0;
  // Unwires it, back to the single display.
  virtual void removeDisplayModeButton(ZarvoToolButton* button) = 0;
  // Wires the mask-mode button.
  virtual void addMaskModeButton() = 0;
  // Unwires it.
  virtual void removeMaskModeButton() = 0;
  // Does nothing.
  virtual void setMaskModeButtonState(bool checked, bool enabled) = 0;
  // Checks or unchecks it.
  virtual void setMaskModeButtonChecked(bool checked) = 0;
  // Enables or disables it.
  virtual void setMaskModeButtonEnabled(bool enabled) = 0;
  // Show-mask state.
  virtual void setShowMaskEnabled(bool enabled) = 0;
  // Its value.
  virtual bool isShowMaskEnabled() = 0;
  // Wires the soft-proof button.
  virtual void addSoftProofButton() = 0;
  // Unwires it.
  virtual void removeSoftProofButton() = 0;
  // Enables or disables it.
  virtual void setSoftProofButtonEnabled(bool enabled) = 0;
  // Soft proofing on or off.
  virtual void setSoftProofEnabled(bool enabled) = 0;
  // Toggles it.
  virtual void toggleSoftProof() = 0;
  // Its value.
  virtual bool isSoftProofEnabled() = 0;
  // Proof profile.
  virtual void setSoftProofProfileName(const QString& name) = 0;
  // Its name.
  virtual QString softProofProfileName() = 0;
  // Rendering intent.
  virtual void setSoftProofIntent(QVColorProfileRenderIntent intent) = 0;
  // Its value.
  virtual QVColorProfileRenderIntent softProofIntent() = 0;
  // Paper-and-ink simulation.
  virtual void setSoftProofSimulatePaperAndInk(bool simulate) = 0;
  // Its value.
  virtual bool softProofSimulatePaperAndInk() = 0;
  // Gamut warning.
  virtual void setSoftProofGamutCheck(bool check) = 0;
  // Its value.
  virtual bool softProofGamutCheck() = 0;
  // Show-clipping state.
  virtual void setShowClippingEnabled(bool enabled) = 0;
  // Its value.
  virtual bool isShowClippingEnabled() = 0;
  // Show-focus-peaking state.
  virtual void setShowFocusPeakingEnabled(bool enabled) = 0;
  // Its value.
  virtual bool isShowFocusPeakingEnabled() = 0;
  // Wires the preview (before/after) button and creates the "Preview Off" overlay.
  virtual void addPreviewButton(const QObject* receiver, const char* slot) = 0;
  // Unwires it and deletes the overlay.
  virtual void removePreviewButton() = 0;
  // Button check state and text, optionally the overlay.
  virtual void setPreviewButtonState(bool checked, bool showOverlay) = 0;
  // Enables or disables it.
  virtual void setPreviewButtonEnabled(bool enabled) = 0;
  // Show-preview state.
  virtual void setShowPreviewEnabled(bool enabled) = 0;
  // Its value.
  virtual bool isShowPreviewEnabled() = 0;
  // Enables or disables the display-mode button.
  virtual void setDisplayModeButtonEnabled(bool enabled) = 0;
  // Current display mode.
  virtual QVPreviewDisplayMode displayMode() = 0;
  // Changes it.
  virtual void setDisplayMode(QVPreviewDisplayMode mode, bool notify) = 0;
  // Preview background colour.
  virtual void setPreviewBackgroundColor(QColor color) = 0;
  // The stored colour.
  virtual QColor previewBackgroundColor() = 0;
  // Black.
  virtual void previewBackgroundColorBlack() = 0;
  // White.
  virtual void previewBackgroundColorWhite() = 0;
  // Light grey.
  virtual void previewBackgroundColorLightGray() = 0;
  // Dark grey.
  virtual void previewBackgroundColorDarkGray() = 0;
  // The stored choice to apply lens correction to raw photos by default.
  virtual bool applyLensCorrectionByDefault() = 0;
  // Whether the document shows the clipping mask.
  virtual bool clippingEnabled() = 0;
  // Clipping mask on or off for a document in the preview.
  virtual void enableClippingMask(bool enabled) = 0;
  // Whether the document shows focus peaking.
  virtual bool focusPeakingEnabled() = 0;
  // Focus peaking on or off, likewise.
  virtual void enableFocusPeakingMask(bool enabled) = 0;
  // The current document's cursor changer.
  virtual KTZCursorChanger* cursorChanger() = 0;
  // Leaves the active module.
  virtual void exitPlugin(KTZExitMode mode) = 0;
  // Enables the exit buttons.
  virtual void canExitPlugin(bool enabled) = 0;
  // Checks a tool button.
  virtual void setCurrentToolButton(ZarvoToolButton* button, bool checked) = 0;
  // The browse services.
  virtual KTZBrowseServices* getBrowseServices() = 0;
  // Replaces them.
  virtual void setBrowseServices(KTZBrowseServices* services) = 0;
  // About box.
  virtual void doAbout() = 0;
  // Update check.
  virtual void doCheckUpdate(bool quiet) = 0;
  // Preferences dialog on a tab.
  virtual void doPreferences(KTZPrefsTab tab) = 0;
  // Online help.
  virtual void doHelp() = 0;
  // Learning page.
  virtual void doLearningHub() = 0;
  // Video tutorials.
  virtual void doVideoTutorials() = 0;
  // Feedback.
  virtual void doProvideFeedback() = 0;
  // Whether the page behind a Help entry has an address to show (a KTZHelpPage): the entries of
  // pages without one are disabled.
  virtual bool hasHelpPage(int page) const {
    (void)page;
    return false;
  }
  // Shows the application log.
  virtual void doShowLog() = 0;
  // Start-up greeting pages.
  virtual void doShowStartupGreeting(EKTZStartupGreeting greeting, KTZStartupGreetingContext context, bool force) = 0;
  // Shortcut editor.
  virtual void doEditShortcuts() = 0;
  // Whether usage analytics are on.
  virtual bool analyticsEnabled() const = 0;
  // Analytics opt-in.
  virtual void doHelpImproveZarvoProducts() = 0;
  // The shared asset manager.
  virtual KTZAssetMgr* sharedAssetMgr() = 0;
  // The current document's tool manager.
  virtual KTZToolManager* toolManager() = 0;
  // Registers a module environment widget.
  virtual int registerEnvironment(const QString& name, QWidget* widget) = 0;
  // Creates a new document.
  virtual int makeDoc(_QVRect bounds, QVColorSpaceType space, __QVColorProfile* profile, int depth, int channels,
                      QVDensityUnits units, double horizontalDensity, double verticalDensity, KTZDoc*& outDoc) = 0;
  // Closes a document.
  virtual int closeDoc(KTZDoc* doc) = 0;
  // Quick export.
  virtual int quickExportActiveContent(const __CFData* preset) = 0;
  // Exports documents through the export dialog: copies of their edit stacks (copied with
  // copyStack), in the background when allowed.
  virtual int exportDocs(const std::vector<KTZHost::ExportEntry>& entries, bool copyStack, bool background) = 0;
  // Prints.
  virtual void printActiveContent() = 0;
  // Feature use.
  virtual void trackFeature(const __CFString* feature) = 0;
  // Once per run.
  virtual void trackFeatureOncePerRun(const __CFString* feature) = 0;
  // Start of a timed use.
  virtual void trackFeatureStart(const __CFString* feature) = 0;
  // Its end.
  virtual void trackFeatureStop(const __CFString* feature) = 0;
  // A value.
  virtual void trackFeatureValue(const __CFString* feature, long value) = 0;
  // Restore from a backup.
  virtual void restoreData() = 0;
  // Make a backup.
  virtual void backupData() = 0;
  // Brush example dialog.
  virtual void showDovraBrushExampleDialogIfAllowed() = 0;
  // Developer crash test.
  virtual void testCrashReport() = 0;
  // Preset import.
  virtual void importPresets() = 0;
  // Preset category export.
  virtual int exportPresetCategory(const std::string& category, const QVQtPath& destination) = 0;
  // The edit options' save path as a new string, or none.
  virtual const __CFString* imageSavePathCopy() = 0;
  // Whether a folder can be written.
  virtual bool isPathWriteable(const QString& folder) = 0;
  // Puts a browser into the left group stack.
  virtual void addBrowserToLeftGroupStack(QWidget* browser) = 0;
  // Takes it out and hides it.
  virtual void removeBrowserFromLeftGroupStack(QWidget* browser) = 0;
  // The shared preferences.
  virtual IQVPreferences* getSharedPreferences() = 0;
  // Exports an image document.
  virtual int exportNativeDoc(__QVDoc* doc, bool askForFolder) = 0;
  // Enables the save and close buttons.
  virtual void setSaveAndCloseButtonsEnable(bool enabled) = 0;
  // Whether a widget lies in the top area.
  virtual bool isInTopWidget(QWidget* widget) = 0;
  // Refreshes the sync button.
  virtual void updateSyncButtonStatus() = 0;
  // The edit module's tool well (mToolWellNDE).
  virtual ZarvoVToolbar* toolwellWidgetNDE() = 0;
  // The browse filter holder (browseFilter).
  virtual QWidget* filterWidget() = 0;
  // "Reset All" or "Reset Layer" wording.
  virtual void updateResetAllText(bool layer) = 0;
  // Enables save, close and reset-all.
  virtual void setApplyButtonsEnabled(bool enabled) = 0;
  // Enables reset-all.
  virtual void setResetAllButtonEnabled(bool enabled) = 0;
  // Enables and disables areas for a modal edit state.
  virtual void setNDEModal(KTZModalState state) = 0;
  // The navigator controller.
  virtual KTZNavigatorCtrlr* navigatorCtrlr() = 0;
  // MSmoothZoomSlider.
  virtual ZarvoSmallBigSliderWidget* smoothZoomSliderWidget() const = 0;
  // The fit and 100 % buttons beside it (hidden until a view that zooms shows them; null: none).
  virtual QAbstractButton* zoomFitButton() const { return nullptr; }
  virtual QAbstractButton* zoomActualPixelsButton() const { return nullptr; }
  // Which left group buttons show.
  virtual void setLeftGroupButtons(QFlags<ZarvoGroupButtonsWidget::GroupButton> buttons) = 0;
  // One of them.
  virtual QAbstractButton* leftGroupButton(ZarvoGroupButtonsWidget::GroupButton which) = 0;
  // Clicks it.
  virtual void selectLeftGroupButton(ZarvoGroupButtonsWidget::GroupButton which) = 0;
  // Shows the browser page of the left group stack.
  virtual void selectLeftGroupStack(ZarvoGroupButtonsWidget::GroupButton which) = 0;
};
