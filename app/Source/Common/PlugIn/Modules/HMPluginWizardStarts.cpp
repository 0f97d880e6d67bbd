// The wizard's starts: the photos of a switch from the queued files, the question whether
// several files become one photo's layers, and the five operations that run through a module
// switch.
#include <QFileInfo>

#include "BLCtrlr.h"
#include "CBaseCore.h"
#include "HMDocEditOptions.h"
#include "HMDocMgr.h"
#include "HMConstants.h"
#include "HMHostConfig.h"
#include "HMOpenInfo.h"
#include "HMPluginMgr.h"
#include "HMPluginMgrInternal.h"
#include "HMPluginSwitchInfo.h"
#include "HMPluginWizard.h"
#include "HMPluginWizardFileDesc.h"
#include "QVExploreService.h"
#include "QVPhotoLocation.h"
#include "QVPhotoLocationFactory.h"

int HMPluginWizard::getsDocsForSwitch(HMPluginSwitchInfo& info, HMPluginWizardFileDescs& files) {
  QVExploreService* service = QVExploreService::sharedInstanceAddRef();
  QVRef<QVExploreService> held(service);
  for (int i = 0; i < files.size(); ++i) {
    const QVQtPath& path = files.at(i)->path;
    bool found = false;
    int err = service ? service->discoverPhoto(path, &found) : 1036;
    // A file that is not there, or not a photo, is not found.
    if (err == 0 && !found) err = 1026;
    QVPhotoLocation* location = nullptr;
    if (err == 0) err = QVPhotoLocationFactory::initialize(path, &location);
    if (err != 0) {
      if (err != 1007) {
        HMPluginMgrLog(err, QStringLiteral("HMPluginWizard::getsDocsForSwitch() %1").arg(path.path()));
        QV_LOG_EVENT(err);
      }
      return err;
    }
    info.addDoc(location, i == 0, i != 0);
    location->Release();
  }
  return 0;
}

int HMPluginWizard::switchWithRun(HMPluginSwitchInfo& info) {
  info.init(fPluginID);
  info.personalityID = fPersonalityID;
  info.setPreset(fPreset);
  HMPluginMgr* manager = HMPluginMgr::sharedInstance();
  // An unknown module would only leave the active one: the switch fails.
  if (!manager->pluginForID(fPluginID) || !manager->switchToPluginID(info)) {
    // The switch failed: nothing waits for a deactivation.
    HMPluginMgrLog(-1, QStringLiteral("HMPluginWizard: the switch to %1 failed").arg(fPluginID));
    stop(false);
    return -1;
  }
  return 0;
}

int HMPluginWizard::askLayersOrNewPhotos(HMPluginWizardFileDescs& files, bool& outAsLayers) {
  outAsLayers = true;
  if (files.size() < 2) return 0;
  HMPluginSwitchInfo found;
  const int err = getsDocsForSwitch(found, files);
  if (err != 0) return err;
  // The document manager's question for photos sent to the layered editor. The host's copies are
  // asked about as the user's own photos are: the host's options say how each file is written,
  // not whether the files become one photo.
  HMOpenInfo request(found.photos);
  request.pluginID = HMConstants::kQVKTZPluginIDDovraLayers;
  request.sourceKind = 1;
  request.askEditOptions = false;
  HMDocEditOptions options;
  if (!HMDocMgr::sharedInstance()->acquireEditOptions(request, options)) return 1007;
  outAsLayers = options.action == 2;
  return 0;
}

int HMPluginWizard::startOpenAsLayers(HMPluginWizardFileDescs& files) {
  if (refuseSecondStart("startOpenAsLayers")) return 1003;
  const QString personality = HMHostConfig::sharedInstance()->effectsStandalone()
                                  ? HMConstants::kQVKTZPluginIDDovraEffects
                                  : HMConstants::kQVKTZPluginIDDevelop;
  bool asLayers = true;
  const int asked = askLayersOrNewPhotos(files, asLayers);
  if (asked != 0) return asked;
  if (!asLayers) {
    // New photos: each file opens as a photo of its own, one after the other, and is written
    // when the user is done with it.
    init(kOperationBatchPauseOnEveryFile, HMConstants::kQVKTZPluginIDProcess, personality);
    fFileDescs = files;
    connectDeactivation();
    runPluginOnNextFile();
    return 0;
  }
  init(kOperationOpenAsLayers, HMConstants::kQVKTZPluginIDProcess, personality);
  fFileDescs = files;
  HMPluginSwitchInfo info;
  const int err = getsDocsForSwitch(info, files);
  if (err != 0) {
    stop(false);
    return err;
  }
  HMPluginMgr::sharedInstance()->setPluginsEnabled(false, -1);
  connectDeactivation();
  return switchWithRun(info);
}

int HMPluginWizard::startEditSingleImage(HMPluginWizardFileDescs& files, const QString& module,
                                         const QString& personality) {
  if (refuseSecondStart("startEditSingleImage")) return 1003;
  init(kOperationEditSingleImage, module, personality);
  if (!files.isEmpty()) fFileDescs.append(files.at(0));
  HMPluginSwitchInfo info;
  const int err = getsDocsForSwitch(info, files);
  if (err != 0) {
    stop(false);
    return err;
  }
  connectDeactivation();
  return switchWithRun(info);
}

int HMPluginWizard::startEditHDR(HMPluginWizardFileDescs& files, const QString& module, const QString& personality,
                                 const QVQtPath& outputPath) {
  if (refuseSecondStart("startEditHDR")) return 1003;
  init(kOperationEditHDR, module, personality);
  if (!files.isEmpty()) fFileDescs.append(files.at(0));
  fHdrOutputPath = outputPath;
  const int started =
      BLCtrlr::sharedInstance()->runHDRConduit(files.paths(), [this](const QString&, const QVExploreKey& key) {
    QVPhotoLocation* location = nullptr;
    const int made = QVPhotoLocationFactory::initialize(key, &location);
    if (made != 0) return made;
    QVRef<QVPhotoLocation> held(location);
    fHdrTempPath = location->path();
    connectDeactivation();
    HMPluginSwitchInfo info(HMConstants::kQVKTZPluginIDProcess);
    info.personalityID = HMConstants::kQVKTZPluginIDDevelop;
    info.addDoc(location, true, false);
    HMPluginMgr::sharedInstance()->switchToPluginID(info);
    return 0;
  });
  if (started != 0) {
    if (started != 1007) HMPluginMgrLog(started, QStringLiteral("HMPluginWizard::startEditHDR() "));
    stop(false);
    return started;
  }
  return 0;
}

int HMPluginWizard::startBatchPauseOnFirstFile(HMPluginWizardFileDescs& files, const QString& module,
                                               const QString& personality) {
  if (refuseSecondStart("startBatchPauseOnFirstFile")) return 1003;
  init(kOperationBatchPauseOnFirstFile, module, personality);
  fFileDescs = files;
  HMPluginWizardFileDescs first;
  if (!files.isEmpty()) first.append(files.at(0));
  HMPluginSwitchInfo info;
  const int err = getsDocsForSwitch(info, first);
  if (err != 0) {
    stop(false);
    return err;
  }
  connectDeactivation();
  if (module == HMConstants::kQVKTZPluginIDResize) {
    runPluginOnNextFile();
    return 0;
  }
  return switchWithRun(info);
}

int HMPluginWizard::startBatchPauseOnEveryFile(HMPluginWizardFileDescs& files, const QString& module,
                                               const QString& personality) {
  if (refuseSecondStart("startBatchPauseOnEveryFile")) return 1003;
  init(kOperationBatchPauseOnEveryFile, module, personality);
  fFileDescs = files;
  connectDeactivation();
  runPluginOnNextFile();
  return 0;
}
