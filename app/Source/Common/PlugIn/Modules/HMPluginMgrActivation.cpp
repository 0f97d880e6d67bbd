// Activating a module: its run information, the texts and buttons of the main window, the view
// and filmstrip rules, the preview, and the availability questions about the current run.
#include <QCoreApplication>

#include "HMBatchMgr.h"
#include "HMConduitMgr.h"
#include "HMDoc.h"
#include "HMDocMgr.h"
#include "HMModuleHost.h"
#include "HMPlugin.h"
#include "HMPluginConfig.h"
#include "HMPluginMgr.h"
#include "HMPluginMgrInternal.h"
#include "HMPluginSwitchInfo.h"
#include "HMProxyMgr.h"
#include "HMSettings.h"
#include "HMUtils.h"
#include "KTZHost.h"
#include "KTZPluginInterface.h"
#include "KTZPluginTransaction.h"
#include "KTZSettings.h"
#include "QVCoreView.h"

namespace {
// Four-character codes, the first character in the highest byte.
constexpr uint32_t HMFourCharCode(const char (&code)[5]) {
  // Each char passes through uint8_t first, so one with its high bit set can't sign-extend over
  // the bytes above it. For "dSin" the bytes 0x64, 0x53, 0x69 and 0x6E give 0x6453696E. A literal
  // of any length other than four doesn't compile.
  return (uint32_t(uint8_t(code[0])) << 24) | (uint32_t(uint8_t(code[1])) << 16) | (uint32_t(uint8_t(code[2])) << 8) |
         uint32_t(uint8_t(code[3]));
}
constexpr uint32_t kHMDisplayModeSingle = HMFourCharCode("dSin");
constexpr uint32_t kHMMaskContentSingle = HMFourCharCode("cmSN");
static_assert(kHMDisplayModeSingle == 0x6453696Eu, "display mode 'dSin'");
// The facets of the display: single, before and after, side by side and split, each way.
constexpr int32_t kHMDisplayFacets[] = {1, 2, 4, 8, 16};

QString HMTr(const char* text) { return QCoreApplication::translate("HMPluginMgr", text); }

bool HMIsPhotoshopDocument(const QVQtPath& path) {
  const QString suffix = path.suffix().toLower();
  return suffix == QLatin1String("psd") || suffix == QLatin1String("psb");
}

// The host kind of the run: the plug-in proxy's host first, then the catalogue host's.
KTZConduitHost HMRunHostKind() {
  // A running proxy decides alone: a host that is none of the three asked for counts as Photoshop,
  // and the conduit isn't consulted. A busy conduit with neither Capture One nor Lightroom behind
  // it falls through to none.
  if (HMProxyMgr::isRunning()) {
    if (HMProxyMgr::isRunningFromApplePhotos()) return kKTZConduitHostApplePhotos;
    if (HMProxyMgr::isRunningFromAffinityPhoto()) return kKTZConduitHostAffinityPhoto;
    if (HMProxyMgr::isRunningFromCorelPaint()) return kKTZConduitHostCorelPaint;
    return kKTZConduitHostPhotoshop;
  }
  HMConduitMgr* conduit = HMConduitMgr::sharedInstance();
  if (conduit->isBusy()) {
    if (conduit->hostIsCaptureOne()) return kKTZConduitHostCaptureOne;
    if (conduit->hostIsLightroom()) return kKTZConduitHostLightroom;
  }
  return kKTZConduitHostNone;
}
}  // namespace

// Makes info.plugin the current module. fCurPlugin and fCurPersonality are set before the signal
// and the button update, since updateModuleButtonCheckState() and setupPreviewer() work from those
// fields. A null target is allowed: listeners still get pluginSwitched(nullptr), the display is
// still reset, and activatePlugin2() isn't reached.
void HMPluginMgr::activatePlugin(HMPluginSwitchInfo& info) {
  HMPluginMgrAssertMainThread();
  if (fModuleHost && fModuleHost->isClosing()) return;
  HMPlugin* target = info.plugin;
  fCurPlugin = target;
  fCurPersonality = !info.personalityID.isEmpty() ? info.personalityID
                    : target                      ? target->runInfo().personalityID
                                                  : QString();
  emit pluginSwitched(target);
  updateModuleButtonCheckState();
  if (target) setupPreviewer();
  if (fHost) fHost->setDisplayMode(static_cast<QVPreviewDisplayMode>(kHMDisplayModeSingle), false);
  // The current document shows no mask content ('cmSN') in any facet of the display.
  if (HMDoc* doc = HMDocMgr::sharedInstance()->current())
    for (int32_t facet : kHMDisplayFacets)
      doc->setMaskMode(static_cast<QVPreviewContentMode>(kHMMaskContentSingle),
                       static_cast<QVPreviewDisplayModeFacet>(facet), false);
  if (target) {
    // Only provisional: activatePlugin2() sets the buttons again from showSaveAndClose.
    if (fHost) fHost->setApplyButtonsEnabled(true);
    activatePlugin2(info);
  }
}

// Fills the current module's run information in place and then hands it to the module's
// activate(). Order counts, because the availability questions read docMode and conduitHost back
// from that same object, and the button overrides for modules with personalities must follow the
// general settings.
void HMPluginMgr::activatePlugin2(HMPluginSwitchInfo& info) {
  HMPlugin* current = fCurPlugin;
  if (!current) return;
  HMHostConfig* config = HMHostConfig::sharedInstance();
  HMConduitMgr* conduit = HMConduitMgr::sharedInstance();
  const KTZPluginInfo& description = current->info();
  KTZRunInfo& run = current->runInfo();
  HMPlugin* previous = fPrevPlugin;
  HMDoc* doc = HMDocMgr::sharedInstance()->current();
  const bool batch = HMBatchMgr::sharedInstance()->isRunning();

  // 1-2. Texts of the apply and cancel buttons.
  QString applyText = description.applyText;
  QString cancelText = description.cancelText;
  QString applyTip = description.applyToolTip;
  QString cancelTip = description.cancelToolTip;
  QString hostApply;
  QString hostCancel;
  fFilmstripAllowed = false;
  // Starts from the document's source kind, or 1 without a document. It becomes 2 below when
  // Lightroom or Capture One is the host and the conduit didn't open the browser, but not for a
  // document whose home is a browser outside a batch.
  int docMode = doc ? doc->sourceKind : 1;
  if (description.editsPhotos) {
    HMPlugin* home = doc ? pluginForID(doc->homePluginID) : nullptr;
    applyText = hostApply = HMTr("Done");
    cancelText = hostCancel = HMTr("Cancel");
    if (home && home->isBrowseOrBrowseLite() && !batch) {
      applyTip = HMTr("Applies your settings, saves and closes the photo.");
      cancelTip = HMTr("Cancel and close the photo");
    } else {
      if ((conduit->hostIsLightroom() || conduit->hostIsCaptureOne()) && !conduit->openedBrowse()) docMode = 2;
      if (docMode == 1 && current->isProcess()) {
        applyTip = HMTr("Saves all edits performed and leaves Edit.");
        cancelTip = HMTr("Reverts any edits performed in this editing session.");
      } else {
        applyTip = HMTr("Applies your settings and returns to the host.");
        cancelTip = HMTr("Cancel and return to the host");
      }
    }
    // The module's own texts win over the general ones wherever they aren't empty. With an
    // applyText of "Export" the button reads "Export", while hostApply stays "Done" and reaches
    // the run as hostApplyText.
    if (!description.applyText.isEmpty()) applyText = description.applyText;
    if (!description.cancelText.isEmpty()) cancelText = description.cancelText;
    if (!description.applyToolTip.isEmpty()) applyTip = description.applyToolTip;
    if (!description.cancelToolTip.isEmpty()) cancelTip = description.cancelToolTip;
  }

  // 3. The exit mode is not chosen yet; a browser takes over the open transaction.
  current->setExitMode(kKTZExitModeNone);
  if (fTransaction && (current->isBrowseOrBrowseLite() || current->isLayers())) {
    // The run gets the pointer before the manager gives up its reference; a layers module gets
    // none, and the transaction is just released. The two flags cleared here are copied into the
    // run further down, so they must be reset first.
    if (current->isBrowseOrBrowseLite()) run.setTransaction(fTransaction);
    fTransaction->Release();
    fTransaction = nullptr;
    fEditSingleImage = false;
    fSaveIntermediateFiles = false;
  }

  // 4-5. The run's flags.
  const bool proxyRun = HMProxyMgr::isRunning();
  run.photoshopFileFromBrowse = false;
  run.applyToTargetLayer = HMProxyMgr::applyToTargetLayer();
  run.setAutomation(HMProxyMgr::automation());
  run.docMode = docMode;
  run.fullEdition = config->pellora();
  run.batchRunning = batch;
  run.hostApplyText = hostApply;
  run.hostCancelText = hostCancel;
  run.smartObject = HMProxyMgr::isSmartObject();
  run.settingsFlag = HMSettings::sharedInstance()->moduleRunFlag() != 0;
  run.resetPresetBrowserCache = doesPresetBrowserCacheNeedResetting();
  run.stackPath = info.stackPath;
  run.setEditSingleImage(fEditSingleImage);
  run.setSaveIntermediateFiles(fSaveIntermediateFiles);
  run.setDocCtrlr(info.docCtrlr);
  // The module is looked up by info.pluginID. The switch's preset is passed on only when a proxy
  // or conduit run is under way; otherwise a PSD or PSB coming from the browser into a
  // non-destructive module is flagged instead.
  HMPlugin* named = pluginForID(info.pluginID);
  if (named && (proxyRun || conduit->isBusy())) {
    run.setPreset(info.preset);
  } else if (doc && HMIsPhotoshopDocument(doc->docPath()) && previous && previous->isBrowse() && named &&
             named->info().nonDestructive) {
    run.photoshopFileFromBrowse = true;
  }

  // 6-8. Settings, host kind and availability.
  delete run.settings;
  run.settings = nullptr;
  if (!description.isBrowser) {
    // The first filled key wins: the switch's personality, the switch's module, the remembered
    // personality, the module's own id. With no personality in the switch but a pluginID given,
    // the remembered personality is therefore passed over.
    QString key = info.personalityID;
    if (key.isEmpty()) key = info.pluginID;
    if (key.isEmpty()) key = run.personalityID;
    if (key.isEmpty()) key = description.pluginID;
    run.settings = HMUtils::CreateSettingsForProductByID(key);
  }
  // Must be set before the questions below: isCropAvailable() and isTextAvailable() read
  // conduitHost back through fCurPlugin, so asked earlier they would answer for the previous run's
  // host.
  run.conduitHost = HMRunHostKind();
  const KTZConduitHost host = run.conduitHost;
  run.cropAvailable = isCropAvailable();
  run.notPhotoshopStyleHost = !(host >= kKTZConduitHostPhotoshop && host <= kKTZConduitHostCorelPaint);
  run.backgroundExportAvailable = isBackgroundExportAvailable();
  run.previousNotLayers = !(previous && previous->isLayers());
  run.textAvailable = isTextAvailable();
  run.slideshowAvailable = isSlideshowAvailable();

  // 9-12. Buttons of the main window.
  setPluginsEnabled(fSwitchingAllowed, -1);
  if (fModuleHost) {
    fModuleHost->setResetAllButtonVisible(description.showResetAll);
    fModuleHost->setSyncAndResetButtonsVisible(description.showSync, description.showReset);
    fModuleHost->updateApplyButtonText(cancelText, applyText, cancelTip, applyTip);
    fModuleHost->setSaveAndCloseButtonsVisible(description.showSaveAndClose);
  }
  if (fHost) fHost->setApplyButtonsEnabled(description.showSaveAndClose);
  // The cases that follow override the description's choices made just above, so they have to come
  // after them. This flag records only that override: it stays false for a module whose
  // description alone shows the buttons.
  run.saveAndCloseShown = false;
  if (current->hasPersonalities()) {
    if ((docMode == 2 || config->effectsStandalone() || config->portraitStandalone() || config->corvaneStandalone()) &&
        fModuleHost)
      fModuleHost->setSyncAndResetButtonsVisible(false, false);
    if (docMode == 2 || config->effectsStandalone() || config->portraitStandalone() || config->stelvoStandalone() ||
        config->corvaneStandalone()) {
      if (fModuleHost) fModuleHost->setSaveAndCloseButtonsVisible(true);
      if (fHost) fHost->setApplyButtonsEnabled(true);
      run.saveAndCloseShown = true;
    }
  }
  if (fModuleHost) fModuleHost->validateToolWell();
  if (!info.personalityID.isEmpty()) run.personalityID = info.personalityID;

  // 13. The view and whether the filmstrip may show.
  int index = kKTZViewGrid;
  bool filmstrip = false;
  if (current->hasPersonalities()) {
    filmstrip = true;
    index = current->isResize() ? kKTZViewResize : kKTZViewEdit;
    if (current->isResize() && run.personalityID.isEmpty()) run.personalityID = info.pluginID;
    if (previous && previous->isLayers()) filmstrip = false;
    if (previous && previous->isBrowse() && previous->runInfo().browseView == kKTZViewCompare && fModuleHost)
      fModuleHost->setFilmstripExpanded(false);
    if (docMode == 2 || config->effectsStandalone() || fEditSingleImage) filmstrip = false;
  } else if (current->isBrowse()) {
    // A value of -1 gives the grid, and a stored map view is kept as it is. Other views turn into
    // detail when the previous module had personalities and the filmstrip is expanded, or when
    // layers or a resize module without personalities was left with compare stored. So -1 after an
    // editor with personalities and an open filmstrip ends as detail.
    const int view = run.browseView;
    if (view == kKTZViewMap) {
      index = kKTZViewMap;
    } else {
      index = view == -1 ? kKTZViewGrid : view;
      const bool expanded = fModuleHost && fModuleHost->isFilmstripExpanded();
      if (previous && ((previous->hasPersonalities() && expanded) ||
                       (!previous->hasPersonalities() && (previous->isLayers() || previous->isResize()) &&
                        index == kKTZViewCompare)))
        index = kKTZViewDetail;
    }
    // The first activation, with no previous module, leaves the stored view untouched, so a -1
    // survives it.
    if (previous) run.browseView = index;
    filmstrip = true;
  } else {
    index = kKTZViewGrid;
    filmstrip = !(config->effectsStandalone() || config->stelvoStandalone()) && !config->resizeStandalone();
  }
  fFilmstripAllowed = filmstrip;
  if (fHost) fHost->setViewByIndex(static_cast<KTZViewIndex>(index), filmstrip);

  // 14-15. The module itself, then the module selector.
  logFailure(current->instance()->activate(run), "HMPluginMgr::activatePlugin2() module");
  if (fModuleHost) fModuleHost->setModuleFrameVisible(current->config()->visibleModuleSelector());
}

// Attaches the current document to the main window's preview when the module uses that one.
// Without a document or module nothing happens; otherwise the navigator goes back to view 0
// whatever the previewer.
void HMPluginMgr::setupPreviewer() {
  HMDoc* doc = HMDocMgr::sharedInstance()->current();
  if (!doc || !fCurPlugin) return;
  if (fCurPlugin->info().previewer == kKTZPreviewerMain) {
    // A document without a preview widget of its own takes over the main window's preview and
    // its view controller.
    if (!doc->previewWidget2() && fModuleHost)
      if (auto* view = qobject_cast<QVCoreView*>(fModuleHost->preview2())) {
        doc->init(view);
        if (fHost) doc->setViewController(fHost->coreViewController());
      }
    doc->setPreviewType(kKTZPreviewerMain);
  }
  if (fHost)
    if (KTZNavigatorCtrlr* navigator = fHost->navigatorCtrlr()) navigator->selectNavigatorView(0);
}

// ---- availability of the current run ----

bool HMPluginMgr::isCropAvailable() const {
  if (!fCurPlugin) return true;
  const KTZConduitHost host = fCurPlugin->runInfo().conduitHost;
  // Resize answers before the Photoshop test, so it may crop in a Photoshop run where other
  // modules may not. For those, coming from layers also rules cropping out.
  if (fCurPlugin->isResize()) return host != kKTZConduitHostApplePhotos;
  if (host == kKTZConduitHostPhotoshop) return false;
  return !(fPrevPlugin && fPrevPlugin->isLayers()) && host != kKTZConduitHostAffinityPhoto &&
         host != kKTZConduitHostCorelPaint;
}

bool HMPluginMgr::isExportAvailable() const {
  if (!fCurPlugin) return true;
  const KTZConduitHost host = fCurPlugin->runInfo().conduitHost;
  // The range test relies on the order of the host kinds in the enum: a new kind placed between
  // Photoshop and Corel Paint would lose export too.
  return !(host >= kKTZConduitHostPhotoshop && host <= kKTZConduitHostCorelPaint);
}

bool HMPluginMgr::isBackgroundExportAvailable() const {
  return !(fCurPlugin && fCurPlugin->runInfo().docMode == 2 && HMConduitMgr::sharedInstance()->hostIsLightroom());
}

bool HMPluginMgr::isCreateVersionAvailable() const { return !(fPrevPlugin && fPrevPlugin->isLayers()); }

bool HMPluginMgr::isTextAvailable() const {
  if (!fCurPlugin) return true;
  const KTZConduitHost host = fCurPlugin->runInfo().conduitHost;
  return host != kKTZConduitHostPhotoshop && host != kKTZConduitHostAffinityPhoto && host != kKTZConduitHostCorelPaint;
}

bool HMPluginMgr::isSlideshowAvailable() const {
  HMConduitMgr* conduit = HMConduitMgr::sharedInstance();
  // Asks the conduit itself and not the run's conduitHost, so the refusal also holds when a proxy
  // run has set another host kind.
  if (conduit->hostIsLightroom() || conduit->hostIsCaptureOne()) return false;
  return isTextAvailable();
}

bool HMPluginMgr::doesPresetBrowserCacheNeedResetting() const {
  return !fPrevPlugin || fPrevPlugin->isLayers() || fPrevPlugin->isResize() || fPrevPlugin->isEffects() ||
         fPrevPlugin->isHDR();
}

bool HMPluginMgr::isCurPluginProxyPlugin() const {
  // Answers for fCurPlugin, so deactivatePlugin() has to ask before it clears that field.
  return HMProxyMgr::isRunning() && fCurPlugin && fCurPlugin->info().pluginID == HMProxyMgr::runningPluginID();
}

bool HMPluginMgr::fixMenuBarDisappearingOnTheMacHack() const {
#ifdef Q_OS_MACOS
  return true;
#else
  return false;
#endif
}
