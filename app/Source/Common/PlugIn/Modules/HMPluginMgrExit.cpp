// Leaving a module: the deactivation with its exit mode, preset and document steps, and the
// exit requests of modules and hosts that choose where the switch goes.
#include <QCoreApplication>

#include "HMBatchMgr.h"
#include "HMConduitMgr.h"
#include "HMDoc.h"
#include "HMDocMgr.h"
#include "HMEmitter.h"
#include "HMModuleHost.h"
#include "HMPlugin.h"
#include "HMPluginDeactivateInfo.h"
#include "HMPluginMgr.h"
#include "HMPluginMgrInternal.h"
#include "HMPluginSwitchInfo.h"
#include "HMPluginWizard.h"
#include "HMProxyMgr.h"
#include "HMToolManager.h"
#include "HMUtils.h"
#include "KTZHost.h"
#include "KTZPluginInterface.h"
#include "KTZPluginTransaction.h"
#include "KTZPreset.h"
#include "KTZSettings.h"
#include "ZarvoMessageBox.h"

// Takes the current module out of service and leaves fCurPlugin null for activatePlugin() to fill.
// The result of the module's deactivate() steers the rest: a failure turns the exit into a cancel
// before preset and document are handled.
int HMPluginMgr::deactivatePlugin(HMPluginSwitchInfo& info) {
  HMPluginMgrAssertMainThread();
  HMPlugin* current = fCurPlugin;
  if (!current || !current->instance()) return 0;
  HMHostConfig* config = HMHostConfig::sharedInstance();
  HMDocMgr* docs = HMDocMgr::sharedInstance();
  KTZRunInfo& run = current->runInfo();

  // 1-2. The exit mode: the module's own, or the default of its kind.
  HMPluginDeactivateInfo deactivated;
  HMDoc* doc = docs->current();
  fPrevPlugin = current;
  if (fHost) fHost->setApplyButtonsEnabled(false);
  // Keeps the mode that was set before this call, while a default may replace none in the next
  // lines. The proxy test and the record sent at the end need to tell the two apart.
  const KTZExitMode before = current->exitMode();
  KTZExitMode mode = before;
  if (mode == kKTZExitModeNone) mode = current->info().nonDestructive ? kKTZExitModeNonDestructive : kKTZExitModeApply;
  current->setExitMode(mode);
  run.nextModuleID = info.pluginID;
  // Outside a Photoshop-style host the effects edition turns apply into a non-destructive exit, so
  // the steps below that depend on apply, such as saving the preset's extended data, are passed
  // over.
  if (config->effectsStandalone() && !KTZRunInfo::isPhotoshopStyleHost(run.conduitHost) && mode == kKTZExitModeApply) {
    HMPluginMgrNote(QStringLiteral("HMPluginMgr::deactivatePlugin() line 649 took virtual apply path"));
    mode = kKTZExitModeNonDestructive;
    current->setExitMode(mode);
  }

  // 3. The module leaves; in the noise-reduction edition a cancel keeps it.
  int result = current->instance()->deactivate(run, mode);
  if (config->stelvoStandalone() && result == 1007) {
    if (fHost) fHost->setApplyButtonsEnabled(true);
    return 1007;
  }
  run.nextModuleID.clear();
  run.setEditSingleImage(false);
  run.setSaveIntermediateFiles(false);
  // From here on a mode of apply implies that deactivate() returned 0.
  if (result != 0) {
    mode = kKTZExitModeCancel;
    current->setExitMode(mode);
  }
  if (fModuleHost) fModuleHost->verifyUnregisteredAboutToTriggerShortcuts();
  delete run.settings;
  run.settings = nullptr;

  // 4. The preset of the run.
  KTZPreset* preset = run.preset();
  if (preset && mode == kKTZExitModeCancel && !current->info().nonDestructive) preset->clearExtendedData();
  if (preset && mode == kKTZExitModeApply && doc)
    result = preset->saveExtendedData(doc->hasDocOption16Bit(), static_cast<int>(doc->originalDepth()));
  if (mode == kKTZExitModeApply && isCurPluginProxyPlugin() && !HMProxyMgr::hasScriptingParams() && preset)
    HMProxyMgr::updateScriptingParams(preset);

  // 5. The document. Its paths are read before it is closed: closing may delete it.
  if (before != kKTZExitModeNone && HMProxyMgr::isRunning()) {
    const bool homeless = !doc || doc->homePluginID.isEmpty();
    if (doc) doc->setDocDirty(false);
    HMProxyMgr::runCompleted(preset, mode);
    if (doc) docs->close(0);
    if (homeless) HMUtils::conduitQuitOrHideApp();
  } else if (doc) {
    HMPlugin* home = pluginForID(doc->homePluginID);
    HMPlugin* target = info.plugin;
    const bool toBrowser = target && target->isBrowseOrBrowseLite();
    const QVQtPath originalPath = doc->originalPath();
    const QVQtPath docPath = doc->docPath();
    if ((home && home->isBrowseOrBrowseLite() && !current->info().isBrowser && toBrowser) ||
        ((current->info().nonDestructive || current->isResize()) && toBrowser)) {
      if (mode == kKTZExitModeApply) {
        // Gives 1, except for a single-image edit in the resize edition, which gives 0.
        const int option = (!config->resizeStandalone() || !fEditSingleImage) ? 1 : 0;
        if (docs->close(option) && fTransaction) fTransaction->updateItemCompleted(originalPath, docPath);
      } else {
        docs->close(0);
      }
    } else if (current->isResize() && target && mode == kKTZExitModeApply) {
      // Resize applied on the way to a module that isn't a browser: the document is saved without
      // being closed here, and its current path becomes the original one. The transaction still
      // gets the old original path, read above.
      result = docs->save(doc);
      if (result == 0) {
        doc->setOriginalPath(docPath);
        if (fTransaction) fTransaction->updateItemCompleted(originalPath, docPath);
      }
    }
  }
  docs->closeMarkedDoc();

  // 6. The record of the module left, and the module's run emptied.
  deactivated.exitMode = before;
  deactivated.pluginID = current->info().pluginID;
  deactivated.setPreset(preset);
  deactivated.setDocCtrlr(run.docCtrlr());
  // Sent while fCurPlugin still names the module; pluginDeactivated follows once that field is
  // null and the run is emptied, which is why the record took preset and controller first.
  emit pluginAboutToSwitch(current);
  run.setPreset(nullptr);
  run.setTransaction(nullptr);
  run.setDocCtrlr(nullptr);
  fCurPlugin = nullptr;
  fCurPersonality.clear();
  if (fHost)
    if (HMToolManager* tools = HMToolManager::fromHost(fHost->toolManager())) tools->RemoveAllTools();
  // With no current module the selection counts as empty, so outside a host run the modules that
  // edit photos can be enabled only while a document is open.
  setPluginsEnabled(fSwitchingAllowed, -1);
  emit pluginDeactivated(deactivated);
  if (result != 0 && result != 1007) HMPluginMgrLog(result, QStringLiteral("HMPluginMgr::deactivatePlugin() "));
  return result;
}

void HMPluginMgr::exitPlugin(KTZExitMode mode) { exitPlugin2(mode, kSwitchPluginModeUser, true); }

void HMPluginMgr::exitPlugin2Now(KTZExitMode mode, SwitchPluginMode /*switchMode*/, bool ask) {
  HMPluginSwitchInfo info;
  HMPlugin* current = fCurPlugin;
  if (!current) return;
  if (ask && mode == kKTZExitModeCancel && current->info().confirmCancel) {
    const bool changes = fTransaction && fTransactionChanges > 0;
    const QMessageBox::StandardButtons buttons = changes
                                                     ? (QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel)
                                                     : (QMessageBox::Ok | QMessageBox::Cancel);
    ZarvoMessageBox box(HMHostConfig::sharedInstance()->productName(),
                        QCoreApplication::translate(
                            "HMPluginMgr", "Are you sure you want to cancel editing?\n\nAny work will be lost."));
    box.setIcon(QMessageBox::Question);
    box.setStandardButtons(buttons);
    box.setDefaultButton(QMessageBox::Cancel);
    const int answer = box.exec();
    if (answer == QMessageBox::Cancel) return;
    // Save turns the cancel into an apply; OK and Discard both go on as a cancel. The Cancel
    // button has already returned, with the module's exit mode untouched.
    mode = answer == QMessageBox::Save ? kKTZExitModeApply : kKTZExitModeCancel;
  }
  // Must precede the switch: deactivatePlugin() reads it back as the module's own mode.
  current->setExitMode(mode);

  if (HMBatchMgr::sharedInstance()->isRunning()) {
    switchToPlugin(info);
    return;
  }
  HMConduitMgr* conduit = HMConduitMgr::sharedInstance();
  if (conduit->isBusy()) {
    const bool single = fModuleHost && fModuleHost->launchedAsSinglePlugin();
    // A module launched on its own, or a run of the wizard, gets no target here; otherwise the
    // switch goes to the host module.
    if (!single && !HMPluginWizard::sharedInstance()->isRunning()) info.plugin = fHostPlugin;
    switchToPlugin(info);
    if (mode == kKTZExitModeCancel) HMEmitter::getSharedInstance()->emitDocumentConduitCancel();
    return;
  }
  HMDoc* doc = HMDocMgr::sharedInstance()->current();
  // The switch goes home to the module that the document names, or to the host module when no
  // document is open.
  info.plugin = doc ? pluginForID(doc->homePluginID) : fHostPlugin;
  switchToPlugin(info);
}
