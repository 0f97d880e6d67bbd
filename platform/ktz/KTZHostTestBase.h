// A host for tests of modules and of the module manager: every operation answers absent (null,
// false, 0, empty; 1025 for operations that answer a code). A test's host overrides only what it checks.
#pragma once

#include "KTZHost.h"

// Gives each host operation a fixed outcome that depends neither on its arguments nor on earlier
// calls. The class has no fields: setters, add and remove calls and toggles drop what they
// receive, and getters return constants, so a set followed by the matching get doesn't show the
// new value. No call here leads to another, which means no order of calls is needed and no
// callback or signal results. A test that needs a round trip has to override both halves of a pair
// and hold the state in its own subclass. Since each method is marked override, a changed
// signature in KTZHost stops this header compiling instead of silently leaving a stray overload.
class KTZHostTestBase : public KTZHost {
 public:
  // With a null window, a widget or dialog created with this as its parent becomes a top-level Qt
  // object without an owner, so the code that created it must delete it.
  QWidget* hostWindow() override { return nullptr; }
  // A default QString is both null and empty, so isNull() and isEmpty() both hold; text built from
  // it simply lacks the name.
  QString productName() const override { return QString(); }
  void updateWindowTitle() override {}
  // The menu pointer isn't kept and ownership isn't taken, so the menu's lifetime stays with the
  // caller, and removeMenu is harmless for a menu that wasn't added.
  void addMenu(QMenu*) override {}
  void removeMenu(QMenu*) override {}
  void setViewByIndex(KTZViewIndex, bool) override {}
  // Stays null for an index just passed to setViewByIndex, so callers need a null check before
  // using the view.
  QWidget* getViewByIndex(KTZViewIndex) override { return nullptr; }
  QVCoreViewController* coreViewController() override { return nullptr; }
  QVCoreViewControllerNav* coreViewControllerNav() override { return nullptr; }
  QVCoreView* compareCoreView() override { return nullptr; }
  ZarvoPanes* browsePanes() override { return nullptr; }
  KTZPresetBrowser* presetBrowser() override { return nullptr; }
  KTZPresetBrowser* filterBrowser() override { return nullptr; }
  KTZFilmstrip* filmstrip() override { return nullptr; }
  void setLeftPanelVisible(bool) override {}
  void addLeftTabWidget(const QString&, const QString&, QWidget*, bool) override {}
  void removeLeftTabWidget(const QString&) override {}
  void setLeftTabWidgetVisible(const QString&, bool) override {}
  // Selection isn't remembered: after selectLeftTabWidget("a"), this still answers false for "a"
  // and getLeftTabSelection() still gives a null string. Override the three together to keep them
  // consistent.
  bool isLeftTabWidgetSelected(const QString&) const override { return false; }
  void selectLeftTabWidget(const QString&) override {}
  void selectLeftTabWidgetUsingPolicy(const QString&) override {}
  QString getLeftTabSelection() const override { return QString(); }
  // No connection is made, and false tells the caller so; the receiver's slot won't run through
  // this host. The disconnect call likewise reports that nothing was undone.
  bool connectToLeftTabSelectedSignal(QObject*, const char*) override { return false; }
  bool disconnectFromLeftTabSelectedSignal(QObject*, const char*) override { return false; }
  ZarvoStackedWidget* rightPanelStackedWidget() override { return nullptr; }
  QWidget* rightWidgetBrowse() override { return nullptr; }
  QWidget* rightWidgetNDE() override { return nullptr; }
  QWidget* rightWidgetResize() override { return nullptr; }
  void setGridViewControlsVisible(bool) override {}
  void setDetailViewControlsVisible(bool) override {}
  ZarvoViewModeWidget* viewModeWidget() const override { return nullptr; }
  ZarvoSmallBigSliderWidget* smallBigSliderWidget() const override { return nullptr; }
  ZarvoSortComboBox* sortComboBox() const override { return nullptr; }
  QWidget* ratingWidget() const override { return nullptr; }
  QWidget* likeDislikeWidget() const override { return nullptr; }
  QWidget* colorButton() const override { return nullptr; }
  ZarvoCheckBox* compareViewLockPanZoomCheckBox() const override { return nullptr; }
  ZarvoButton* compareViewSyncButton() const override { return nullptr; }
  ZarvoBackgroundProgressWidget* backgroundProgressWidget() const override { return nullptr; }
  void setBackgroundProgressControlsVisible(bool) const override {}
  QVBackgroundTaskMgr* taskMgr() const override { return nullptr; }
  ZarvoPanes* controlPanes() override { return nullptr; }
  // The callback is taken by value and dropped with the parameter, along with anything it
  // captured. A later setSecondaryDisplayVisible(true) therefore doesn't invoke it; a test of that
  // notification must store the function and call it itself.
  void setSecondaryWindowVisibilityChangedCB(std::function<void(bool)>) override {}
  void setSecondaryDisplayVisible(bool) override {}
  bool secondaryDisplayVisible() const override { return false; }
  void setSecondaryDisplayFullScreen(bool) override {}
  bool secondaryDisplayFullScreen() const override { return false; }
  void addPanel(ZarvoPaneControlsWidget*, bool, bool, bool) override {}
  void removePanel(ZarvoPaneControlsWidget*) override {}
  void setPanelVisible(ZarvoPaneControlsWidget*, bool) override {}
  void addPane(ZarvoPaneBase*) override {}
  void removePane(ZarvoPaneBase*) override {}
  void setPaneVisible(ZarvoPaneBase*, bool) override {}
  void setPanesSoloEnabled(bool) override {}
  void saveSplitterSizes() override {}
  void restoreSplitterSizes() override {}
  void setLeftAndRightPanelExpanded(bool) override {}
  // Both side panels read as collapsed, even straight after setLeftAndRightPanelExpanded(true).
  bool isLeftSidePanelExpanded() const override { return false; }
  void setLeftSidePanelExpanded(bool) override {}
  bool isRightSidePanelExpanded() const override { return false; }
  void setRightSidePanelExpanded(bool) override {}
  void toggleMinimizeScreen() override {}
  void toggleZoomScreen() override {}
  void toggleFullScreen() override {}
  // The toggle has no effect on this answer: it is false before toggleFullScreen() and false after
  // it, so code must not wait for it to change.
  bool isFullScreen() override { return false; }
  void toggleMaskMode() override {}
  // Agrees with docAtIndex: a loop from 0 up to this count runs zero times and asks for no
  // document. Override both together; a count of 2 with the inherited docAtIndex would hand the
  // loop two null pointers.
  int docCount() override { return 0; }
  KTZDoc* docAtIndex(int) override { return nullptr; }
  KTZDoc* targetDoc() override { return nullptr; }
  void addTools(KTZToolList*, const QString&) override {}
  void removeTools(KTZToolList*) override {}
  void addNestedTools(KTZToolList*, const QString&) override {}
  void removeNestedTools(KTZToolList*) override {}
  void setToolOptionsBar(ZarvoToolOptionsBar*) override {}
  void setToolWellAlwaysOn(bool) override {}
  void addUtilityTool(ZarvoToolButton*, KTZUtilityToolWell) override {}
  // The position is ignored along with the button, so any index is accepted, including a negative
  // one.
  void addUtilityToolAt(ZarvoToolButton*, KTZUtilityToolWell, int) override {}
  void removeUtilityTool(ZarvoToolButton*, KTZUtilityToolWell) override {}
  bool toolWellButtonLabelsVisible() const override { return false; }
  void setToolWellButtonLabelsVisible(bool) override {}
  void addDisplayModeButton(ZarvoToolButton*) override {}
  void removeDisplayModeButton(ZarvoToolButton*) override {}
  void addMaskModeButton() override {}
  void removeMaskModeButton() override {}
  void setMaskModeButtonState(bool, bool) override {}
  void setMaskModeButtonChecked(bool) override {}
  void setMaskModeButtonEnabled(bool) override {}
  void setShowMaskEnabled(bool) override {}
  bool isShowMaskEnabled() override { return false; }
  void addSoftProofButton() override {}
  void removeSoftProofButton() override {}
  void setSoftProofButtonEnabled(bool) override {}
  void setSoftProofEnabled(bool) override {}
  void toggleSoftProof() override {}
  bool isSoftProofEnabled() override { return false; }
  void setSoftProofProfileName(const QString&) override {}
  QString softProofProfileName() override { return QString(); }
  void setSoftProofIntent(QVColorProfileRenderIntent) override {}
  // The plain 0 compiles because this type accepts an integer without a cast, unlike displayMode()
  // below. Zero is an ordinary value of the type, so a caller can't tell it from a chosen intent.
  QVColorProfileRenderIntent softProofIntent() override { return 0; }
  void setSoftProofSimulatePaperAndInk(bool) override {}
  bool softProofSimulatePaperAndInk() override { return false; }
  void setSoftProofGamutCheck(bool) override {}
  bool softProofGamutCheck() override { return false; }
  void setShowClippingEnabled(bool) override {}
  bool isShowClippingEnabled() override { return false; }
  void setShowFocusPeakingEnabled(bool) override {}
  bool isShowFocusPeakingEnabled() override { return false; }
  void addPreviewButton(const QObject*, const char*) override {}
  void removePreviewButton() override {}
  void setPreviewButtonState(bool, bool) override {}
  void setPreviewButtonEnabled(bool) override {}
  void setShowPreviewEnabled(bool) override {}
  bool isShowPreviewEnabled() override { return false; }
  void setDisplayModeButtonEnabled(bool) override {}
  // The explicit cast is needed because an int doesn't convert implicitly to a C++ enumeration.
  // The result is the value 0 whatever setDisplayMode received.
  QVPreviewDisplayMode displayMode() override { return QVPreviewDisplayMode(0); }
  void setDisplayMode(QVPreviewDisplayMode, bool) override {}
  void setPreviewBackgroundColor(QColor) override {}
  // A default QColor is invalid, so isValid() is false although its RGB components read 0, 0, 0.
  // Check validity rather than comparing components, or this looks like black;
  // previewBackgroundColorWhite() doesn't alter it.
  QColor previewBackgroundColor() override { return QColor(); }
  void previewBackgroundColorBlack() override {}
  void previewBackgroundColorWhite() override {}
  void previewBackgroundColorLightGray() override {}
  void previewBackgroundColorDarkGray() override {}
  bool applyLensCorrectionByDefault() override { return false; }
  bool clippingEnabled() override { return false; }
  void enableClippingMask(bool) override {}
  bool focusPeakingEnabled() override { return false; }
  void enableFocusPeakingMask(bool) override {}
  KTZCursorChanger* cursorChanger() override { return nullptr; }
  // Returns normally, so statements after the call in the code under test still run and its
  // objects stay alive.
  void exitPlugin(KTZExitMode) override {}
  void canExitPlugin(bool) override {}
  void setCurrentToolButton(ZarvoToolButton*, bool) override {}
  // Stays null after setBrowseServices, which neither stores nor takes over the pointer it is
  // given.
  KTZBrowseServices* getBrowseServices() override { return nullptr; }
  void setBrowseServices(KTZBrowseServices*) override {}
  void doAbout() override {}
  void doCheckUpdate(bool) override {}
  void doPreferences(KTZPrefsTab) override {}
  void doHelp() override {}
  void doLearningHub() override {}
  void doVideoTutorials() override {}
  void doProvideFeedback() override {}
  void doShowLog() override {}
  void doShowStartupGreeting(EKTZStartupGreeting, KTZStartupGreetingContext, bool) override {}
  void doEditShortcuts() override {}
  // With false here and empty track calls further down, this class itself records no usage during
  // a test run.
  bool analyticsEnabled() const override { return false; }
  void doHelpImproveZarvoProducts() override {}
  KTZAssetMgr* sharedAssetMgr() override { return nullptr; }
  KTZToolManager* toolManager() override { return nullptr; }
  int registerEnvironment(const QString&, QWidget*) override { return 1025; }
  // The last parameter is a reference to the caller's pointer, and it isn't written. A pointer set
  // to nullptr before the call is still nullptr afterwards, while an uninitialised one stays
  // indeterminate, so callers must initialise it or test the returned code before using it.
  int makeDoc(_QVRect, QVColorSpaceType, __QVColorProfile*, int, int, QVDensityUnits, double, double,
              KTZDoc*&) override {
    return 1025;
  }
  // The document is neither closed nor deleted, so a test that created one still has to dispose of
  // it.
  int closeDoc(KTZDoc*) override { return 1025; }
  int quickExportActiveContent(const __CFData*) override { return 1025; }
  // The entries aren't read, so even an empty vector yields 1025 rather than counting as a trivial
  // success.
  int exportDocs(const std::vector<KTZHost::ExportEntry>&, bool, bool) override { return 1025; }
  void printActiveContent() override {}
  void trackFeature(const __CFString*) override {}
  void trackFeatureOncePerRun(const __CFString*) override {}
  void trackFeatureStart(const __CFString*) override {}
  // Start and stop aren't paired or checked: a stop without a start passes unnoticed unless a
  // subclass records the calls.
  void trackFeatureStop(const __CFString*) override {}
  void trackFeatureValue(const __CFString*, long) override {}
  void restoreData() override {}
  void backupData() override {}
  void showDovraBrushExampleDialogIfAllowed() override {}
  void testCrashReport() override {}
  void importPresets() override {}
  int exportPresetCategory(const std::string&, const QVQtPath&) override { return 1025; }
  // By Core Foundation's naming convention, a Copy result belongs to the caller, who releases it.
  // Null must be checked first, because CFRelease crashes on a null argument; an override that
  // returns a string should hand over a reference the caller may release.
  const __CFString* imageSavePathCopy() override { return nullptr; }
  // False for every path, including writable ones, so code that asks before writing takes its
  // refusal branch. Override this to reach the branch that writes.
  bool isPathWriteable(const QString&) override { return false; }
  void addBrowserToLeftGroupStack(QWidget*) override {}
  void removeBrowserFromLeftGroupStack(QWidget*) override {}
  IQVPreferences* getSharedPreferences() override { return nullptr; }
  int exportNativeDoc(__QVDoc*, bool) override { return 1025; }
  void setSaveAndCloseButtonsEnable(bool) override {}
  bool isInTopWidget(QWidget*) override { return false; }
  void updateSyncButtonStatus() override {}
  ZarvoVToolbar* toolwellWidgetNDE() override { return nullptr; }
  QWidget* filterWidget() override { return nullptr; }
  void updateResetAllText(bool) override {}
  void setApplyButtonsEnabled(bool) override {}
  void setResetAllButtonEnabled(bool) override {}
  void setNDEModal(KTZModalState) override {}
  KTZNavigatorCtrlr* navigatorCtrlr() override { return nullptr; }
  ZarvoSmallBigSliderWidget* smoothZoomSliderWidget() const override { return nullptr; }
  void setLeftGroupButtons(QFlags<ZarvoGroupButtonsWidget::GroupButton>) override {}
  // Null for each button, even one just enabled through setLeftGroupButtons. That call takes a set
  // of flags, whereas this one and the two select calls below take a single flag.
  QAbstractButton* leftGroupButton(ZarvoGroupButtonsWidget::GroupButton) override { return nullptr; }
  void selectLeftGroupButton(ZarvoGroupButtonsWidget::GroupButton) override {}
  void selectLeftGroupStack(ZarvoGroupButtonsWidget::GroupButton) override {}
};
