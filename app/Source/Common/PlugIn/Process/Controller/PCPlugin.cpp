// The edit module object: construction, the module description, start-up and shut-down, and
// what it answers its controller.
#include "PCPlugin.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QTimer>

#include <iterator>
#include <vector>

#include "HMBuiltInModules.h"
#include "HMConstants.h"
#include "HMDoc.h"
#include "HMExportMgr.h"
#include "HMHostConfig.h"
#include "HMQuickExport.h"
#include "IHMMainWindow.h"
#include "IQVNDPluginMenuContext.h"
#include "KTZHost.h"
#include "KTZPluginInfo.h"
#include "KTZRunInfo.h"
#include "PCConfig.h"
#include "PCController.h"
#include "PCDocMgr.h"
#include "PCEditDocsLog.h"
#include "PCPresetThumbnails.h"
#include "PCStackCtrlr.h"
#include "PCStackDocCtrlr.h"
#include "PCToolController.h"
#include "QVCoreStackBundle.h"
#include "QVCoreStackBundleDenoiseAIInfo.h"
#include "QVCoreViewController.h"
#include "QVProductNames.h"
#include "QVQtCF.h"
#include "TWStylePreviewCtrlr.h"
#include "ZarvoMessageBox.h"
#include "ZarvoPresetBrowser.h"
#include "ZarvoPresetBrowserController.h"

// Connects the edit module to its host: it builds the controller and personas, describes the
// module, and passes saves, resets and menu states on to the controller. Most calls first check
// fActiveDoc, fDocCtrlr or the host, and do nothing or give a neutral answer when it is missing.
// Preset and filter pictures take a slower road: requests set pending flags, a timer waits for a
// pause in the edits, and one render then updates the browser on show. Saving cancels such waiting
// requests first.
const QString PCPlugin::kPluginID = QStringLiteral("com.tesquali.ktz.processplugin");

KTZPluginInterface* PCPlugin::CreateInstance() { return new PCPlugin(); }

void PCPlugin::registerBuiltInModule() {
  // The first call of this factory makes the module; later calls return the same object, which is
  // not deleted.
  HMBuiltInModules::setFactory(HMBuiltInModules::Kind::Edit, [] {
    // Modules live for the whole run.
    static PCPlugin* module = static_cast<PCPlugin*>(CreateInstance());
    return static_cast<KTZPluginInterface*>(module);
  });
}

PCPlugin::PCPlugin() : IQVPlugin({}) {
  PCConfig::initialize();
  HMHostConfig* config = HMHostConfig::sharedInstance();
  // The personas are set up from this list, so a host supporting only Develop and Effects gets
  // those two, in that order.
  QList<QString> personalities;
  if (config->supportsDevelop()) personalities << HMConstants::kQVKTZPluginIDDevelop;
  if (config->supportsLocalAdjustments()) personalities << HMConstants::kQVKTZPluginIDLocalAdjustments;
  if (config->supportsPortrait()) personalities << HMConstants::kQVKTZPluginIDDovraPortrait;
  if (config->supportsEffects()) personalities << HMConstants::kQVKTZPluginIDDovraEffects;
  if (config->stelvoStandalone()) personalities << HMConstants::kQVKTZPluginIDStelvo;
  if (config->supportsZandrel()) personalities << HMConstants::kQVKTZPluginIDZandrel;
  fController = new PCController(fUndoStack);
  fController->setPlugin(this);
  // A failure is logged and construction goes on, since a constructor has no code to return.
  PC_LOG_FAILURE(fController->setupPersonas(personalities));
  mUpdatePresetsTimer.setObjectName(QStringLiteral("mUpdatePresetsTimer"));
  // Only connected here; the timer starts with the first request for pictures.
  connect(&mUpdatePresetsTimer, &QTimer::timeout, this, &PCPlugin::onLastUpdateTimeout);
  mOpenDocTimer.setObjectName(QStringLiteral("mOpenDocTimer"));
  connect(&mOpenDocTimer, &QTimer::timeout, this, &PCPlugin::onOpenDocTimeout);
  fDocMgr = new PCDocMgr();
}

PCPlugin::~PCPlugin() {
  removeEventFilterFromApplication();
  // shutdown may already have stopped the document manager, so it is asked first. It has to be
  // stopped before it is deleted.
  if (fDocMgr->isStarted()) fDocMgr->shutdown();
  delete fDocMgr;
  fController->Release();
  setDocCtrlr(nullptr);
  if (fActiveDoc) fActiveDoc->Release();
  if (fFakeDoc) fFakeDoc->Release();
}

int PCPlugin::info(KTZPluginInfo& info) {
  HMHostConfig* config = HMHostConfig::sharedInstance();
  // Starts from a fresh record, so nothing the caller had in it survives. The controller adds its
  // part last, on top of the module's own values.
  info = KTZPluginInfo();
  info.pluginID = kPluginID;
  info.productKey = QVQtCF::toQString(kQVProductDovraLayers);
  // The module's own capabilities: it edits photos, opens those handed to it itself, shows them
  // in the main preview and takes documents from the filmstrip.
  info.editsPhotos = true;
  info.loadsOwnPhotos = true;
  info.previewer = kKTZPreviewerMain;
  info.acceptsFilmstripDocs = true;
  info.skipLayerChecks = true;
  info.worksOnSmartPhotos = true;
  info.showResetAll = true;
  info.environment = kKTZPluginEnvironmentLayers;
  info.showSaveAndClose = config->supportsFilmstrip();
  info.showReset = config->supportsResetButton();
  info.showSync = config->supportsSyncButton();
  info.nonDestructive = config->supportsNonDestructiveEditing();
  info.presetExtension = QStringLiteral("QVEffects");
  fController->info2(info);
  return 0;
}

int PCPlugin::startup(KTZHost* host, KTZSettings* settings) {
  int err = KTZPluginBase::startup(host, settings);
  // The controller's interface is set up only when the base has started; the first failing code is
  // logged and returned.
  if (err == 0) err = fController->setupUI(host);
  if (err != 0) PC_LOG_FAILURE(err);
  return err;
}

int PCPlugin::shutdown() {
  removeEventFilterFromApplication();
  if (fDocMgr->isStarted()) fDocMgr->shutdown();
  return 0;
}

int PCPlugin::canSwitchPersonality(bool& allowed) {
  allowed = true;
  return 0;
}

int PCPlugin::switchPersonality(KTZRunInfo& run) {
  if (!fActiveDoc) return 0;
  fController->switchPersonality(run.personalityID, false);
  // Comes after the switch, so the path is selected with the requested personality already in
  // place.
  fController->selectStackPath(run.stackPath);
  return 0;
}

QVCoreViewController* PCPlugin::coreViewController() { return host() ? host()->coreViewController() : nullptr; }

QVCoreViewControllerNav* PCPlugin::coreViewControllerNav() {
  return host() ? host()->coreViewControllerNav() : nullptr;
}

void PCPlugin::didChangePreviewMode() {
  // The stack and the document each have a cache of their own, and both have to go for the new
  // mode to show.
  if (PCStackCtrlr* stack = stackCtrlr()) stack->invalidateCache();
  if (fDocCtrlr) fDocCtrlr->invalidateCache();
}

void PCPlugin::didChangeMaskPreviewMode() {
  if (fController) fController->updateMaskView();
  if (fDocCtrlr) fDocCtrlr->invalidateCache();
}

void PCPlugin::setDocCtrlr(PCStackDocCtrlr* controller) { PCHoldInSlot(fDocCtrlr, controller); }

// Null without a document, which callers also use as the test for a photo being open.
PCStackCtrlr* PCPlugin::stackCtrlr() const { return fDocCtrlr ? fDocCtrlr->targetStackCtrlr() : nullptr; }

bool PCPlugin::canRotate() {
  PCStackCtrlr* stack = stackCtrlr();
  // Refused without a stack to turn, and in run mode 2.
  if (!fDocCtrlr || !stack || fRunMode == 2) return false;
  // Lower-cased, so "POSTER.PSB" is refused just like "poster.psb".
  const QString suffix = QFileInfo(fDocCtrlr->path()).suffix().toLower();
  if (suffix == QLatin1String("psd") || suffix == QLatin1String("psb")) return false;
  const QVCoreStackBundle* denoise =
      stack->bundleForPath(QVCoreStackBundleDenoiseAIInfo::kClassID, QVCoreStackBundleDenoiseAIInfo::kClassID);
  // Denoising blocks rotation only while its bundle is enabled and at least one model id is not 0.
  // An enabled bundle with both ids at 0, or a disabled one with a model chosen, still lets the
  // photo turn.
  const bool adjustableAI = denoise && denoise->enabled() &&
                            (QVCoreStackBundleDenoiseAIInfo::denoiseModelID(denoise) != 0 ||
                             QVCoreStackBundleDenoiseAIInfo::deblurModelID(denoise) != 0);
  return !adjustableAI;
}

QString PCPlugin::exploreGlobalID() { return fDocCtrlr ? fDocCtrlr->globalID() : QString(); }

void PCPlugin::doShowFirstRunGreetingNow() {
  showStartupGreeting(EKTZStartupGreeting(5), KTZStartupGreetingContext(), true);
}

void PCPlugin::setToolModeSlot(int tool) {
  if (PCToolController* tools = fController->pcToolController()) tools->setCurrentTool(tool, true);
}

void PCPlugin::leftTabSelected(QString name) {
  // The preview toggle is visible only along with the filters tab. Since a refresh draws just the
  // browser on show, the tab now chosen has to ask for its pictures.
  if (host()) host()->setLeftTabWidgetVisible(HMConstants::kPreviewToggleTabName, name == HMConstants::kFiltersTabName);
  updatePresetBrowserThumbnail(false, false);
}

void PCPlugin::updateCurrentPhotoMetadata() {
  if (fDocKey.isValid() && host() && host()->filmstrip()) host()->filmstrip()->updatePhotoMetadata(fDocKey);
}

void PCPlugin::targetLayerChanged() {
  if (!host()) return;
  host()->setShowPreviewEnabled(true);
  host()->setShowMaskEnabled(false);
}

int PCPlugin::filesToOpenOnSwitch(QList<QVExploreKey>& keys, KTZDocContextMap*& contexts) {
  contexts = nullptr;
  keys.clear();
  KTZFilmstrip* strip = host() ? host()->filmstrip() : nullptr;
  if (strip) {
    QVExploreKey primary;
    // The primary photo is appended after the others, so it is the last key. An invalid one, as
    // when nothing is selected, is left out.
    strip->selectionKeys(primary, keys);
    if (primary.isValid()) keys.append(primary);
  }
  // Without a strip the photo being edited goes on to the next module.
  if (keys.isEmpty() && fDocKey.isValid()) keys.append(fDocKey);
  return 0;
}

void PCPlugin::docDidSave(const KTZDocSaveMsg& message) { (void)message; }

int PCPlugin::save() {
  // Background jobs are waited for before anything is written, and waiting picture requests are
  // dropped.
  fController->waitBackgroundJobs();
  finishDeferredOperations();
  // With a single image being edited this returns 0 without saving; saveActiveDoc has no such
  // test.
  if (!fActiveDoc || fController->editSingleImage()) return 0;
  const int err = fController->save();
  // 1007 means the person cancelled: it is passed back to the caller but is not a failure to log.
  if (err != 0 && err != 1007) PC_LOG_FAILURE(err);
  return err;
}

void PCPlugin::resetPhotoSettings() {
  if (fActiveDoc) fController->reset();
}

void PCPlugin::resetAll() {
  if (fActiveDoc) fController->resetAll();
}

void PCPlugin::deletePhotos() {
  if (fActiveDoc) fController->deletePhotos(false);
}

namespace {
// The strip menu's status ids and the settings menu's items they stand for.
constexpr struct {
  // Row i belongs to records[i] in menuItemEnabledState, which sizes its records from this table,
  // so a new row needs no other change. Ids without a row, such as 2 and 5, are not touched by
  // those loops.
  int strip;
  int settingsMenu;
} kStripSettingsItems[] = {{1, kQVNDMenuItemResetAll},
                           {3, kQVNDMenuItemResetDevelop},
                           {4, kQVNDMenuItemResetEffects},
                           {6, kQVNDMenuItemResetSky},
                           {7, kQVNDMenuItemResetPortrait},
                           {8, kQVNDMenuItemResetRetouch},
                           {9, kQVNDMenuItemResetLocalAdjustments},
                           {10, kQVNDMenuItemResetLiquify},
                           {11, kQVNDMenuItemResetCrop},
                           {12, kQVNDMenuItemResetText},
                           {13, kQVNDMenuItemCopySettings},
                           {14, kQVNDMenuItemPasteSettings},
                           {15, kQVNDMenuItemPastePrevious},
                           {16, kQVNDMenuItemSyncSettings},
                           {17, kQVNDMenuItemSyncAllSettings},
                           {18, kQVNDMenuItemCreateVersion}};
}  // namespace

void PCPlugin::menuItemEnabledState(KTZMenuItemStateMap& items) {
  // The settings commands follow the controller's rules of its settings menu (off without a photo).
  std::vector<NDMenuItemStatus> records(std::size(kStripSettingsItems));
  // Points into records, which is why that vector gets its full size at once and must not grow
  // afterwards.
  QMap<int, NDMenuItemStatus*> settings;
  // Only commands the strip's menu really contains are put to the controller.
  for (size_t i = 0; i < records.size(); ++i)
    if (items.value(kStripSettingsItems[i].strip)) settings.insert(kStripSettingsItems[i].settingsMenu, &records[i]);
  if (fActiveDoc && !settings.isEmpty()) fController->menuItemEnabledState(settings);
  // Copies the answers back by row: strip id 13 is row 10, so it is enabled when records[10].state
  // is not 0. Without an open photo each one is turned off, whatever its record holds.
  for (size_t i = 0; i < records.size(); ++i)
    if (KTZMenuItemStatus* status = items.value(kStripSettingsItems[i].strip))
      status->enabled = fActiveDoc && records[i].state != 0;
  // Deleting is not in the table; the controller answers for it separately.
  if (KTZMenuItemStatus* remove = items.value(23)) remove->enabled = fActiveDoc && fController->canDelete();
  // The rating, colour-label and like sub-menus act on the strip's selection with the module's
  // history: always there while a photo is open.
  for (const int id : {34, 35, 36})
    if (KTZMenuItemStatus* status = items.value(id)) status->enabled = fActiveDoc != nullptr;
}

int PCPlugin::saveActiveDoc() {
  if (!fActiveDoc) return 0;
  // Waiting picture requests go first, so the timer does not start a render on their account
  // during the save.
  finishDeferredOperations();
  // Comes before the save, while the current tool can still be changed for this document.
  fController->setCurrentToolPanZoom();
  const int err = fController->save();
  if (err != 0 && err != 1007) PC_LOG_FAILURE(err);
  return err;
}

// Drops the waiting picture requests instead of carrying them out. Whoever still needs new
// pictures has to ask again.
void PCPlugin::finishDeferredOperations() {
  mUpdatePresetsTimer.stop();
  fRetouchPending = false;
  fThumbnailPending = false;
}

void PCPlugin::updatePresetBrowserThumbnail(bool retouch, bool immediate) {
  if (fClosing) return;
  // Each request moves its own time stamp forward, and the pause is measured from the latest one.
  const QDateTime now = QDateTime::currentDateTimeUtc();
  if (retouch) {
    fLastRetouchRequest = now;
    fRetouchPending = true;
  } else {
    fLastThumbnailRequest = now;
    fThumbnailPending = true;
  }
  // Renders now and forced, and clears both flags so the timer does not repeat the work.
  if (immediate) {
    fRetouchPending = false;
    fThumbnailPending = false;
    mUpdatePresetsTimer.stop();
    updatePresetBrowserThumbnailImpl(true);
    return;
  }
  // A running timer is not restarted. Steady edits therefore do not push its ticks back; the tick
  // itself decides whether the pause has been long enough.
  if (!mUpdatePresetsTimer.isActive()) mUpdatePresetsTimer.start(fPresetUpdateDelay);
}

void PCPlugin::onLastUpdateTimeout() {
  // Leaves the flags and the timer as they are, so the requests are still pending at a later tick,
  // once loading is over.
  if (fClosing || !stackCtrlr() || fDocsLoading > 0 || fController->loadingDoc()) return;
  const QDateTime now = QDateTime::currentDateTimeUtc();
  // If the delay were 500 ms, with requests at 0 and 300, the tick at 500 would see 200 ms of
  // quiet and wait; the one at 1000 would see 700 and render. This kind is tested before the
  // retouch one and renders unforced, so unchanged pictures may be kept.
  if (fThumbnailPending && fLastThumbnailRequest.msecsTo(now) >= fPresetUpdateDelay) {
    mUpdatePresetsTimer.stop();
    fRetouchPending = false;
    fThumbnailPending = false;
    updatePresetBrowserThumbnailImpl(false);
  } else if (fRetouchPending && fLastRetouchRequest.msecsTo(now) >= fRetouchUpdateDelay) {
    fRetouchPending = false;
    fThumbnailPending = false;
    mUpdatePresetsTimer.stop();
    updatePresetBrowserThumbnailImpl(true);
  }
  // Reached with a flag still set only when the pause was too short; it makes sure another tick
  // will come.
  if ((fRetouchPending || fThumbnailPending) && !mUpdatePresetsTimer.isActive())
    mUpdatePresetsTimer.start(fPresetUpdateDelay);
}

namespace {
// How soon the preset pictures are asked again while a photo loads.
constexpr int kPresetPicturesRetryMsecs = 200;
}  // namespace

int PCPlugin::updatePresetBrowserThumbnailImpl(bool force) {
  if (fClosing || !fDocCtrlr || !fController || !PCConfig::sPresetThumbnail) return 1026;
  // The call returns 0 at once and repeats itself every 200 ms until loading ends. Closing the
  // module or losing the document ends the chain at the test above. The timer is bound to this
  // object, so it does not fire after the object is gone.
  if (fDocsLoading > 0 || fController->loadingDoc()) {
    // Asked again shortly: the pictures follow the photo's loading, not the edits' pause.
    QTimer::singleShot(kPresetPicturesRetryMsecs, this, [this] { updatePresetBrowserThumbnailImpl(false); });
    return 0;
  }
  // Made at the first refresh that finds the main window with its preset model and controller.
  // Until then the call gives 1026 and a later one tries again. Being inside this block also means
  // the signal below is connected only once.
  if (!fPresetThumbnails) {
    IHMMainWindow* window = IHMMainWindow::shared();
    if (!window || !window->presetBrowserModel() || !window->presetBrowserController()) return 1026;
    fPresetThumbnails = new PCPresetThumbnails(window->presetBrowserModel(), window->presetBrowserController(), this);
    // Presets stored or removed meanwhile get their pictures with the next refresh.
    if (ZarvoPresetBrowser* browser = window->presetBrowserWidget())
      connect(browser, &ZarvoPresetBrowser::presetsReloaded, this, [this] {
        if (!fClosing && fDocCtrlr) updatePresetBrowserThumbnail(false, false);
      });
  }
  // The browser on show follows the edit: the presets' pictures on the Presets tab, else the
  // filters browser's, made from a new small copy of the photo.
  KTZHost* host = this->host();
  // Without a host the Presets tab is taken to be on show.
  if (!host || host->isLeftTabWidgetSelected(HMConstants::kPresetsTabName)) {
    // Forced, every picture is made again; otherwise those whose settings changed.
    fPresetThumbnails->render(fDocCtrlr, fDocCtrlr->targetLayerIndex(), force);
  } else {
    // Forced, every picture again; otherwise all of them only when the edit shows otherwise.
    resetFilterCache(fDocCtrlr, force);
  }
  // The filmstrip's cell of the photo follows the edit with the browsers' pictures.
  setupFilmstripThumbnail(fDocKey);
  return 0;
}

bool PCPlugin::resetFilterCache(PCStackDocCtrlr* doc, bool force) {
  TWStylePreviewCtrlr* styles = TWStylePreviewCtrlr::ofMainWindow();
  // False means only that there is no filters browser. A failed reset is logged and still gives
  // true.
  if (!styles) return false;
  if (const int err = fFilterThumbnails.resetFilterCache(doc, styles, force)) PC_LOG_FAILURE(err);
  return true;
}

void PCPlugin::quickExport() {
  PCStackDocCtrlr* doc = fController ? fController->pcDocCtrlr() : nullptr;
  // A sync preview is written only once the person agrees to its lesser fidelity.
  if (!doc || !fController->showUseSyncPreviewDataWarning()) return;
  // Save As: the dialog, the format and the box of a failure are the quick export's.
  HMQuickExport quick;
  const int err = quick.save(host() ? host()->hostWindow() : nullptr, doc);
  // A cancel in the dialog comes back as 1007 and is not logged.
  if (err != 0 && err != 1007) PC_LOG_FAILURE(err);
}
