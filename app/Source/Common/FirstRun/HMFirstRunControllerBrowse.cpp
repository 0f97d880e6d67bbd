// The browse module's first-run controller: the Getting Started dialog and its choices.
#include <QDebug>
#include <QStringList>

#include "BRController.h"
#include "BRPlugin.h"
#include "HMFirstRunControllerBrowse.h"
#include "HMFirstRunSpringboard.h"
#include "HMUtils.h"
#include "HMHostConfig.h"
#include "HMPluginMgr.h"
#include "HMSettings.h"
#include "QvBackgroundDisabledWidget.h"
#include "ZarvoMainWindow.h"

namespace {

// One hook for the whole process, made on first use. It is returned by reference so that the
// setter can replace it in place.
HMFirstRunControllerBrowse::RunHook& firstRunHook() {
  static HMFirstRunControllerBrowse::RunHook hook;
  return hook;
}

BRController* firstRunBrowseController() {
  BRPlugin* browse = BRPlugin::sharedInstance();
  return browse ? browse->browseController() : nullptr;
}

HMFirstRunControllerBrowse::BrowseActions& firstRunTestActions() {
  static HMFirstRunControllerBrowse::BrowseActions actions;
  return actions;
}

// No confirmation, preview policy 3, sync policy 0.
void firstRunCatalogFolder(const QString& folder) {
  // The test action replaces the module's call entirely. Without it, and without a browse module,
  // the request does nothing.
  if (firstRunTestActions().catalogFolder) return firstRunTestActions().catalogFolder(folder, false, 3, 0);
  if (BRPlugin* browse = BRPlugin::sharedInstance()) browse->addCatalogFolders({folder}, false, 3, 0);
}

void firstRunOpenPath(const QVQtPath& path) {
  if (firstRunTestActions().openPath) return firstRunTestActions().openPath(path);
  if (BRController* controller = firstRunBrowseController()) controller->openPath(path, false, false);
}

void firstRunEditPhoto(const QVQtPath& photo) {
  // Checked before the test action, so neither a test nor the browse module gets an empty path or
  // one that does not exist.
  if (photo.isEmpty() || !photo.exists())
    return;
  if (firstRunTestActions().editPhoto) return firstRunTestActions().editPhoto(photo);
  if (BRController* controller = firstRunBrowseController())
    controller->editSingleImage(photo);
}

}  // namespace

void HMFirstRunControllerBrowse::setRunHookForTesting(RunHook hook) { firstRunHook() = std::move(hook); }

void HMFirstRunControllerBrowse::setBrowseActionsForTesting(BrowseActions actions) {
  firstRunTestActions() = std::move(actions);
}

// The choice is copied out of the dialog first, then the overlay and the dialog are deleted, and
// only then is the choice carried out. The force argument is not used.
void HMFirstRunControllerBrowse::runFirstRunGreeting(bool) {
  auto* dialog = new HMFirstRunSpringboard(HMUtils::mainHostWindow());
  QvBackgroundDisabledWidget* overlay = nullptr;
  // Without an active main window there is no overlay, and deleting the null pointer later has no
  // effect.
  if (ZarvoMainWindow* active = ZarvoMainWindow::activeWindow()) {
    overlay = new QvBackgroundDisabledWidget(active);
    overlay->show();
  }
  HMPluginMgr* modules = HMPluginMgr::sharedInstance();
  // When the module manager reports single-image editing, the dialog is dropped without being run.
  // The return skips setFirstRunDone(), so the first-run setting stays as it was.
  if (modules && modules->editSingleImage()) {
    delete overlay;
    delete dialog;
    return;
  }
  HMFirstRunSpringboard::Result result;
  // The hook works on the real dialog, and the result is read after it returns, so buttons it
  // pressed count like a user's.
  if (firstRunHook()) {
    firstRunHook()(*dialog);
    result = dialog->result();
  } else {
    result = dialog->runDialog();
  }
  delete overlay;
  delete dialog;

  switch (result.choice) {
    case HMFirstRunSpringboard::kCatalogFolder:
      // The folder is added to the catalogue and saved as the default photo location before it is
      // opened. The plain browse choice below only opens it.
      firstRunCatalogFolder(result.path.path());
      HMSettings::sharedInstance()->setBrowseDefaultPhotoLocation(result.path);
      firstRunOpenPath(result.path);
      break;
    case HMFirstRunSpringboard::kBrowseFolder:
      firstRunOpenPath(result.path);
      break;
    case HMFirstRunSpringboard::kEditPhoto:
      firstRunEditPhoto(result.path);
      break;
    case HMFirstRunSpringboard::kSamplePhoto: {
      const QString sample = HMHostConfig::sharedInstance()->samplePhotoPath();
      // With no sample photo configured nothing opens, yet the greeting still counts as done.
      if (!sample.isEmpty())
        firstRunEditPhoto(QVQtPath(sample, false));
      break;
    }
    // Any choice not listed above is only logged, and the first-run setting is still cleared
    // afterwards.
    default:
      qDebug() << "THIS SHOULD NOT BE REACHED!";  // the "default" category
      break;
  }
  setFirstRunDone();
}

void HMFirstRunControllerBrowse::setFirstRunDone() { HMSettings::sharedInstance()->setShowFirstRunBrowse(false); }

