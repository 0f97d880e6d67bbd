// The module manager's switching: the requests from buttons, the main entry that opens the
// photos, the switch itself, the personality switch, and the queue of requests that arrive
// while a switch is under way.
#include <QCoreApplication>

#include <algorithm>

#include "HMConduitMgr.h"
#include "HMDoc.h"
#include "HMDocMgr.h"
#include "HMModuleHost.h"
#include "HMOpenInfo.h"
#include "HMPlugin.h"
#include "HMPluginMgr.h"
#include "HMPluginMgrInternal.h"
#include "HMPluginSwitchInfo.h"
#include "HMSettings.h"
#include "HMUtils.h"
#include "KTZHost.h"
#include "KTZPluginInterface.h"
#include "KTZPreset.h"
#include "QVCoreStackPath.h"
#include "QVPhotoLocation.h"
#include "ZarvoMessageBox.h"
#include "ZarvoNestedToolButton.h"

// ---- requests that arrive during a switch ----

namespace {
class HMSwitchDepthScope {
 public:
  explicit HMSwitchDepthScope(int& depth) : fDepth(depth) { ++fDepth; }
  ~HMSwitchDepthScope() { --fDepth; }
  HMSwitchDepthScope(const HMSwitchDepthScope&) = delete;
  HMSwitchDepthScope& operator=(const HMSwitchDepthScope&) = delete;

 private:
  int& fDepth;
};
}  // namespace

void HMPluginMgr::enqueue(QueuedRequest* request) {
  static const char* const kNames[] = {"switchToPluginSlot", "switchToPluginID", "exitPlugin2"};
  const QString target = request->kind == QueuedKind::Slot ? request->key : request->info.pluginID;
  HMPluginMgrNote(
      QStringLiteral("HMPluginMgr::%1() arrived during a switch; it runs when that switch has returned (%2)")
          .arg(QLatin1String(kNames[int(request->kind)]), target));
  fQueued.push_back(request);
}

void HMPluginMgr::runQueuedRequests() {
  if (fSwitchDepth > 0 || fRunningQueue) return;
  fRunningQueue = true;
  while (!fQueued.empty()) {
    QueuedRequest* request = fQueued.front();
    fQueued.pop_front();
    {
      HMSwitchDepthScope scope(fSwitchDepth);
      switch (request->kind) {
        case QueuedKind::Slot:
          switchToPluginSlotNow(request->key);
          break;
        case QueuedKind::PluginID:
          switchToPluginIDNow(request->info);
          break;
        case QueuedKind::Exit:
          exitPlugin2Now(request->mode, request->switchMode, request->ask);
          break;
      }
    }
    delete request;
  }
  fRunningQueue = false;
}

void HMPluginMgr::switchToPluginSlot(QString key) {
  HMPluginMgrAssertMainThread();
  if (isSwitching()) {
    auto* request = new QueuedRequest;
    request->kind = QueuedKind::Slot;
    request->key = key;
    enqueue(request);
    return;
  }
  {
    HMSwitchDepthScope scope(fSwitchDepth);
    switchToPluginSlotNow(key);
  }
  runQueuedRequests();
}

bool HMPluginMgr::switchToPluginID(HMPluginSwitchInfo& info) {
  HMPluginMgrAssertMainThread();
  if (isSwitching()) {
    auto* request = new QueuedRequest;
    request->kind = QueuedKind::PluginID;
    request->info = info;
    enqueue(request);
    return false;
  }
  bool result;
  {
    HMSwitchDepthScope scope(fSwitchDepth);
    result = switchToPluginIDNow(info);
  }
  runQueuedRequests();
  return result;
}

void HMPluginMgr::exitPlugin2(KTZExitMode mode, SwitchPluginMode switchMode, bool ask) {
  HMPluginMgrAssertMainThread();
  if (isSwitching()) {
    auto* request = new QueuedRequest;
    request->kind = QueuedKind::Exit;
    request->mode = mode;
    request->switchMode = switchMode;
    request->ask = ask;
    enqueue(request);
    return;
  }
  {
    HMSwitchDepthScope scope(fSwitchDepth);
    exitPlugin2Now(mode, switchMode, ask);
  }
  runQueuedRequests();
}

// ---- requests ----

void HMPluginMgr::switchToPluginSlotNow(const QString& key) {
  const KTZPluginPersonality entry = fPersonalities.value(key);
  HMPluginSwitchInfo info(entry.moduleID);
  if (fCurPlugin && fCurPlugin->info().pluginID == entry.moduleID) {
    bool allowed = false;
    if (entry.personalityID.isEmpty() || entry.personalityID == fCurPersonality ||
        fCurPlugin->instance()->canSwitchPersonality(allowed) != 0 || !allowed) {
      // The click checked the button; the current one shows checked again.
      updateModuleButtonCheckState();
      return;
    }
    info.personalityOnly = true;
  }
  if (!entry.personalityID.isEmpty()) info.personalityID = entry.personalityID;

  HMDoc* doc = HMDocMgr::sharedInstance()->current();
  if (!info.personalityOnly && doc && !doc->exploreGlobalID().isEmpty() && fCurPlugin &&
      fCurPlugin->info().nonDestructive) {
    const int saved = fCurPlugin->instance()->save();
    if (saved == 1007) {
      if (fEditButton && fCurPlugin->isProcess()) fEditButton->click();
      return;
    }
    logFailure(saved, "HMPluginMgr::switchToPluginSlot() save");
  }
  // The selection logs its own failures; the request goes on without it.
  getSelectionForPluginSwitch(info);
  if (!switchToPluginIDNow(info)) QV_LOG_EVENT(-1);
}

void HMPluginMgr::switchToEdit(const QVCoreStackPath& path) {
  QString personality;
  switch (path.groupID()) {
    case PCModel::kGroupEffects:
      personality = HMConstants::kQVKTZPluginIDDovraEffects;
      break;
    case PCModel::kGroupPortrait:
      personality = HMConstants::kQVKTZPluginIDDovraPortrait;
      break;
    case PCModel::kGroupAdjustment:
      personality = HMConstants::kQVKTZPluginIDLocalAdjustments;
      break;
    case PCModel::kGroupSky:
      personality = HMConstants::kQVKTZPluginIDZandrel;
      break;
    default:
      personality = HMHostConfig::sharedInstance()->effectsStandalone() ? HMConstants::kQVKTZPluginIDDovraEffects
                                                                        : HMConstants::kQVKTZPluginIDDevelop;
  }
  const KTZPluginPersonality entry = fPersonalities.value(personality);
  HMPluginSwitchInfo info(entry.moduleID);
  info.personalityID = entry.personalityID;
  info.personalityOnly = true;
  info.stackPath = path;
  getSelectionForPluginSwitch(info);
  if (!switchToPluginID(info)) QV_LOG_EVENT(-1);
}

void HMPluginMgr::switchToDefaultPlugin() {
  HMPluginSwitchInfo info(HMSettings::sharedInstance()->hostPluginID());
  // The default module already current is not left and entered again: the request hands it
  // nothing (the launch makes the browse module current before the first open asks for it).
  if (fCurPlugin && fCurPlugin->info().pluginID == info.pluginID) return;
  switchToPluginID(info);
}

// ---- the main entry ----

namespace {
bool HMAnyPhotoOpen(const QList<_KTZRunInfoPhoto>& photos, QVPhotoLocation** outFirst) {
  for (const _KTZRunInfoPhoto& photo : photos) {
    if (photo.location && HMDocMgr::sharedInstance()->docWithInfo(photo.location)) {
      *outFirst = photo.location;
      return true;
    }
  }
  return false;
}

// The name of the target in the "already open" warning: its product key, or the name of the
// personality the request names.
QString HMTargetDisplayName(HMPlugin* target, const QString& personalityID) {
  if (!target->info().productKey.isEmpty()) return target->info().productKey;
  for (const KTZPluginPersonality& personality : target->info().personalities)
    if (personality.personalityID == personalityID) return personality.name;
  return QString();
}
}  // namespace

bool HMPluginMgr::switchToPluginIDNow(HMPluginSwitchInfo& info) {
  HMHostConfig* config = HMHostConfig::sharedInstance();
  HMDocMgr* docs = HMDocMgr::sharedInstance();
  HMPlugin* target = pluginForID(info.pluginID);
  if (!target && !info.pluginID.isEmpty())
    HMPluginMgrNote(QStringLiteral("HMPluginMgr::switchToPluginID() no module %1: ignored").arg(info.pluginID));
  if (target && info.personalityID.isEmpty() && info.pluginID != target->info().pluginID)
    info.personalityID = info.pluginID;

  bool opened = false;
  if (!info.photos.isEmpty()) {
    QList<_KTZRunInfoPhoto> usable = HMUtils::getFilesInList(info.photos);
    if (usable.size() != info.photos.size()) {
      ZarvoMessageBox::warning(nullptr,
                               QCoreApplication::translate("HMPluginMgr", "Warning: Subdirectories Not Processed"),
                               QCoreApplication::translate(
                                   "HMPluginMgr",
                                   "Your selection contains a folder. The folder and its contents will not be used. If "
                                   "you would like to use the contents of a folder, open the folder and select the "
                                   "photos inside."),
                               QMessageBox::Ok);
    }
    if (usable.isEmpty()) return false;
    std::reverse(usable.begin(), usable.end());

    HMDoc* doc = docs->current();
    if (doc && fCurPlugin && fCurPlugin->info().nonDestructive && target && !target->info().nonDestructive)
      doc->markedForClosing = true;

    HMOpenInfo open;
    for (const _KTZRunInfoPhoto& photo : usable) open.addDoc(photo.location, photo.target, photo.asLayer);
    open.setDocContexts(info.docContexts);
    open.pluginID = info.pluginID;
    open.homePluginID = info.homePluginID;

    bool openDocuments = true;
    if (fCurPlugin && fCurPlugin->isBrowse() && target && target->info().nonDestructive) {
      QVPhotoLocation* first = nullptr;
      if (HMAnyPhotoOpen(usable, &first)) {
        ZarvoMessageBox::warning(
            nullptr, QCoreApplication::translate("HMPluginMgr", "Warning: File already open in Layers"),
            QCoreApplication::translate("HMPluginMgr",
                                        "The photo %1 is already open in Layers. Please close it before continuing, "
                                        "or access %2 while in Layers.")
                .arg(first->path().filename(), HMTargetDisplayName(target, info.personalityID)),
            QMessageBox::Ok);
        return false;
      }
    } else if (fCurPlugin && fCurPlugin->isBrowse() && target && target->isResize()) {
      open.browseToResize = true;
    } else if (fCurPlugin && fCurPlugin->isProcess() && target && target->isResize()) {
      open.editToResize = true;
    } else if (target && target->isHDR()) {
      openDocuments = false;
    }
    if (target && target->info().loadsOwnPhotos) openDocuments = false;

    if (openDocuments) {
      HMConduitMgr* conduit = HMConduitMgr::sharedInstance();
      const bool effectsForCatalogueHost =
          config->effectsStandalone() && (conduit->hostIsLightroom() || conduit->hostIsCaptureOne());
      const bool resizeSingleEdit = config->resizeStandalone() && fEditSingleImage;
      if (effectsForCatalogueHost || resizeSingleEdit) {
        open.setActionNoUI(1);
        open.editOptions.smart = false;
        if (effectsForCatalogueHost) open.sourceKind = 2;
      }
      if (docs->loadDocs(open) == 0) {
        if (doc) doc->markedForClosing = false;
        return false;
      }
      opened = true;
    }
  }

  info.plugin = target;
  if (target && target->info().editsPhotos && fModuleHost && !fModuleHost->shouldSwitchToPlugin(info)) {
    if (opened) docs->close(0);
    return false;
  }
  // The switch logs its own failures, once, where they arise.
  switchToPlugin(info);
  return true;
}

// ---- the switch ----

int HMPluginMgr::switchToPlugin(HMPluginSwitchInfo& info) {
  HMPluginMgrAssertMainThread();
  HMPlugin* target = info.plugin;
  HMDoc* doc = HMDocMgr::sharedInstance()->current();
  if (target) {
    if (!(fCurPlugin && fCurPlugin->isProcess()) && fHost) fHost->setShowPreviewEnabled(true);
    // The preset's extended data belongs to a document; without one there is nothing to load it for.
    if (info.preset && doc) {
      const int loaded = info.preset->loadExtendedData(doc->hasDocOption16Bit(), doc->depth());
      if (loaded != 0) {
        ZarvoMessageBox box(QCoreApplication::translate("HMPluginMgr", "Cannot Edit Smart Photo"),
                            QCoreApplication::translate("HMPluginMgr",
                                                        "The Smart Photo cannot be edited. It may be damaged or from "
                                                        "an unsupported version."));
        box.setIcon(QMessageBox::Warning);
        box.setStandardButtons(QMessageBox::Ok);
        box.setInformativeText(QString());
        box.exec();
        logFailure(loaded, "HMPluginMgr::switchToPlugin() preset");
        return loaded;
      }
    }
    KTZRunInfo& run = target->runInfo();
    run.activationReason = info.activationReason;
    if (doc && target->info().nonDestructive) {
      const int stored = getPresetForPhoto(doc->exploreGlobalID(), target->info().pluginID, run);
      if (stored != 0) return stored;  // logged by getPresetForPhoto
    } else {
      run.setPreset(info.preset);
    }
    run.smartFilter = info.smartFilter;
    run.applyAtOnce = info.automation;
    run.clearPhotos();
    if (target->info().loadsOwnPhotos || target->isHDR())
      for (_KTZRunInfoPhoto photo : info.photos) run.addPhoto(photo);
  }

  if (HMPlugin* current = fCurPlugin) {
    if (current == target && !current->isBrowseOrBrowseLite()) {
      if (info.personalityOnly)
        switchPersonality(info);
      else if (requiresHandleFiles(info))
        current->instance()->handleFiles(info.files);
      return 0;
    }
    if (!current->instance()->shouldDeactivate(current->runInfo(), current->exitMode())) {
      updateModuleButtonCheckState();
      return 0;
    }
    const int left = deactivatePlugin(info);
    if (HMHostConfig::sharedInstance()->stelvoStandalone() && left == 1007) return 0;
  }

  if (requiresEnvironmentSwitch(info)) changeEnvironment(info);
  activatePlugin(info);
  if (fCurPlugin) handleFiles(info);
  return 0;
}

int HMPluginMgr::switchPersonality(HMPluginSwitchInfo& info) {
  if (fModuleHost && fModuleHost->isClosing()) return 0;
  HMPlugin* current = fCurPlugin;
  if (!current) return 0;
  const QString key = info.personalityID.isEmpty() ? info.pluginID : info.personalityID;
  KTZRunInfo& run = current->runInfo();
  run.personalityID = key;
  delete run.settings;
  run.settings = HMUtils::CreateSettingsForProductByID(key);
  run.stackPath = info.stackPath;
  const int result = current->instance()->switchPersonality(run);
  fCurPersonality = run.personalityID;
  updateModuleButtonCheckState();
  return result;
}

// ---- environment and files ----

bool HMPluginMgr::requiresEnvironmentSwitch(HMPluginSwitchInfo& info) const {
  if (!fModuleHost) return false;
  const QString environment = info.plugin ? info.plugin->info().environment : kKTZPluginEnvironmentLayers;
  return environment != fModuleHost->pluginEnvironment();
}

void HMPluginMgr::changeEnvironment(HMPluginSwitchInfo& info) {
  if (!fModuleHost) return;
  fModuleHost->setPluginEnvironment(info.plugin ? info.plugin->info().environment : kKTZPluginEnvironmentLayers);
}

bool HMPluginMgr::requiresHandleFiles(HMPluginSwitchInfo& info) const {
  return info.plugin && info.plugin->info().acceptsFiles && !info.files.isEmpty();
}

int HMPluginMgr::handleFiles(HMPluginSwitchInfo& info) {
  if (!fCurPlugin || !fCurPlugin->instance()) return 0;
  return fCurPlugin->instance()->handleFiles(info.files);
}
