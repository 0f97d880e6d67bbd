// The edit controller around each photo: activation (a visit's placeholder, or another photo's
// document swapped in), the full document's reload, the personality switch and deactivation.
#include "PCController.h"

#include "HMConstants.h"
#include "HMSettings.h"
#include "IPCEditMenus.h"
#include "IPCEditView.h"
#include "IQVPlugin.h"
#include "IQVPresetBrowserMenuContext.h"
#include "KTZHost.h"
#include "KTZPresetBrowser.h"
#include "KTZRunInfo.h"
#include "KTZUndoStack.h"
#include "PCEditDocsLog.h"
#include "PCPersona.h"
#include "PCStackCtrlr.h"
#include "PCStackDocCtrlr.h"
#include "PCToolController.h"
#include "QVCoreStackLayer.h"
#include "QVLog.h"
#include "ZarvoPresetBrowserFacade.h"

namespace {
// Logs a failing step (not 1007) and passes its code on.
int Step(int code) {
  if (code != 0) PC_LOG_FAILURE(code);
  return code;
}
}  // namespace

int PCController::activate(KTZHost* host, KTZRunInfo& run, KTZDoc* doc, bool displayUI, PCStackDocCtrlr* docCtrlr,
                           bool documentSwap) {
  // 1. A document without layers gets an empty one (remembered: only that one may go again).
  fAddedEmptyLayer = false;
  if (docCtrlr && docCtrlr->numLayers() == 0) {
    if (const int err = Step(docCtrlr->initializeWithEmptyLayer())) return err;
    if (QVCoreStackLayer* layer = docCtrlr->layerAtIndex(0)) layer->setName(QString());
    fAddedEmptyLayer = true;
  }
  // 2-3.
  if (const int err = Step(startup())) return err;
  if (const int err = Step(initialize(host, doc, run.settings, docCtrlr, displayUI))) return err;
  // 4. What the run says.
  fRunFlagA = run.applyAtOnce;
  fRunFlagB = run.smartFilter;
  fRunFlag = run.settingsFlag;
  fRunTextA = run.hostApplyText;
  fRunTextB = run.hostCancelText;
  fRunMode = run.docMode;
  fVersionsAllowed = run.previousNotLayers && run.docMode != 2;
  if (!run.personalityID.isEmpty()) fPersonalityID = run.personalityID;
  if (fPersonalityID.isEmpty() && !fPersonas.empty()) fPersonalityID = fPersonas.begin()->first;
  // 5-6.
  fCoreView = fPlugin ? fPlugin->coreView() : nullptr;
  if (host && host->filmstrip()) host->filmstrip()->setActivePlugin(fPlugin, &fUndoStack, nullptr);
  // 7-8.
  if (!fMenuController) return Step(1026);
  fMenuController->initializeMenus();
  if (documentSwap) {
    makeComparisonArchive();
  } else if (const int err = Step(fMenuController->addMenus())) {
    return err;
  }
  // 9-11.
  fDocChangeCount = 0;
  fLayerMaskChangeCount = 0;
  createShortcutKeys();
  setupUtilityToolWellButtons();
  if (const int err = Step(fView->activate(fPersonalityID))) return err;
  if (!documentSwap) {
    fToolController->activate();
    // Logged here as well, a cancel too; the activation goes on.
    if (const int err = addTools()) QVLogEvent(err, __FILE__, __LINE__);
    // 12. The preset and filters browsers tell this module of presets from now on, and the preset
    // browser's context menu asks it.
    if (host) {
      if (KTZPresetBrowser* presets = host->presetBrowser()) presets->setListener(this);
      if (KTZPresetBrowser* filters = host->filterBrowser()) filters->setListener(this);
      listPresets();
    }
    if (!fPresetBrowserMenuContext) {
      auto* facade = dynamic_cast<ZarvoPresetBrowserFacade*>(host ? host->presetBrowser() : nullptr);
      fPresetBrowserMenuContext = fMenuController->makePresetBrowserContext(
          facade ? facade->browser() : nullptr, [this](QUndoCommand* command) { fUndoStack.pushCommand(command); });
    }
  }
  // 13-16.
  fUIUp = true;
  fView->createPanels();
  finalConfiguration(run);
  if (host) host->setPanesSoloEnabled(HMSettings::sharedInstance()->isSoloMode());
  fView->setSoloMode(HMSettings::sharedInstance()->isSoloMode());
  switchPersonality(run.personalityID.isEmpty() ? fPersonalityID : run.personalityID, !documentSwap);
  fView->showPanels(host);
  // 17. A layered photo document's unnamed layer goes again only when this activation added it.
  QVCoreStackLayer* target = targetLayer();
  const bool layered = doc && doc->docPath().isQVPhoto();
  if (layered && fAddedEmptyLayer && target && target->name().isEmpty()) {
    fDocCtrlr->removeLayer(fDocCtrlr->indexOfLayer(target));
    fAddedEmptyLayer = false;
    if (fDocChangeCount > 0) --fDocChangeCount;
  } else if (fModalState != kKTZModalFooters) {
    setModal(kKTZModalNone);
  }
  // 18-19.
  fUndoStack.clear();
  if (host) {
    host->updateResetAllText(fDocCtrlr && fDocCtrlr->numLayers() == 1);
    host->setResetAllButtonEnabled(true);
  }
  fSaveStarted = false;
  fQvPhotoWarningShown = false;
  fLastSave = SaveKind::kNone;
  fSavedAsPath.clear();
  fClosedWithoutSave = false;
  fLayerCount = fDocCtrlr ? fDocCtrlr->numLayers() : 0;
  fToolController->stackOrDocChanged();
  fOrientation = fDocCtrlr ? int(fDocCtrlr->orientation()) : 1;
  fSyncPreviewAccepted = false;
  // 21.
  if (host && host->navigatorCtrlr()) {
    host->navigatorCtrlr()->setUndoStack(&fUndoStack);
    host->navigatorCtrlr()->setUserSnapshotCtrlr(this);
  }
  return 0;
}

int PCController::initialize(KTZHost* host, KTZDoc* doc, KTZSettings* settings, PCStackDocCtrlr* docCtrlr,
                             bool displayUI) {
  fSettings = settings;
  fDisplayUI = displayUI;
  fHost = host;
  fDoc = doc;
  if (fDocCtrlr && fDocCtrlr != docCtrlr) fDocCtrlr->removeListener(this);
  // Held while the controller edits it: the item that made it may let it go first.
  PCHoldInSlot(fDocCtrlr, docCtrlr);
  if (fDocCtrlr) fDocCtrlr->addListener(this);
  setStackCtrlr(fDocCtrlr ? fDocCtrlr->targetStackCtrlr() : nullptr);
  for (auto& entry : fPersonas) entry.second->setHost(host);
  fView->initialize(this, nullptr);
  fToolController->initialize(this);
  if (!fStackCtrlr) return 0;
  QVCoreStackGroup* group = nullptr;
  if (const int err = Step(fStackCtrlr->makeDevelopGroup(group))) return err;
  if (const int err = Step(fStackCtrlr->makeEffectsGroup(group))) return err;
  return 0;
}

int PCController::finalConfiguration(KTZRunInfo& run) {
  (void)run;
  for (auto& entry : fPersonas)
    if (Step(entry.second->finalConfiguration()) != 0) break;
  return 0;
}

int PCController::switchPersonality(const QString& personalityID, bool force) {
  PCPersona* old = currentPersona();
  PCPersona* next = personaWithID(personalityID);
  if (personalityID == fPersonalityID) {
    if (!force) return 0;
    if (const int err = Step(fView->switchPersonality(personalityID))) return err;
    if (next) {
      next->updatePresetTabs();
      next->activate();
    }
    return 0;
  }
  // The persona that is left notes its state (the effects persona its left tab) before the view
  // changes the left panel for the next one.
  if (old) old->deactivate();
  if (const int err = Step(fView->switchPersonality(personalityID))) {
    if (old) old->activate();
    return err;
  }
  fPersonalityID = personalityID;
  if (next) {
    next->updatePresetTabs();
    next->activate();
  }
  return 0;
}

int PCController::reload(bool migrated) {
  const int err = Step(fView->reload(migrated));
  if (err != 0) return err;
  setStackCtrlr(fDocCtrlr ? fDocCtrlr->targetStackCtrlr() : nullptr);
  if (fStackCtrlr) {
    QVCoreStackGroup* group = nullptr;
    fStackCtrlr->makeDevelopGroup(group);
    fStackCtrlr->makeEffectsGroup(group);
  }
  makeComparisonArchive();
  fDocFullyLoaded = true;
  fLayerCount = fDocCtrlr ? fDocCtrlr->numLayers() : 0;
  fOrientation = fDocCtrlr ? int(fDocCtrlr->orientation()) : 1;
  fSyncPreviewAccepted = false;
  fView->initializeFacesIfNecessary();
  fView->initializeSkyIfNecessary();
  return 0;
}

void PCController::onDocLoaded(const QVCoreStackPath& path) {
  (void)path;
  fDocFullyLoaded = true;
  fView->onDocLoaded();
  fView->initializeFacesIfNecessary();
}

void PCController::willCancel() {}

int PCController::deactivate(bool documentOnly) {
  cancelFilterRun();
  // A live preview ends with the visit: the view goes back to the document first.
  PresetPreviewReset();
  int result = 0;
  // 1. The photo as it was opened is the next visit's to record (a kept document too).
  if (fDocCtrlr) fDocCtrlr->clearAutoSnapshotReferences();
  if (documentOnly) {
    if (fComparisonArchive) {
      CFRelease(fComparisonArchive);
      fComparisonArchive = nullptr;
    }
  } else if (fMenuController) {
    result = Step(fMenuController->removeMenus());
  }
  // 2. The panels of a visit.
  if (result == 0 && fUIUp) {
    if (fHost) fHost->setPanesSoloEnabled(false);
    setCurrentToolPanZoom();
    fUndoStack.clear();
    if (fHost && fHost->navigatorCtrlr()) {
      fHost->navigatorCtrlr()->setUndoStack(nullptr);
      fHost->navigatorCtrlr()->setUserSnapshotCtrlr(nullptr);
    }
    fView->hidePanels(fHost);
    fView->destroyPanels();
    tearDownUtilityToolWellButtons();
    fUIUp = false;
    if (fHost && fHost->isShowMaskEnabled()) fHost->setShowMaskEnabled(false);
    result = Step(fView->deactivate());
    if (result == 0) {
      if (fDocCtrlr) fDocCtrlr->removeListener(this);
      if (fStackCtrlr) fStackCtrlr->setTargetBundle(nullptr);
      setStackCtrlr(nullptr);
      fDoc = nullptr;
      fCoreView = nullptr;
      PCHoldInSlot(fDocCtrlr, static_cast<PCStackDocCtrlr*>(nullptr));
      if (documentOnly) {
        fEditSingleImage = false;
      } else {
        if (PCPersona* persona = currentPersona()) persona->deactivate();
        if (fHost) {
          fHost->setLeftTabWidgetVisible(HMConstants::kFiltersTabName, false);
          fHost->setLeftTabWidgetVisible(HMConstants::kPreviewToggleTabName, false);
        }
        fToolController->deactivate();
      }
      cleanup(fDisplayUI);
    }
  }
  // 5. Always; a visit's end gives the browsers and the preset browser's context menu up (a
  // browser another module listens to by now stays with it).
  if (!documentOnly && fHost) {
    for (KTZPresetBrowser* browser : {fHost->presetBrowser(), fHost->filterBrowser()}) {
      auto* facade = dynamic_cast<ZarvoPresetBrowserFacade*>(browser);
      const bool ours = facade && facade->browser() ? facade->browser()->listener() == this : browser != nullptr;
      if (ours) browser->setListener(nullptr);
    }
  }
  if (!documentOnly && fPresetBrowserMenuContext) {
    fPresetBrowserMenuContext->Release();
    fPresetBrowserMenuContext = nullptr;
  }
  destroyShortcutKeys();
  fDocFullyLoaded = false;
  fQvPhotoWarningAnswered = false;
  return result;
}

void PCController::cleanup(bool displayUI) {
  (void)displayUI;
  // Written on the store's own thread: the quit's save makes the file durable before the end.
  if (fSettings) fSettings->requestFlush();
  fView->cleanup(true);
}
