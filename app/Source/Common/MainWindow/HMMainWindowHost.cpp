// The main window as the modules' host: the operations in the host table's order. Those that
// hand out the form's widgets or the window's state answer here; an operation whose work is not
// built yet finds nothing to act on and answers none, false, 0 or, for a result code, 1025.
// makeDoc and closeDoc make and release a module's own empty documents.
#include <QWidget>

#include "HMApplication.h"
#include "HMAssetMgr.h"
#include "HMDoc.h"
#include "HMDocMgr.h"
#include "HMFilmstrip.h"
#include "HMHostConfig.h"
#include "HMMainWindow.h"
#include "QVDoc.h"
#include "HMSettings.h"
#include "HMSettingsWrapper.h"
#include "QVCoreViewController.h"
#include "QVShortcutsDlg.h"
#include "ZarvoFilmstrip.h"
#include "ZarvoPresetBrowserFacade.h"
#include "ui_HMMainWindow.h"

// Answers the modules' requests by forwarding them: to widgets of the form through ui, to members
// of the window, or to shared objects such as the document manager and the settings. The getters
// keep no copies, so a caller gets whatever the form, member or manager holds at that moment, as a
// plain pointer with no reference added here. The form has to be set up before a method that reads
// ui is called. Ownership changes hands in makeDoc, whose document goes back through closeDoc.
QWidget* HMMainWindow::hostWindow() { return this; }
QString HMMainWindow::productName() const { return HMHostConfig::sharedInstance()->productName(); }
QVCoreViewController* HMMainWindow::coreViewController() { return mPreviewCtrlr; }
QVCoreViewControllerNav* HMMainWindow::coreViewControllerNav() { return mNavCtrlr; }
QVCoreView* HMMainWindow::compareCoreView() { return ui->mPreviewCompareView; }
ZarvoPanes* HMMainWindow::browsePanes() { return mBrowsePanes; }
KTZPresetBrowser* HMMainWindow::presetBrowser() { return mPresetBrowserFacade; }
KTZPresetBrowser* HMMainWindow::filterBrowser() { return mFilterBrowserFacade; }
KTZFilmstrip* HMMainWindow::filmstrip() { return mHMFilmstrip; }
ZarvoStackedWidget* HMMainWindow::rightPanelStackedWidget() { return ui->mRightPanelStackedWidget; }
QWidget* HMMainWindow::rightWidgetBrowse() { return ui->mRightWidgetBrowse; }
QWidget* HMMainWindow::rightWidgetNDE() { return ui->mRightWidgetNDE; }
QWidget* HMMainWindow::rightWidgetResize() { return ui->mRightWidgetResize; }
ZarvoViewModeWidget* HMMainWindow::viewModeWidget() const { return ui->mViewModeWidget; }
ZarvoSmallBigSliderWidget* HMMainWindow::smallBigSliderWidget() const { return ui->mSmallBigSliderBrowseAndNDE; }
ZarvoSortComboBox* HMMainWindow::sortComboBox() const { return ui->mSortComboBox; }
ZarvoCheckBox* HMMainWindow::compareViewLockPanZoomCheckBox() const { return ui->mCompareViewLockPanZoomCheckbox; }
ZarvoButton* HMMainWindow::compareViewSyncButton() const { return ui->mCompareViewSyncButton; }
ZarvoBackgroundProgressWidget* HMMainWindow::backgroundProgressWidget() const {
  return ui->mBackgroundProgressControls;
}
// Can be const although it changes the display: constness covers the window's ui pointer, not the
// widget it leads to.
void HMMainWindow::setBackgroundProgressControlsVisible(bool visible) const {
  ui->mBackgroundProgressControls->setVisible(visible);
}
QVBackgroundTaskMgr* HMMainWindow::taskMgr() const { return mTaskMgr; }
ZarvoPanes* HMMainWindow::controlPanes() { return ui->mControlPanes; }
int HMMainWindow::docCount() { return HMDocMgr::sharedInstance()->count(); }
KTZDoc* HMMainWindow::docAtIndex(int index) { return HMDocMgr::sharedInstance()->docAtIndex(index); }
KTZDoc* HMMainWindow::targetDoc() { return HMDocMgr::sharedInstance()->current(); }
// The conversion checks no range, so mDisplayMode must hold only values that QVPreviewDisplayMode
// defines.
QVPreviewDisplayMode HMMainWindow::displayMode() { return QVPreviewDisplayMode(mDisplayMode); }
void HMMainWindow::doEditShortcuts() {
  // The dialog lives on the stack with the window as parent; exec() blocks in its own event loop,
  // and the dialog is destroyed on return, before the window could delete it as a child.
  QVShortcutsDlg dialog(HMSettings::sharedInstance(), this);
  dialog.exec();
}
KTZAssetMgr* HMMainWindow::sharedAssetMgr() { return HMAssetMgr::sharedInstance(); }
int HMMainWindow::makeDoc(_QVRect bounds, QVColorSpaceType space, __QVColorProfile* profile, int depth, int planes,
                          QVDensityUnits unit, double densityX, double densityY, KTZDoc*& out) {
  // An empty document of the module's own: a layered document over a new core document, loaded
  // with the main previewer; the module gets it with one reference, which closeDoc gives back.
  out = nullptr;
  // Bounds of 0 by 100, or a plane count of 0, end here with out already null, before anything is
  // allocated.
  if (bounds.width <= 0 || bounds.height <= 0 || planes <= 0) return kQVResultBadParam;
  QVRef<HMDoc> doc(new HMDoc());
  QVDocRef core = QVDocCreateWithParams(bounds, int32_t(space), depth, planes, int32_t(unit), densityX, densityY);
  if (!core) return kQVResultNoMemory;
  // Set before the load, so the layered document receives a core that already carries its profile;
  // a null profile skips the step.
  if (profile) QVDocSetColorProfile(core, profile);
  const int loaded = doc->loadNativeDoc(core, kHMDocLoadNew, 0, kKTZPreviewerMain, false);
  // Gives back the reference from QVDocCreateWithParams whether or not the load worked, so a
  // failed load does not leak the core.
  QVDocRelease(core);
  if (loaded == 0) {
    // The extra reference is the caller's: doc drops its own when the function ends, and without
    // this one out would point to a destroyed document.
    doc->AddRef();
    out = doc.get();
  }
  // Any code other than 0 comes with a null out, so the caller has nothing to close.
  return loaded;
}

int HMMainWindow::closeDoc(KTZDoc* doc) {
  // The cast gives null for a null pointer or a document that is not an HMDoc; nothing is released
  // then, and the result is still 0.
  if (auto* made = dynamic_cast<HMDoc*>(doc)) made->Release();
  return 0;
}
IQVPreferences* HMMainWindow::getSharedPreferences() { return mSharedPreferences; }
ZarvoVToolbar* HMMainWindow::toolwellWidgetNDE() { return ui->mToolWellNDE; }
QWidget* HMMainWindow::filterWidget() { return ui->browseFilter; }
ZarvoSmallBigSliderWidget* HMMainWindow::smoothZoomSliderWidget() const { return ui->mSmoothZoomSlider; }

QVCoreView* HMMainWindow::preview2() { return ui->mPreviewNew; }
void HMMainWindow::setResetAllButtonVisible(bool visible) { ui->mButtonResetAll->setVisible(visible); }
void HMMainWindow::setSyncAndResetButtonsVisible(bool syncVisible, bool resetVisible) {
  ui->mButtonSync->setVisible(syncVisible);
  ui->mButtonReset->setVisible(resetVisible);
  // The surrounding widget stays while either button is wanted: (true, false) keeps it shown,
  // (false, false) hides it too.
  ui->mResetSyncButtonsWidget->setVisible(syncVisible || resetVisible);
}
void HMMainWindow::setSaveAndCloseButtonsVisible(bool visible) { ui->mCloseSaveButtonsWidget->setVisible(visible); }
void HMMainWindow::updateApplyButtonText(const QString& cancelText, const QString& applyText,
                                         const QString& cancelToolTip, const QString& applyToolTip) {
  // Cancel wording goes to mButtonClose and apply wording to mButtonSave. All four arguments are
  // strings, so the compiler won't catch a swapped pair.
  ui->mButtonClose->setText(cancelText);
  ui->mButtonSave->setText(applyText);
  ui->mButtonClose->setToolTip(cancelToolTip);
  ui->mButtonSave->setToolTip(applyToolTip);
}
void HMMainWindow::verifyUnregisteredAboutToTriggerShortcuts() {}
bool HMMainWindow::launchedAsSinglePlugin() const {
  // The cast gives null when there is no application object or it is of another class, and the
  // answer is then false.
  auto* app = qobject_cast<HMApplication*>(QCoreApplication::instance());
  return app && app->launchedAsSinglePlugin();
}
