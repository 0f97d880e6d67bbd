// The main window as the modules' host: the operations in the host table's order. Those that
// hand out the form's widgets or the window's state answer here; an operation whose work is not
// built yet finds nothing to act on and answers none, false, 0 or, for a result code, 1025.
#include <QWidget>

#include "HMApplication.h"
#include "HMDocMgr.h"
#include "HMHostConfig.h"
#include "HMMainWindow.h"
#include "HMSettingsWrapper.h"
#include "QVCoreViewController.h"
#include "ZarvoFilmstrip.h"
#include "ui_HMMainWindow.h"

QWidget* HMMainWindow::hostWindow() { return this; }
QString HMMainWindow::productName() const { return HMHostConfig::sharedInstance()->productName(); }
void HMMainWindow::updateWindowTitle() {}
void HMMainWindow::addMenu(QMenu*) {}
void HMMainWindow::removeMenu(QMenu*) {}
void HMMainWindow::setViewByIndex(KTZViewIndex, bool) {}
QWidget* HMMainWindow::getViewByIndex(KTZViewIndex) { return nullptr; }
QVCoreViewController* HMMainWindow::coreViewController() { return mPreviewCtrlr; }
QVCoreViewControllerNav* HMMainWindow::coreViewControllerNav() { return mNavCtrlr; }
QVCoreView* HMMainWindow::compareCoreView() { return ui->mPreviewCompareView; }
ZarvoPanes* HMMainWindow::browsePanes() { return mBrowsePanes; }
KTZPresetBrowser* HMMainWindow::presetBrowser() { return nullptr; }
KTZPresetBrowser* HMMainWindow::filterBrowser() { return nullptr; }
KTZFilmstrip* HMMainWindow::filmstrip() { return nullptr; }
void HMMainWindow::setLeftPanelVisible(bool) {}
void HMMainWindow::addLeftTabWidget(const QString&, const QString&, QWidget*, bool) {}
void HMMainWindow::removeLeftTabWidget(const QString&) {}
void HMMainWindow::setLeftTabWidgetVisible(const QString&, bool) {}
bool HMMainWindow::isLeftTabWidgetSelected(const QString&) const { return false; }
void HMMainWindow::selectLeftTabWidget(const QString&) {}
void HMMainWindow::selectLeftTabWidgetUsingPolicy(const QString&) {}
QString HMMainWindow::getLeftTabSelection() const { return QString(); }
bool HMMainWindow::connectToLeftTabSelectedSignal(QObject*, const char*) { return false; }
bool HMMainWindow::disconnectFromLeftTabSelectedSignal(QObject*, const char*) { return false; }
ZarvoStackedWidget* HMMainWindow::rightPanelStackedWidget() { return ui->mRightPanelStackedWidget; }
QWidget* HMMainWindow::rightWidgetBrowse() { return ui->mRightWidgetBrowse; }
QWidget* HMMainWindow::rightWidgetNDE() { return ui->mRightWidgetNDE; }
QWidget* HMMainWindow::rightWidgetResize() { return ui->mRightWidgetResize; }
void HMMainWindow::setGridViewControlsVisible(bool) {}
void HMMainWindow::setDetailViewControlsVisible(bool) {}
ZarvoViewModeWidget* HMMainWindow::viewModeWidget() const { return ui->mViewModeWidget; }
ZarvoSmallBigSliderWidget* HMMainWindow::smallBigSliderWidget() const { return ui->mSmallBigSliderBrowseAndNDE; }
ZarvoSortComboBox* HMMainWindow::sortComboBox() const { return ui->mSortComboBox; }
QWidget* HMMainWindow::ratingWidget() const { return nullptr; }
QWidget* HMMainWindow::likeDislikeWidget() const { return nullptr; }
QWidget* HMMainWindow::colorButton() const { return nullptr; }
ZarvoCheckBox* HMMainWindow::compareViewLockPanZoomCheckBox() const { return ui->mCompareViewLockPanZoomCheckbox; }
ZarvoButton* HMMainWindow::compareViewSyncButton() const { return ui->mCompareViewSyncButton; }
ZarvoBackgroundProgressWidget* HMMainWindow::backgroundProgressWidget() const {
  return ui->mBackgroundProgressControls;
}
void HMMainWindow::setBackgroundProgressControlsVisible(bool visible) const {
  ui->mBackgroundProgressControls->setVisible(visible);
}
QVBackgroundTaskMgr* HMMainWindow::taskMgr() const { return mTaskMgr; }
ZarvoPanes* HMMainWindow::controlPanes() { return ui->mControlPanes; }
void HMMainWindow::setSecondaryWindowVisibilityChangedCB(std::function<void(bool)>) {}
void HMMainWindow::setSecondaryDisplayVisible(bool) {}
bool HMMainWindow::secondaryDisplayVisible() const { return false; }
void HMMainWindow::setSecondaryDisplayFullScreen(bool) {}
bool HMMainWindow::secondaryDisplayFullScreen() const { return false; }
void HMMainWindow::addPanel(ZarvoPaneControlsWidget*, bool, bool, bool) {}
void HMMainWindow::removePanel(ZarvoPaneControlsWidget*) {}
void HMMainWindow::setPanelVisible(ZarvoPaneControlsWidget*, bool) {}
void HMMainWindow::addPane(ZarvoPaneBase*) {}
void HMMainWindow::removePane(ZarvoPaneBase*) {}
void HMMainWindow::setPaneVisible(ZarvoPaneBase*, bool) {}
void HMMainWindow::setPanesSoloEnabled(bool) {}
void HMMainWindow::saveSplitterSizes() {}
void HMMainWindow::restoreSplitterSizes() {}
void HMMainWindow::setLeftAndRightPanelExpanded(bool) {}
bool HMMainWindow::isLeftSidePanelExpanded() const { return false; }
void HMMainWindow::setLeftSidePanelExpanded(bool) {}
bool HMMainWindow::isRightSidePanelExpanded() const { return false; }
void HMMainWindow::setRightSidePanelExpanded(bool) {}
void HMMainWindow::toggleMinimizeScreen() {}
void HMMainWindow::toggleZoomScreen() {}
void HMMainWindow::toggleFullScreen() {}
bool HMMainWindow::isFullScreen() { return QWidget::isFullScreen(); }
void HMMainWindow::toggleMaskMode() {}
int HMMainWindow::docCount() { return HMDocMgr::sharedInstance()->count(); }
KTZDoc* HMMainWindow::docAtIndex(int) { return nullptr; }
KTZDoc* HMMainWindow::targetDoc() { return nullptr; }
void HMMainWindow::addTools(KTZToolList*, const QString&) {}
void HMMainWindow::removeTools(KTZToolList*) {}
void HMMainWindow::addNestedTools(KTZToolList*, const QString&) {}
void HMMainWindow::removeNestedTools(KTZToolList*) {}
void HMMainWindow::setToolOptionsBar(ZarvoToolOptionsBar*) {}
void HMMainWindow::setToolWellAlwaysOn(bool) {}
void HMMainWindow::addUtilityTool(ZarvoToolButton*, KTZUtilityToolWell) {}
void HMMainWindow::addUtilityToolAt(ZarvoToolButton*, KTZUtilityToolWell, int) {}
void HMMainWindow::removeUtilityTool(ZarvoToolButton*, KTZUtilityToolWell) {}
bool HMMainWindow::toolWellButtonLabelsVisible() const { return false; }
void HMMainWindow::setToolWellButtonLabelsVisible(bool) {}
void HMMainWindow::addDisplayModeButton(ZarvoToolButton*) {}
void HMMainWindow::removeDisplayModeButton(ZarvoToolButton*) {}
void HMMainWindow::addMaskModeButton() {}
void HMMainWindow::removeMaskModeButton() {}
void HMMainWindow::setMaskModeButtonState(bool, bool) {}
void HMMainWindow::setMaskModeButtonChecked(bool) {}
void HMMainWindow::setMaskModeButtonEnabled(bool) {}
void HMMainWindow::setShowMaskEnabled(bool) {}
bool HMMainWindow::isShowMaskEnabled() { return mShowMask; }
void HMMainWindow::addSoftProofButton() {}
void HMMainWindow::removeSoftProofButton() {}
void HMMainWindow::setSoftProofButtonEnabled(bool) {}
void HMMainWindow::setSoftProofEnabled(bool) {}
void HMMainWindow::toggleSoftProof() {}
bool HMMainWindow::isSoftProofEnabled() { return false; }
void HMMainWindow::setSoftProofProfileName(const QString&) {}
QString HMMainWindow::softProofProfileName() { return QString(); }
void HMMainWindow::setSoftProofIntent(QVColorProfileRenderIntent) {}
QVColorProfileRenderIntent HMMainWindow::softProofIntent() { return 0; }
void HMMainWindow::setSoftProofSimulatePaperAndInk(bool) {}
bool HMMainWindow::softProofSimulatePaperAndInk() { return false; }
void HMMainWindow::setSoftProofGamutCheck(bool) {}
bool HMMainWindow::softProofGamutCheck() { return false; }
void HMMainWindow::setShowClippingEnabled(bool) {}
bool HMMainWindow::isShowClippingEnabled() { return mShowClipping; }
void HMMainWindow::setShowFocusPeakingEnabled(bool) {}
bool HMMainWindow::isShowFocusPeakingEnabled() { return mShowFocusPeaking; }
void HMMainWindow::addPreviewButton(const QObject*, const char*) {}
void HMMainWindow::removePreviewButton() {}
void HMMainWindow::setPreviewButtonState(bool, bool) {}
void HMMainWindow::setPreviewButtonEnabled(bool) {}
void HMMainWindow::setShowPreviewEnabled(bool) {}
bool HMMainWindow::isShowPreviewEnabled() { return mShowPreview; }
void HMMainWindow::setDisplayModeButtonEnabled(bool) {}
QVPreviewDisplayMode HMMainWindow::displayMode() { return QVPreviewDisplayMode(mDisplayMode); }
void HMMainWindow::setDisplayMode(QVPreviewDisplayMode, bool) {}
void HMMainWindow::setPreviewBackgroundColor(QColor) {}
QColor HMMainWindow::previewBackgroundColor() { return QColor(); }
void HMMainWindow::previewBackgroundColorBlack() {}
void HMMainWindow::previewBackgroundColorWhite() {}
void HMMainWindow::previewBackgroundColorLightGray() {}
void HMMainWindow::previewBackgroundColorDarkGray() {}
bool HMMainWindow::applyLensCorrectionByDefault() { return false; }
bool HMMainWindow::clippingEnabled() { return false; }
void HMMainWindow::enableClippingMask(bool) {}
bool HMMainWindow::focusPeakingEnabled() { return false; }
void HMMainWindow::enableFocusPeakingMask(bool) {}
KTZCursorChanger* HMMainWindow::cursorChanger() { return nullptr; }
void HMMainWindow::exitPlugin(KTZExitMode) {}
void HMMainWindow::canExitPlugin(bool) {}
void HMMainWindow::setCurrentToolButton(ZarvoToolButton*, bool) {}
KTZBrowseServices* HMMainWindow::getBrowseServices() { return nullptr; }
void HMMainWindow::setBrowseServices(KTZBrowseServices*) {}
void HMMainWindow::doAbout() {}
void HMMainWindow::doCheckUpdate(bool) {}
void HMMainWindow::doPreferences(KTZPrefsTab) {}
void HMMainWindow::doHelp() {}
void HMMainWindow::doLearningHub() {}
void HMMainWindow::doVideoTutorials() {}
void HMMainWindow::doProvideFeedback() {}
void HMMainWindow::doShowLog() {}
void HMMainWindow::doShowStartupGreeting(EKTZStartupGreeting, KTZStartupGreetingContext, bool) {}
void HMMainWindow::doEditShortcuts() {}
bool HMMainWindow::analyticsEnabled() const { return false; }
void HMMainWindow::doHelpImproveZarvoProducts() {}
KTZAssetMgr* HMMainWindow::sharedAssetMgr() { return nullptr; }
KTZToolManager* HMMainWindow::toolManager() { return nullptr; }
int HMMainWindow::makeDoc(_QVRect, QVColorSpaceType, __QVColorProfile*, int, int, QVDensityUnits, double, double,
                          KTZDoc*&) {
  return 1025;
}
int HMMainWindow::closeDoc(KTZDoc*) { return 1025; }
int HMMainWindow::quickExportActiveContent(const __CFData*) { return 1025; }
int HMMainWindow::exportDocs(const std::vector<KTZHost::ExportEntry>&, bool, bool) { return 1025; }
void HMMainWindow::printActiveContent() {}
void HMMainWindow::trackFeature(const __CFString*) {}
void HMMainWindow::trackFeatureOncePerRun(const __CFString*) {}
void HMMainWindow::trackFeatureStart(const __CFString*) {}
void HMMainWindow::trackFeatureStop(const __CFString*) {}
void HMMainWindow::trackFeatureValue(const __CFString*, long) {}
void HMMainWindow::restoreData() {}
void HMMainWindow::backupData() {}
void HMMainWindow::showDovraBrushExampleDialogIfAllowed() {}
void HMMainWindow::testCrashReport() {}
void HMMainWindow::importPresets() {}
int HMMainWindow::exportPresetCategory(const std::string&, const QVQtPath&) { return 1025; }
const __CFString* HMMainWindow::imageSavePathCopy() { return nullptr; }
bool HMMainWindow::isPathWriteable(const QString&) { return false; }
void HMMainWindow::addBrowserToLeftGroupStack(QWidget*) {}
void HMMainWindow::removeBrowserFromLeftGroupStack(QWidget*) {}
IQVPreferences* HMMainWindow::getSharedPreferences() { return mSharedPreferences; }
int HMMainWindow::exportNativeDoc(__QVDoc*, bool) { return 1025; }
void HMMainWindow::setSaveAndCloseButtonsEnable(bool) {}
bool HMMainWindow::isInTopWidget(QWidget*) { return false; }
void HMMainWindow::updateSyncButtonStatus() {}
ZarvoVToolbar* HMMainWindow::toolwellWidgetNDE() { return ui->mToolWellNDE; }
QWidget* HMMainWindow::filterWidget() { return ui->browseFilter; }
void HMMainWindow::updateResetAllText(bool) {}
void HMMainWindow::setApplyButtonsEnabled(bool) {}
void HMMainWindow::setResetAllButtonEnabled(bool) {}
void HMMainWindow::setNDEModal(KTZModalState) {}
KTZNavigatorCtrlr* HMMainWindow::navigatorCtrlr() { return nullptr; }
ZarvoSmallBigSliderWidget* HMMainWindow::smoothZoomSliderWidget() const { return ui->mSmoothZoomSlider; }
void HMMainWindow::setLeftGroupButtons(QFlags<ZarvoGroupButtonsWidget::GroupButton>) {}
QAbstractButton* HMMainWindow::leftGroupButton(ZarvoGroupButtonsWidget::GroupButton) { return nullptr; }
void HMMainWindow::selectLeftGroupButton(ZarvoGroupButtonsWidget::GroupButton) {}
void HMMainWindow::selectLeftGroupStack(ZarvoGroupButtonsWidget::GroupButton) {}

bool HMMainWindow::isFilmstripExpanded() const { return mFilmstrip && mFilmstrip->isExpanded(); }
void HMMainWindow::setFilmstripExpanded(bool expanded) {
  if (mFilmstrip) mFilmstrip->setExpanded(expanded);
}
void HMMainWindow::onUpdateRightBottomUtilityToolWellButtons() {}
QVCoreView* HMMainWindow::preview2() { return ui->mPreviewNew; }
void HMMainWindow::setResetAllButtonVisible(bool visible) { ui->mButtonResetAll->setVisible(visible); }
void HMMainWindow::setSyncAndResetButtonsVisible(bool syncVisible, bool resetVisible) {
  ui->mButtonSync->setVisible(syncVisible);
  ui->mButtonReset->setVisible(resetVisible);
  ui->mResetSyncButtonsWidget->setVisible(syncVisible || resetVisible);
}
void HMMainWindow::setSaveAndCloseButtonsVisible(bool visible) { ui->mCloseSaveButtonsWidget->setVisible(visible); }
bool HMMainWindow::shouldSwitchToPlugin(HMPluginSwitchInfo&) { return true; }
void HMMainWindow::updateApplyButtonText(const QString& cancelText, const QString& applyText,
                                         const QString& cancelToolTip, const QString& applyToolTip) {
  ui->mButtonClose->setText(cancelText);
  ui->mButtonSave->setText(applyText);
  ui->mButtonClose->setToolTip(cancelToolTip);
  ui->mButtonSave->setToolTip(applyToolTip);
}
void HMMainWindow::validateToolWell() {}
void HMMainWindow::verifyUnregisteredAboutToTriggerShortcuts() {}
bool HMMainWindow::launchedAsSinglePlugin() const {
  auto* app = qobject_cast<HMApplication*>(QCoreApplication::instance());
  return app && app->launchedAsSinglePlugin();
}
