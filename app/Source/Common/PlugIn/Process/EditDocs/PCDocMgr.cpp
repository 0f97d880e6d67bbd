// The edit module's document manager: items, the backup question, load jobs and their messages.
#include "PCDocMgr.h"

#include <QCoreApplication>

#include <vector>

#include "HMConstants.h"
#include "HMEmitter.h"
#include "KTZHost.h"
#include "PCDocItem.h"
#include "PCDocLoadJob.h"
#include "PCDocViewInfos.h"
#include "PCEditDocsLog.h"
#include "PCStackDocCtrlr.h"
#include "QVBackgroundTaskMgr.h"
#include "QVBackgroundTaskMgrJobParams.h"
#include "QVCoreViewController.h"
#include "QVExploreService.h"
#include "QVLog.h"
#include "QVNDPresetWrapper.h"
#include "QVNDService.h"
#include "QVPhotoLocation.h"
#include "QVPreviewSvc.h"
#include "QVProcess.h"
#include "QVQtCF.h"
#include "ZarvoMessageBox.h"

// Keeps one counted item per photo key and turns a request to open a photo into a background load
// whose result goes back into the item and out as a signal. addItemCopy fills and registers the
// item, scheduleLoad100 copies its state into a job and queues that, and loadCmdJobComplete stores
// the outcome and emits docReady. The item map, the job map and the started flag are shared
// between threads under one recursive mutex. Blocking waits for jobs are made with it released,
// since a completion needs it to finish. Loads are refused before startup and after shutdown.
const QString PCDocMgr::kPCDocJobType = QStringLiteral("PCDocMgr");

namespace {

// The catalogue while it runs (one reference for the caller), else null.
QVExploreService* DocMgrCatalogue() {
  // Each caller puts the result into a QVRef, which gives the reference back on every return path.
  return QVExploreService::sRunning.load() ? QVExploreService::sharedInstanceAddRef() : nullptr;
}

}  // namespace

PCDocMgr::PCDocMgr(QObject* parent) : QObject(parent) {
  // A static local is initialised once per process, even with several managers or threads. Queued
  // connections need the type registered to copy the message across threads.
  static const bool registered = [] {
    qRegisterMetaType<PCDocMsg>("PCDocMsg");
    return true;
  }();
  (void)registered;
}

PCDocMgr::~PCDocMgr() { shutdown(); }

int PCDocMgr::startup(KTZHost* host) {
  std::lock_guard<std::recursive_mutex> lock(fMutex);
  // A second call keeps the first host and takes no further service references.
  if (fStarted) return 0;
  fPreviewSvc = QVPreviewSvc::sharedInstanceAddRef();
  fNDService = QVNDService::sharedInstanceAddRef();
  fHost = host;
  // Without a host the manager still starts, but with no task manager scheduleLoad100 answers
  // 1025.
  fTaskMgr = host ? host->taskMgr() : nullptr;
  if (fTaskMgr) {
    fClientID = fTaskMgr->makeClientID();
    QVBackgroundTaskMgrClientConfig config;
    config.first = 1;
    fTaskMgr->setClientConfig(fClientID, config);
  }
  fStarted = true;
  return 0;
}

int PCDocMgr::shutdown() {
  std::vector<int> loading;
  {
    std::lock_guard<std::recursive_mutex> lock(fMutex);
    if (!fStarted) return 0;
    // Clearing the flag and copying the ids happen under one lock, and scheduleLoad100 tests the
    // flag and lists its job under the same lock. A job is therefore either in this list or
    // refused.
    fStarted = false;
    for (const auto& [job, jobID] : fJobs) loading.push_back(jobID);
  }
  // Waited for outside the lock: a completion takes it, finds the manager stopped and is silent.
  if (fTaskMgr)
    for (int jobID : loading) fTaskMgr->cancelAndBlock(jobID);
  // Taken again only after the last wait, so the services and items are released once the listed
  // completions have ended.
  std::lock_guard<std::recursive_mutex> lock(fMutex);
  if (fPreviewSvc) fPreviewSvc->Release();
  if (fNDService) fNDService->Release();
  fPreviewSvc = nullptr;
  fNDService = nullptr;
  for (auto& [key, item] : fItems) item->Release();
  fItems.clear();
  fHost = nullptr;
  fTaskMgr = nullptr;
  return 0;
}

bool PCDocMgr::isStarted() const {
  std::lock_guard<std::recursive_mutex> lock(fMutex);
  return fStarted;
}

int32_t PCDocMgr::clientID() const { return fClientID; }

int PCDocMgr::itemCount() const {
  std::lock_guard<std::recursive_mutex> lock(fMutex);
  return int(fItems.size());
}

void PCDocMgr::cancelAllJobs() {
  std::lock_guard<std::recursive_mutex> lock(fMutex);
  if (!fTaskMgr) return;
  for (const auto& [key, item] : fItems)
    if (item->isLoading()) fTaskMgr->cancelJob(item->jobID);
}

void PCDocMgr::finishLoadsFilling(const QVCoreStackDocCtrlr* controller) {
  if (!controller) return;
  std::vector<int> filling;
  QVBackgroundTaskMgr* tasks = nullptr;
  {
    // A job's placeholder is set before it is queued and never changed by it: read here safely.
    std::lock_guard<std::recursive_mutex> lock(fMutex);
    for (const auto& [job, jobID] : fJobs)
      if (job->fakeDocCtrlr() && static_cast<const QVCoreStackDocCtrlr*>(job->fakeDocCtrlr()) == controller)
        filling.push_back(jobID);
    // Copied under the lock because shutdown sets the member to null; the waits below then work on
    // the local copies.
    tasks = fTaskMgr;
  }
  if (tasks)
    for (int jobID : filling) tasks->cancelAndBlock(jobID);
}

int PCDocMgr::addItemCopy(QVPhotoLocation* location, PCDocItem*& outItem) {
  std::lock_guard<std::recursive_mutex> lock(fMutex);
  outItem = nullptr;
  QVRef<QVExploreService> catalogue(DocMgrCatalogue());
  if (!catalogue) return 1063;
  if (!location) {
    QV_LOG_EVENT(1026);
    return 1026;
  }
  // Tested before loading, so a repeated request for a registered photo neither reads the
  // catalogue item nor asks the backup question again.
  if (fItems.count(location->exploreKey())) {
    QV_LOG_EVENT(1006);
    return 1006;
  }
  QVRef<PCDocItem> item(new PCDocItem());
  int err = item->load(catalogue.get(), location);
  if (err != 0) {
    PC_LOG_FAILURE(err);
    return err;
  }
  if (item->hasBackup()) {
    const auto answer = ZarvoMessageBox::question(
        fHost ? fHost->hostWindow() : nullptr, QCoreApplication::translate("PCDocMgr", "Use Backup?"),
        QCoreApplication::translate(
            "PCDocMgr", "A backup editing session of this photo was found.  Do you want to use the backup?"),
        ZarvoMessageBox::StandardButtons(ZarvoMessageBox::Ok | ZarvoMessageBox::Cancel), ZarvoMessageBox::NoButton);
    // Any answer but OK deletes the backup, closing the box included.
    if (answer != ZarvoMessageBox::Ok) item->removeBackup();
  }
  err = item->loadCacheImage(fPreviewSvc, fHost ? fHost->previewBackgroundColor() : QColor(Qt::gray));
  // Comes after the question, because loadPreset prefers backup settings and must see whether the
  // backup was kept.
  if (err == 0) err = loadPreset(item.get());
  if (err != 0) {
    PC_LOG_FAILURE(err);
    return err;
  }
  // One reference goes to the map, given back when the entry is dropped, and a second one to the
  // caller. Up to here only the local QVRef holds the item, so an error return frees it and leaves
  // the map unchanged.
  item->AddRef();
  fItems[item->key] = item.get();
  item->AddRef();
  outItem = item.get();
  return 0;
}

int PCDocMgr::loadPreset(PCDocItem* item) {
  QVRef<QVExploreService> catalogue(DocMgrCatalogue());
  if (!catalogue) return 1063;
  // A kept backup ends the search: neither the stored record nor the newer-type flag is looked up.
  if (CFDataRef backup = item->backupSettings()) {
    item->setSettings(backup);
    return 0;
  }
  QString guid;
  int err = catalogue->guidForKey(item->key, &guid);
  if (err != 0) {
    PC_LOG_FAILURE(err);
    return err;
  }
  if (!fNDService) return 0;
  bool newer = false;
  // A failure of this query is ignored; the flag keeps its value and the load goes on.
  if (fNDService->getNewerTypeExistsForPhoto(guid, newer) == 0) item->newerTypeExists = newer;
  QVNDPresetWrapper* record = nullptr;
  err = fNDService->getSettingForPhotoCopy(guid, HMConstants::currentNDESettingsKey(), true, record);
  // Holds the record before the error test, so it is released on the failing path as well.
  QVRef<QVNDPresetWrapper> held(record);
  if (err != 0) {
    PC_LOG_FAILURE(err);
    return err;
  }
  // A photo without a record is no error: the item simply gets no settings here and the answer is
  // 0.
  if (record) {
    QVQtCF::Ref<CFDataRef> data(QVQtCF::createData(record->data()));
    item->setSettings(data.get());
  }
  return 0;
}

PCDocItem* PCDocMgr::itemWithKeyCopy(const QVExploreKey& key) {
  std::lock_guard<std::recursive_mutex> lock(fMutex);
  const auto found = fItems.find(key);
  if (found == fItems.end()) return nullptr;
  // Added while the lock is held, so another thread cannot remove the item and drop its last
  // reference first.
  found->second->AddRef();
  return found->second;
}

int PCDocMgr::removeItem(const QVExploreKey& key) {
  std::lock_guard<std::recursive_mutex> lock(fMutex);
  const auto found = fItems.find(key);
  // An unknown key also answers 0. A load still running for the key is not cancelled; its
  // completion finds no entry and only sends its message.
  if (found != fItems.end()) {
    found->second->Release();
    fItems.erase(found);
  }
  return 0;
}

PCDocViewInfos* PCDocMgr::createViewInfos() {
  auto* infos = new PCDocViewInfos();
  if (!fHost) return infos;
  const auto add = [infos](QVCoreViewController* controller) {
    // A missing view is skipped, so the list may hold two, one or no descriptions.
    if (controller) infos->addInfo(controller->objectName(), controller->calcMaxViewSize(), controller->viewFlag());
  };
  add(fHost->coreViewController());
  add(fHost->coreViewControllerNav());
  return infos;
}

int PCDocMgr::scheduleLoad(PCDocItem* item, bool cancelOthers) {
  std::lock_guard<std::recursive_mutex> lock(fMutex);
  if (!item) {
    QV_LOG_EVENT(1006);
    return 1006;
  }
  QVRef<PCDocViewInfos> infos(createViewInfos());
  const int err = scheduleLoad100(item, infos.get(), cancelOthers);
  PC_LOG_FAILURE(err);
  return err;
}

int PCDocMgr::scheduleLoad100(PCDocItem* item, PCDocViewInfos* viewInfos, bool cancelOthers) {
  std::lock_guard<std::recursive_mutex> lock(fMutex);
  if (!item) {
    QV_LOG_EVENT(1006);
    return 1006;
  }
  QVRef<PCDocLoadJob> job(new PCDocLoadJob());
  QVRef<QVBackgroundTaskMgrJobParams> params(new QVBackgroundTaskMgrJobParams());
  QVRef<QVExploreService> catalogue(DocMgrCatalogue());
  if (!catalogue) return 1063;
  if (!fStarted || !fTaskMgr) {
    QV_LOG_EVENT(1025);
    return 1025;
  }
  item->startTime();
  job->applyLensCorrection = fHost && fHost->applyLensCorrectionByDefault();
  job->setViewInfos(viewInfos);
  job->key = item->key;
  job->guid = item->guid;
  // From here the worker reads the job's own fields and references rather than the item, which may
  // change or be removed during the load.
  job->setDoc(item->doc());
  job->setFakeDocCtrlr(item->fakeDocCtrlr());
  // Both sides must be known: 6000 by 0 gives false.
  job->fakeCanvasIsPhotos = item->width > 0 && item->height > 0;
  job->setDocCtrlr(item->docCtrlr());
  job->backupPath = item->backupFilePath();
  job->setSettings(item->settings());
  // Set before queuing and put back to 0 if addJob refuses the job.
  item->loadState = 2;
  params->name = item->path.filename();
  params->type = kPCDocJobType;
  params->threadCount = QVProcessGetNumProcessors();
  params->threadShare = 100;
  params->cancelable = true;
  params->askAtQuit = false;
  params->clientID = fClientID;
  // The captured manager outlives the call because shutdown, which the destructor also runs, waits
  // for the listed jobs.
  params->completion = [this](IQVBackgroundTaskMgrImplementation* finished) {
    if (auto* loadJob = dynamic_cast<PCDocLoadJob*>(finished)) loadCmdJobComplete(loadJob);
  };
  // Cancelling comes before addJob, so the new job is out of its reach.
  if (cancelOthers) cancelAllJobs();
  int jobID = -1;
  const int err = fTaskMgr->addJob(job.get(), params.get(), &jobID);
  if (err != 0) {
    item->loadState = 0;
    PC_LOG_FAILURE(err);
    return err;
  }
  // The lock has been held since before addJob, so the completion of a very fast job on a worker
  // waits until the id is stored in both places. Otherwise its reset to -1 could be overwritten by
  // an id that is already finished.
  item->jobID = jobID;
  fJobs[job.get()] = jobID;
  // Runs once the job id is stored, so the item just scheduled counts as loading and is not
  // purged.
  if (cancelOthers) purge();
  return 0;
}

void PCDocMgr::loadCmdJobComplete(PCDocLoadJob* job) {
  if (!job) return;
  // The job stays listed until this completion returns: a shut-down meanwhile finds it and waits
  // for it, so no part of the completion runs on a manager already gone.
  struct Unlist {
    PCDocMgr* manager;
    const PCDocLoadJob* job;
    ~Unlist() {
      // The destructor takes the lock itself, as it runs at the return, after the block that held
      // it has closed. The job pointer serves only as a map key here.
      std::lock_guard<std::recursive_mutex> lock(manager->fMutex);
      manager->fJobs.erase(job);
    }
  } unlist{this, job};
  PCDocMsg message;
  {
    std::lock_guard<std::recursive_mutex> lock(fMutex);
    if (!fStarted) return;
    const auto found = fItems.find(job->key);
    if (found != fItems.end()) {
      PCDocItem* item = found->second;
      // After a failed or cancelled load the item keeps its former document, controller and crash
      // backup.
      if (job->result == 0 && job->docCtrlr()) {
        // The full load supersedes the crash backup.
        item->removeBackup();
        item->setDoc(job->doc());
        item->setDocCtrlr(job->docCtrlr());
        item->lrMigrated = job->lrMigrated;
      }
      item->jobID = -1;
    }
    // Only the message is translated: a result of 1007 is sent as 0, though the test above did not
    // treat it as a success, while 1063 stays 1063. Status 0 alone therefore does not prove that
    // the item got a new document.
    message.status = job->result == 1007 ? 0 : job->result;
    message.key = job->key;
    message.resetAll = job->resetAll;
    message.jobCreated = job->jobCreated;
  }
  // Emitted with the lock let go: a direct receiver may call back into the manager.
  emit docReady(message);
  // This job still counts until its completion returns.
  if (fTaskMgr && fTaskMgr->runningJobs() <= 1) {
    // The hub emits on its own thread only.
    HMEmitter* hub = HMEmitter::getSharedInstance();
    if (HMEmitter::onHubThread()) {
      hub->emitDocumentReadyForEditing();
    } else {
      // The signal by name, queued to the hub's thread: a queued functor's hand-over is invisible to
      // the thread checker.
      QMetaObject::invokeMethod(hub, "documentReadyForEditing", Qt::QueuedConnection);
    }
  }
}

void PCDocMgr::purge() {
  std::lock_guard<std::recursive_mutex> lock(fMutex);
  for (auto it = fItems.begin(); it != fItems.end();) {
    if (it->second->canPurge()) {
      it->second->Release();
      // erase returns the following entry, so the loop steps forward itself only when the item
      // stays.
      it = fItems.erase(it);
    } else {
      ++it;
    }
  }
}

void PCDocMgr::clearAll() {
  std::lock_guard<std::recursive_mutex> lock(fMutex);
  for (auto& [key, item] : fItems) item->Release();
  fItems.clear();
}

bool PCDocMgr::docExists(const QVExploreKey& key) {
  QVRef<QVExploreService> catalogue(DocMgrCatalogue());
  if (!catalogue) return false;
  QString guid;
  const int err = catalogue->guidForKey(key, &guid);
  PC_LOG_FAILURE(err);
  // A lookup that succeeds with an empty guid counts as not found.
  return err == 0 && !guid.isEmpty();
}

bool PCDocMgr::docIsLoading(const QVExploreKey& key) {
  std::lock_guard<std::recursive_mutex> lock(fMutex);
  const auto found = fItems.find(key);
  return found != fItems.end() && found->second->isLoading();
}
