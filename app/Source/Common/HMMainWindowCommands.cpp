// The application commands the modules ask the window for: the preferences dialog (one at a
// time, the preview settings pushed back after it closes).
#include "HMMainWindow.h"
#include "HMPreferencesDialog.h"
#include "HMSettings.h"
#include "QVCoreViewController.h"

std::atomic<int32_t> HMMainWindow::prefDialogCount{0};

void HMMainWindow::doPreferences(KTZPrefsTab tab) {
  if (prefDialogCount > 0) return;
  ++prefDialogCount;
  HMPreferencesDialog dialog(this);
  if (int(tab) == 6)
    dialog.selectAutoMarkTab();
  else if (int(tab) == 5)
    dialog.selectDevivIzuvaraTab();
  dialog.exec();
  --prefDialogCount;
  // Accepted or not, the views take the stored preview settings again.
  HMSettings* settings = HMSettings::sharedInstance();
  if (mPreviewCtrlr) {
    mPreviewCtrlr->setVidCardStrength(settings->getPreviewVidCardStrength());
    mPreviewCtrlr->setFastPreviewEnabled(settings->isFastPreviewEnabled());
  }
  if (mNavCtrlr) mNavCtrlr->setVidCardStrength(settings->getPreviewVidCardStrength());
}
