// The application commands the modules ask the window for: the toolbox's forwards, the
// preferences dialog (one at a time, the preview settings pushed back after it closes) and the
// start-up greetings, held back while a progress runs; the brush example dialog and its setting.
#include <QTimer>

#include "HMImportPresetCmd.h"
#include "HMMainWindow.h"
#include "HMPreferencesDialog.h"
#include "HMSettings.h"
#include "HMToolbox.h"
#include "HMUndoCmdExportPresetCategory.h"
#include "HMUtils.h"
#include "QVCoreViewController.h"
#include "QVToolsForGreetings.h"
#include "ZarvoDovraBrushHelpDialog.h"
#include "ZarvoProgressMgr.h"

std::atomic<int32_t> HMMainWindow::prefDialogCount{0};

void HMMainWindow::doPreferences(KTZPrefsTab tab) {
  if (prefDialogCount > 0) return;
  ++prefDialogCount;
  HMPreferencesDialog dialog(this);
  if (int(tab) == 6)
    dialog.selectAutoMarkTab();
  else if (int(tab) == 5)
    dialog.selectDevivIzuvaraTab();
  dialog.run();
  --prefDialogCount;
  // Accepted or not, the views take the stored preview settings again.
  HMSettings* settings = HMSettings::sharedInstance();
  if (mPreviewCtrlr) {
    mPreviewCtrlr->setVidCardStrength(settings->getPreviewVidCardStrength());
    mPreviewCtrlr->setFastPreviewEnabled(settings->isFastPreviewEnabled());
  }
  if (mNavCtrlr) mNavCtrlr->setVidCardStrength(settings->getPreviewVidCardStrength());
}

void HMMainWindow::doAbout() { mToolbox->showAbout(); }
void HMMainWindow::doShowLog() { HMUtils::openLog(); }
void HMMainWindow::doHelp() { mToolbox->showHelp(); }
void HMMainWindow::doLearningHub() { mToolbox->showLearningHub(); }
bool HMMainWindow::hasHelpPage(int page) const {
  return page == kKTZHelpPageLearningHub && mToolbox && !mToolbox->getLearningHubUrl().isEmpty();
}
void HMMainWindow::doVideoTutorials() { mToolbox->showVideoTutorials(); }
void HMMainWindow::doProvideFeedback() { mToolbox->showProvideFeedback(); }
bool HMMainWindow::analyticsEnabled() const { return mToolbox->analyticsEnabled(); }
void HMMainWindow::doHelpImproveZarvoProducts() { mToolbox->queryUserPrivacy(); }
void HMMainWindow::doCheckUpdate(bool quiet) { mToolbox->checkUpdate(quiet); }
void HMMainWindow::trackFeature(const __CFString* feature) { mToolbox->trackFeature(feature); }
void HMMainWindow::trackFeatureOncePerRun(const __CFString* feature) { mToolbox->trackFeatureOncePerRun(feature); }
void HMMainWindow::trackFeatureStart(const __CFString* feature) { mToolbox->trackFeatureStart(feature); }
void HMMainWindow::trackFeatureStop(const __CFString* feature) { mToolbox->trackFeatureStop(feature); }
void HMMainWindow::trackFeatureValue(const __CFString* feature, long value) {
  mToolbox->trackFeatureValue(feature, value);
}

void HMMainWindow::doShowStartupGreeting(EKTZStartupGreeting greeting, KTZStartupGreetingContext context, bool force) {
  if (ZarvoProgressMgr::sharedInstance()->progressRunning()) {
    // Asked again every second until no progress runs; dropped with the window.
    QTimer::singleShot(kGreetingRetryMs, Qt::PreciseTimer, this, [this, greeting, context, force] {
      static_cast<KTZHost*>(this)->doShowStartupGreeting(greeting, context, force);
    });
    return;
  }
  QVRef<QVToolsForGreetings> tools(new QVToolsForGreetings);
  mToolbox->doShowStartupGreeting(greeting, context, tools.get(), force);
}

void HMMainWindow::showDovraBrushExampleDialogIfAllowed() {
  HMSettings* settings = HMSettings::sharedInstance();
  if (!settings->showDovraBrushExampleDialog()) return;
  ZarvoDovraBrushHelpDialog dialog(this);
  dialog.exec();
  // Whatever closed it, the box decides whether it comes again.
  settings->setShowDovraBrushExampleDialog(!dialog.dontShowThisAgainChecked());
  settings->writeSettings();
}

void HMMainWindow::importPresets() {
  // Asks for the files and the category itself; on no undo stack.
  HMImportPresetCmd command;
  command.redo();
}

int HMMainWindow::exportPresetCategory(const std::string& category, const QVQtPath& destination) {
  HMUndoCmdExportPresetCategory command(this, category, destination);
  command.redo();
  return command.result();
}
