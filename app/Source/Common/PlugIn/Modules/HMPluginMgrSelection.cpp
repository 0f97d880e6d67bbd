// What a switch carries over: the current module's selection as the request's photos, and the
// photo's stored settings as the preset of a non-destructive module's run.
#include "HMDoc.h"
#include "HMDocMgr.h"
#include "HMPlugin.h"
#include "HMPluginMgr.h"
#include "HMPluginMgrInternal.h"
#include "HMPluginSwitchInfo.h"
#include "KTZDocContextMap.h"
#include "KTZPluginInterface.h"
#include "KTZPreset.h"
#include "QVExploreService.h"
#include "QVNDService.h"
#include "QVPhotoLocationFactory.h"

namespace {
// Whether the request's id names the module `moduleID`, directly or through a personality.
bool HMRequestTargets(const HMPluginMgr& manager, const QString& id, const QString& moduleID) {
  if (id == moduleID) return true;
  HMPlugin* plugin = manager.pluginForID(id);
  return plugin && plugin->info().pluginID == moduleID;
}
}  // namespace

int HMPluginMgr::getSelectionForPluginSwitch(HMPluginSwitchInfo& info) {
  HMPlugin* current = fCurPlugin;
  if (!current || !current->instance()) return 0;
  const QString& target = info.pluginID;
  const bool toLayers = HMRequestTargets(*this, target, HMConstants::kQVKTZPluginIDDovraLayers);
  const bool toResize = HMRequestTargets(*this, target, HMConstants::kQVKTZPluginIDResize);
  const bool toEdit = HMRequestTargets(*this, target, HMConstants::kQVKTZPluginIDProcess);
  const bool toBrowse = HMRequestTargets(*this, target, HMConstants::kQVKTZPluginIDBrowse);

  QList<QVExploreKey> keys;
  KTZDocContextMap* contexts = nullptr;
  HMDoc* doc = HMDocMgr::sharedInstance()->current();
  if (current->isProcess() && (toLayers || toResize) && doc) {
    if (toLayers || (doc->homePluginID == HMConstants::kQVKTZPluginIDBrowse && toResize))
      keys.append(doc->exploreKey());
    info.homePluginID = doc->homePluginID;
  } else {
    const int result = current->instance()->filesToOpenOnSwitch(keys, contexts);
    if (result != 0) {
      logFailure(result, "HMPluginMgr::getSelectionForPluginSwitch()");
      if (contexts) contexts->Release();
      return result;
    }
  }

  if (current->isBrowse() && (toResize || toEdit) && !keys.isEmpty()) keys = QList<QVExploreKey>{keys.last()};

  if (!((current->isProcess() && (toBrowse || toEdit)) || keys.isEmpty())) {
    QList<QVPhotoLocation*> locations;
    const int result = QVPhotoLocationFactory::initialize(keys, locations);
    if (result != 0) {
      logFailure(result, "HMPluginMgr::getSelectionForPluginSwitch() locations");
      if (contexts) contexts->Release();
      return result;
    }
    for (QVPhotoLocation* location : locations) {
      info.addDoc(location, false, false);
      location->Release();
    }
  }
  if (contexts) {
    info.setDocContexts(contexts);
    contexts->Release();
  }
  return 0;
}

int HMPluginMgr::getPresetForPhoto(const QString& globalID, const QString& pluginID, KTZRunInfo& runInfo) {
  QVExploreService* service = fExploreService ? fExploreService : QVExploreService::sharedInstance();
  if (!service || !QVExploreService::sRunning || QVExploreService::sAboutToShutdown) {
    QV_LOG_EVENT(1063);
    return 1063;
  }
  if (globalID.isEmpty()) return 0;
  QVNDSettingRecord* record = nullptr;
  const int result = QVNDService::getSettingForPhotoCopy(globalID, pluginID, &record);
  if (result != 0) {
    logFailure(result, "HMPluginMgr::getPresetForPhoto()");
    return result;
  }
  if (record && !record->data().isEmpty()) {
    QVQtCF::Ref<CFDataRef> data(
        CFDataCreate(nullptr, reinterpret_cast<const UInt8*>(record->data().constData()), record->data().size()));
    QVRef<KTZPreset> preset(new KTZPreset);
    preset->setInfo(data.get());
    runInfo.setPreset(preset.get());
  }
  if (record) record->Release();
  return 0;
}
