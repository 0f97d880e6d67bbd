// The test module: journals each call and answers as the test set it.
#include "PlaceholderModule.h"

#include "HMDoc.h"
#include "HMDocMgr.h"
#include "HMOpenInfo.h"
#include "KTZDocContextMap.h"
#include "KTZDocSaveMsg.h"
#include "KTZRunInfo.h"
#include "KTZSettings.h"
#include "ModuleJournal.h"
#include "QVCoreStackDocBuilder.h"
#include "QVCoreStackDocCtrlr.h"
#include "QVPhotoLocation.h"

namespace moduletest {

// Plays a plug-in module whose answers come from public fields, so a test steers the caller by
// setting them and afterwards reads back what was passed in. Apart from info and
// filesToOpenOnSwitch, the interface calls write a journal entry under their own name, with the
// exit mode as third argument where the call has one. The settings taken by startup belong to the
// module: they are freed by the next startup, by shutdown or here.
PlaceholderModule::~PlaceholderModule() { delete settings; }

int PlaceholderModule::info(KTZPluginInfo& info) {
  info = description;
  return 0;
}

// The settings are kept even when startupResult reports a failure. A repeated startup frees the
// earlier object before storing the new one, so it must be handed a different object.
int PlaceholderModule::startup(KTZHost* startHost, KTZSettings* startSettings) {
  ModuleJournal::shared().add(QStringLiteral("startup"), id(), -1,
                              startSettings ? QStringLiteral("settings") : QStringLiteral("no settings"));
  host = startHost;
  delete settings;
  settings = startSettings;
  return startupResult;
}

int PlaceholderModule::shutdown() {
  ModuleJournal::shared().add(QStringLiteral("shutdown"), id());
  delete settings;
  // Cleared so that the destructor or a later startup does not delete the same object twice.
  settings = nullptr;
  return 0;
}

int PlaceholderModule::activate(KTZRunInfo& runInfo) {
  ++activations;
  // Only the address is kept, so lastRunInfo can be read no longer than the caller's run info
  // lives.
  lastRunInfo = &runInfo;
  ModuleJournal::shared().add(QStringLiteral("activate"), id(), -1, runInfo.personalityID);
  // The hook runs before activateResult is read, so it can still change the answer of this very
  // call.
  if (onActivate) onActivate(runInfo);
  return activateResult;
}

int PlaceholderModule::deactivate(KTZRunInfo& runInfo, KTZExitMode mode) {
  lastRunInfo = &runInfo;
  ModuleJournal::shared().add(QStringLiteral("deactivate"), id(), int(mode), runInfo.nextModuleID);
  if (onDeactivate) onDeactivate();
  // The hook has already run, so the current document is the one it left behind. With another exit
  // mode, no current document or a nonzero builder result nothing is handed over, and
  // deactivateResult is returned all the same.
  if (handControllerOnDone && mode == kKTZExitModeApply)
    if (HMDoc* doc = HMDocMgr::sharedInstance()->current()) {
      QVCoreStackDocCtrlr* controller = nullptr;
      if (QVCoreStackDocBuilder::makeDocCtrlr(doc->nativeDoc(), nullptr, doc->exploreKey(), 1, doc->layerCount() > 1,
                                              false, true, nullptr, controller) == 0) {
        runInfo.setDocCtrlr(controller);
        // Released only after the run info was given the controller, as this method keeps no
        // reference of its own.
        controller->Release();
      }
    }
  return deactivateResult;
}

bool PlaceholderModule::shouldDeactivate(KTZRunInfo& /*runInfo*/, KTZExitMode mode) {
  ModuleJournal::shared().add(QStringLiteral("shouldDeactivate"), id(), int(mode));
  return deactivateAllowed;
}

int PlaceholderModule::canSwitchPersonality(bool& allowed) {
  ModuleJournal::shared().add(QStringLiteral("canSwitchPersonality"), id());
  // Filled in even when canSwitchResult is nonzero, so a test can set the permission and the
  // result apart.
  allowed = personalitySwitchAllowed;
  return canSwitchResult;
}

int PlaceholderModule::switchPersonality(KTZRunInfo& runInfo) {
  ModuleJournal::shared().add(QStringLiteral("switchPersonality"), id(), -1, runInfo.personalityID);
  return switchPersonalityResult;
}

int PlaceholderModule::save() {
  ModuleJournal::shared().add(QStringLiteral("save"), id());
  return saveResult;
}

int PlaceholderModule::filesToOpenOnSwitch(QList<QVExploreKey>& keys, KTZDocContextMap*& contexts) {
  keys = selection;
  contexts = nullptr;
  if (selectionWithContexts) {
    // A new map is made on each such call and not kept here, so freeing it falls to the caller.
    contexts = new KTZDocContextMap;
    contexts->insert(QStringLiteral("context"), QVariant(id()));
  }
  return selectionResult;
}

int PlaceholderModule::handleFiles(const QList<QVQtPath>& paths) {
  ModuleJournal::shared().add(QStringLiteral("handleFiles"), id(), -1, QString::number(paths.size()));
  handledFiles.append(paths);
  return 0;
}

void PlaceholderModule::docDidSave(const KTZDocSaveMsg& msg) {
  ModuleJournal::shared().add(QStringLiteral("docDidSave"), id(), -1, msg.path().path() + QLatin1Char('|') + msg.name());
}

int PlaceholderModule::importPresets(const QList<QVQtPath>& paths) {
  ModuleJournal::shared().add(QStringLiteral("importPresets"), id(), -1, QString::number(paths.size()));
  importedPresets.append(paths);
  return 0;
}

void PlaceholderModule::docWillSave() { ModuleJournal::shared().add(QStringLiteral("docWillSave"), id()); }

int PlaceholderModule::apply(KTZBatchInfo& batchInfo) {
  ModuleJournal::shared().add(QStringLiteral("apply"), id(), -1, batchInfo.pluginID);
  // The list is shared with createResizeImage, so mixed calls stand in it in call order.
  batchInfos.append(batchInfo);
  return applyResult;
}

int PlaceholderModule::createResizeImage(KTZBatchInfo& batchInfo) {
  ModuleJournal::shared().add(QStringLiteral("createResizeImage"), id());
  batchInfos.append(batchInfo);
  return resizeImageResult;
}

int PlaceholderModule::openDoc2(QVPhotoLocation* location, KTZRunInfo& /*runInfo*/) {
  const QString path = location ? location->path().path() : QString();
  ModuleJournal::shared().add(QStringLiteral("openDoc2"), id(), -1, path);
  openedLocations.append(path);
  // A nonzero openDocResult wins over loading. With openDocResult 0 and opensHandedDocs off, the
  // call returns 0 without loading anything.
  if (openDocResult != 0 || !location || !opensHandedDocs) return openDocResult;
  HMOpenInfo request;
  request.addDoc(location, true, false);
  request.setActionNoUI(1);
  request.pluginID = id();
  // The load count becomes a result code: 1 loaded document gives 0, none gives 1026.
  return HMDocMgr::sharedInstance()->loadDocs(request) > 0 ? 0 : 1026;
}

int PlaceholderModule::closeDoc(KTZRunInfo& /*runInfo*/, KTZExitMode exitMode) {
  ModuleJournal::shared().add(QStringLiteral("closeDoc"), id(), int(exitMode));
  return closeDocResult;
}

// Shares closeDocResult with closeDoc, so only the journal name tells the two apart.
int PlaceholderModule::closeDoc2(KTZRunInfo& /*runInfo*/, KTZExitMode exitMode) {
  ModuleJournal::shared().add(QStringLiteral("closeDoc2"), id(), int(exitMode));
  return closeDocResult;
}

}  // namespace moduletest
