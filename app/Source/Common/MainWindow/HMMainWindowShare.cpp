// The main window's share button: its menu of sharing services rebuilt at each opening, the
// share job from the chosen service to the rendered files handed over, and the clean-up.
#include <QAction>
#include <QPointer>
#include <QTimer>

#include "BRController.h"
#include "BRPlugin.h"
#include "BRUtils.h"
#include "HMDocMgr.h"
#include "HMEmitter.h"
#include "HMHostConfig.h"
#include "HMMainWindow.h"
#include "HMPlugin.h"
#include "HMPluginMgr.h"
#include "HMShareImage.h"
#include "HMShareJob.h"
#include "HMUtils.h"
#include "KTZShareManager.h"
#include "KTZShareService.h"
#include "BRPublishController.h"
#include "QVCoreTypes.h"
#include "QVPhotoLocation.h"
#include "ZarvoMenu.h"
#include "ZarvoMessageBox.h"
#include "ZarvoProgressMgr.h"
#include "ZarvoShareToolButton.h"

namespace {

// Carries a share from the toolbar button to the service that receives the files, with mShareJob
// as the current job. Opening the menu rebuilds it for the present selection, and a choice starts
// a job; the hub's imagesReady signal then brings control to onShareImagesReady, which hands the
// files over. The share manager's signals lead to EndShareStages, which frees the button and puts
// back the progress delay saved at the start, and the job is deleted this many milliseconds later.
// The gallery entry goes to BRPublishController and uses no job.
constexpr int kShareCleanupMs = 2000;
// The share menu's entry of the gallery service, told apart from the system's services by its data.
const QString kSharePublishEntry = QStringLiteral("vintrel-publish-gallery");

}  // namespace

int HMMainWindow::initializeSharing() {
  // 1. The scratch folder, emptied of what a killed earlier run left there.
  HMShareImage::removeLeftoverFiles(HMShareImage::createShareTempFolderPath());
  // 2.
  auto* button = new ZarvoShareToolButton(this);
  button->setToolTip(tr("Sharing..."));
  button->setPopupMode(QToolButton::InstantPopup);
  // The button is the menu's parent because setMenu does not take ownership.
  auto* menu = new ZarvoMenu(button);
  button->setMenu(menu);
  mShareButton = button;
  // 3.
  connect(menu, &QMenu::aboutToShow, this, &HMMainWindow::onShareMenuAboutToShow);
  // The tool button passes on the triggered signal of its menu's actions, so entries rebuilt at
  // each opening need no connections of their own.
  connect(button, &QToolButton::triggered, this, &HMMainWindow::onShareMenuTriggered);
  // 4.
  addUtilityTool(button, kKTZUtilityToolWellRightBottom);
  // 5.
  HMEmitter* hub = HMEmitter::getSharedInstance();
  KTZShareManager* shares = KTZShareManager::sharedInstance();
  connect(hub, &HMEmitter::imagesReady, this, &HMMainWindow::onShareImagesReady);
  connect(shares, &KTZShareManager::shareServiceSuccess, this, &HMMainWindow::onShareFinished);
  connect(shares, &KTZShareManager::shareServiceFailure, this, &HMMainWindow::onShareFailed);
  // A picked service is treated like a finished one. Should both signals arrive for one job, the
  // second clean-up finds a cleared pointer and does nothing.
  connect(shares, &KTZShareManager::shareServicePicked, this, &HMMainWindow::onShareFinished);
  connect(hub, &HMEmitter::browseSelectionChanged, this, &HMMainWindow::onUpdateRightBottomUtilityToolWellButtons);
  return 0;
}

// Null when no job was started or the last one is deleted, since mShareJob clears itself.
HMShareJob* HMMainWindow::shareJob() const { return qobject_cast<HMShareJob*>(mShareJob.data()); }

// The number of images a share would send now: the selected files in browse, one or none in layers
// depending on a current document, and one in other modules.
int HMMainWindow::getShareJobActiveContent() {
  HMPlugin* plugin = HMPluginMgr::sharedInstance()->curPlugin();
  if (!plugin) return 0;
  if (plugin->isBrowse()) {
    BRPlugin* browse = BRPlugin::sharedInstance();
    if (!browse) return 0;
    const QList<QVPhotoLocation*> files = browse->selectedFileLocations();
    // Only the count is needed, so each location's reference is given back at once.
    for (QVPhotoLocation* location : files) location->Release();
    return int(files.size());
  }
  if (plugin->isLayers()) return HMDocMgr::sharedInstance()->current() ? 1 : 0;
  return 1;
}

void HMMainWindow::onShareMenuAboutToShow() {
  auto* button = qobject_cast<ZarvoShareToolButton*>(mShareButton);
  QMenu* menu = button ? button->menu() : nullptr;
  if (!menu) return;
  // 1. Each service is asked whether it takes that many images.
  const int count = getShareJobActiveContent();
  // 2.
  menu->clear();
  // 3.
  KTZShareManager* shares = KTZShareManager::sharedInstance();
  for (const QList<KTZShareService*>& services : {shares->getSystemServices(), shares->getCustomServices()}) {
    for (KTZShareService* service : services) {
      if (!dynamic_cast<KTZMacShareService*>(service) || !service->canShare(count)) continue;
      const QString name = service->name();
      // The gallery gets its own entry below; a service of the same name would list it twice.
      if (name == BRPublishController::serviceName()) continue;
      QAction* action = menu->addAction(QIcon(QPixmap::fromImage(service->image())), name);
      action->setData(name);
    }
  }
  // 4.
  if (HMHostConfig::sharedInstance()->supportsSmugMug()) {
    QAction* action =
        menu->addAction(QIcon(QStringLiteral(":/DovraLayers/SmugMugFace")), BRPublishController::serviceName());
    action->setData(kSharePublishEntry);
    HMPlugin* plugin = HMPluginMgr::sharedInstance()->curPlugin();
    // Publishing works on the browse selection's keys, so in another module the entry is shown but
    // cannot be chosen.
    if (plugin && !plugin->isBrowse()) action->setEnabled(false);
  }
  // Where the entries are once the menu is up, for the program tests.
  if (HMUtils::startupTraceEnabled())
    QTimer::singleShot(0, menu, [menu] {
      for (QAction* action : menu->actions()) {
        const QRect place = action->isSeparator() ? QRect() : menu->actionGeometry(action);
        if (place.isEmpty()) continue;
        const QPoint at = menu->mapToGlobal(place.topLeft());
        HMUtils::extraLoggingForStartupCrash(QStringLiteral("share: menu item %1|%2 %3 %4 %5 %6")
                                                 .arg(action->text())
                                                 .arg(at.x())
                                                 .arg(at.y())
                                                 .arg(place.width())
                                                 .arg(place.height())
                                                 .arg(action->isEnabled() ? QStringLiteral("enabled")
                                                                          : QStringLiteral("disabled")));
      }
    });
}

// Every choice first deletes the previous job, even when the gallery is chosen or no service is
// found. Deleting a null pointer does nothing, so the first share needs no test.
void HMMainWindow::onShareMenuTriggered(QAction* action) {
  // 1.
  delete mShareJob.data();
  // 2.
  if (!action) return;
  // 3.
  if (action->data().toString() == kSharePublishEntry) {
    BRPlugin* browse = BRPlugin::sharedInstance();
    BRController* controller = browse ? browse->browseController() : nullptr;
    BRPublishController::publish(controller ? controller->getSelectedKeys(false) : QList<QVExploreKey>(), this);
    return;
  }
  // 4.
  KTZShareService* service = KTZShareManager::sharedInstance()->allocServiceByName(action->text());
  if (!service) return;
  // 5.
  ZarvoProgressMgr* progress = ZarvoProgressMgr::sharedInstance();
  // Saved before it is set to zero, for EndShareStages to put back. The returns above come
  // earlier, so they leave nothing to undo.
  mSavedProgressDelay = progress->delay();
  progress->setDelay(0);
  if (mShareButton) mShareButton->setButtonEnabled(false);
  // 6.
  auto* job = new HMShareJob(this);
  // Stored before startShare, because onShareImagesReady finds the job only through mShareJob. The
  // pointer also clears if the job is deleted during the call, and the test below compares it
  // before touching the job.
  mShareJob = job;
  job->startShare(service);
  service->release();
  // A job that found nothing to share raises nothing more: the window returns to idle now.
  if (mShareJob == job && !job->rendering() && job->getImagesToShare().isEmpty()) {
    EndShareStages();
    // Nothing was handed to a service, so the job goes at once, without the delay of
    // onShareFinished.
    delete job;
  }
}

void HMMainWindow::createShareJobActiveContent(HMShareJob* job) {
  HMPlugin* plugin = HMPluginMgr::sharedInstance()->curPlugin();
  if (!plugin || !job) return;
  if (plugin->isBrowse()) {
    if (getShareJobActiveContent() > 0) createShareSelectedDocs(job);
    return;
  }
  createSharePluginImage(job);
}

void HMMainWindow::createShareSelectedDocs(HMShareJob* job) {
  BRPlugin* browse = BRPlugin::sharedInstance();
  if (!browse || !job) return;
  for (QVPhotoLocation* location : browse->selectedFileLocations()) {
    job->addImageSource(location);
    location->Release();
  }
}

void HMMainWindow::createSharePluginImage(HMShareJob* job) {
  HMPlugin* plugin = HMPluginMgr::sharedInstance()->curPlugin();
  if (job && plugin && plugin->instance()) job->addImageSource(plugin->instance());
}

// One non-null URL is enough: a null followed by a URL gives true, while an empty list or one of
// nulls gives false. The list itself is not filtered.
bool HMMainWindow::validImages(const QList<const __CFURL*>& urls) {
  for (const __CFURL* url : urls)
    if (url) return true;
  return false;
}

void HMMainWindow::onShareImagesReady() {
  HMShareJob* job = shareJob();
  // The job may be gone by the time the signal arrives, for instance after a new choice in the
  // menu.
  if (!job) return;
  // 1.
  const QList<const __CFURL*> urls = job->getImagesToShare();
  // 2.
  ZarvoProgressMgr* progress = ZarvoProgressMgr::sharedInstance();
  progress->beginStage(int(urls.size()), tr("Finishing..."), int(urls.size()));
  progress->endProgress();
  // 3.
  if (!urls.isEmpty() && validImages(urls) && job->service()) job->service()->share(tr("#Zelkpics"), urls);
}

void HMMainWindow::EndShareStages() {
  // The button can be gone while a share is still ending, hence the test; the progress delay is
  // put back either way.
  if (mShareButton) mShareButton->setButtonEnabled(true);
  ZarvoProgressMgr* progress = ZarvoProgressMgr::sharedInstance();
  progress->endProgress();
  progress->setDelay(mSavedProgressDelay);
}

void HMMainWindow::onShareFinished() {
  // 1-3.
  EndShareStages();
  // 4. The clean-up is for the job that finished: a newer job started meanwhile is left alone.
  QPointer<QObject> finished = mShareJob;
  // If job A finishes and B starts a second later, B's start deletes A; when A's timer fires, its
  // pointer is null and B is untouched. With the window as context, the timer is dropped if the
  // window goes first.
  QTimer::singleShot(kShareCleanupMs, this, [this, finished] { CleanUpShareJob(finished); });
}

void HMMainWindow::onShareCleanup() { CleanUpShareJob(mShareJob); }

void HMMainWindow::CleanUpShareJob(const QPointer<QObject>& finished) {
  if (!finished) return;
  // onShareCleanup passes mShareJob itself by reference, and it becomes null during the delete, so
  // nothing may be read through the parameter afterwards.
  QObject* job = finished.data();
  delete job;  // the window's pointer clears itself when it was this job
}

void HMMainWindow::onShareFailed(QString message) {
  // The window returns to idle before the message appears; an empty message ends the share without
  // a box.
  onShareFinished();
  if (!message.isEmpty()) ZarvoMessageBox::warning(this, QString(), message, QMessageBox::Ok);
}
