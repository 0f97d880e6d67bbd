// The resize module's commands: its menu bar and what each entry does, the host's settings
// commands (copy, paste, sync, reset), and Quick Export of the photo shown with its settings.
#include <QComboBox>
#include <QFileDialog>
#include <QInputDialog>
#include <QPushButton>
#include <QSlider>

#include <algorithm>
#include <csignal>
#include <memory>
#include <vector>

#include "GDController.h"
#include "GDMenuController.h"
#include "GDPhotoSettingsCache.h"
#include "GDPlugin.h"
#include "GDPresetPanel.h"
#include "GDStackDocBuilder.h"
#include "GDStackDocCtrlr.h"
#include "GDTilingQuickExport.h"
#include "GDView.h"
#include "HMConstants.h"
#include "HMExportMgr.h"
#include "HMExportPhoto.h"
#include "HMHostConfig.h"
#include "HMImportPresetCmd.h"
#include "HMSettings.h"
#include "HMSoftProof.h"
#include "HMUtils.h"
#include "KTZHost.h"
#include "QVExploreService.h"
#include "QVImageFormat.h"
#include "QVLog.h"
#include "QVNDPresetCategory.h"
#include "QVNDPresetFile.h"
#include "QVNDPresetWrapper.h"
#include "QVNDService.h"
#include "QVQtCF.h"
#include "QVQtPath.h"
#include "QVQtPathUtils.h"
#include "QVQtSysInfo.h"
#include "ZarvoMessageBox.h"

namespace {
// The test guards the write alone: callers build their text before the call, so a trace line costs
// its formatting even while tracing is off.
void GDPluginCommandsTrace(const QString& line) {
  if (HMUtils::startupTraceEnabled()) HMUtils::extraLoggingForStartupCrash(line);
}

// Gives the parent for the module's dialogs: the host's window first, then the top-level window of
// the page. With neither it is null, and the dialogs open without a parent.
QWidget* GDPluginCommandsWindow(KTZHost* host, QWidget* page) {
  if (host && host->hostWindow()) return host->hostWindow();
  return page ? page->window() : nullptr;
}
}  // namespace

// Builds the menu bar once and ties each entry to a method or lambda of the module. fPage and
// fController are used without a test, so both have to exist before this runs. The lambdas hold
// this, so the view must not call them after the plugin is gone.
void GDPlugin::setupMenus() {
  // A second call does nothing, so handlers are not registered twice and the menu controller is
  // not replaced.
  if (fMenus) return;
  fMenus = new GDMenuController(this);
  GDMenuView* view = fMenus->view();
  // The debug entries of a debug build while it shows them ("ShowDebug", on by default there).
  HMSettings* settings = HMSettings::sharedInstance();
  const bool debugEntries = QVQtSysInfo::isDebugBuild() && settings && settings->showDebug() != 0;
  view->initializeMenus(productName(), host() && host()->analyticsEnabled(), debugEntries);
  // The view is given functions, not values: each time it asks, the state and the presets are
  // worked out anew, so nothing here has to tell the menu about a change.
  view->setStateProvider([this] { return menuState(); });
  view->setPresetsProvider([] { return GDController::presets(); });
  // Looked up once and captured as a plain pointer by the preset handlers below, so this window
  // has to live as long as they can run.
  QWidget* window = GDPluginCommandsWindow(host(), fPage);
  // The menu bar's undo and redo keys take over from the page's.
  for (QAction* action : fPage->actions())
    if (action->objectName() == QLatin1String("resizeUndoAction") ||
        action->objectName() == QLatin1String("resizeRedoAction"))
      action->setShortcut(QKeySequence());
  view->setHandler(GDMenuView::kFileApply, [this] { applyAndLeave(); });
  view->setHandler(GDMenuView::kFileCancel, [this] { cancelAndLeave(); });
  view->setHandler(GDMenuView::kFileQuickExport, [this] { quickExport(); });
  view->setHandler(GDMenuView::kFileExport, [this] { exportSelection(false); });
  view->setHandler(GDMenuView::kFileExportWithPrevious, [this] { exportSelection(true); });
  view->setHandler(GDMenuView::kEditUndo, [this] {
    fPage->setFocus();  // a field being typed in gives its text first
    // The order matters: if undo ran before the focus moved, it would take back an older change
    // and the typed text would arrive after it as a new one.
    fController->undoStack()->undo();
  });
  view->setHandler(GDMenuView::kEditRedo, [this] {
    // If the field's text arrives here as a new change, QUndoStack drops the commands that could
    // be redone, and the redo that follows does nothing.
    fPage->setFocus();
    fController->undoStack()->redo();
  });
  view->setHandler(GDMenuView::kEditCopySettings, [this] { copyPhotoSettings(); });
  view->setHandler(GDMenuView::kEditPasteSettings, [this] { pastePhotoSettings(); });
  view->setHandler(GDMenuView::kPhotoRotateCW, [this] { fController->rotate(true); });
  view->setHandler(GDMenuView::kPhotoRotateCCW, [this] { fController->rotate(false); });
  view->setHandler(GDMenuView::kPhotoPastePrevious, [this] { pastePhotoSettingsFromPrevious(); });
  view->setHandler(GDMenuView::kPhotoSyncSettings, [this] { syncPhotoSettings(); });
  view->setHandler(GDMenuView::kPhotoResetSize, [this] { resetPhotoSettings(); });
  view->setHandler(GDMenuView::kPhotoResetAll, [this] { resetAll(); });
  view->setHandler(GDMenuView::kViewZoomIn, [this] { zoomStep(1); });
  view->setHandler(GDMenuView::kViewZoomOut, [this] { zoomStep(-1); });
  view->setHandler(GDMenuView::kViewFit, [this] { fZoom->setValue(0); });
  view->setHandler(GDMenuView::kViewActualPixels, [this] { fZoom->setValue(100); });
  view->setHandler(GDMenuView::kViewCompare, [this] { fCompare->toggle(); });
  // Each number serves twice, as the row of the background combo box and as the value of
  // GDView::Background, so the two orders must stay equal: black 0, grey 1, white 2. The capture
  // is written shade = shade because C++17 does not let a lambda capture a structured binding by
  // its name alone.
  for (auto [key, shade] : {std::pair{int(GDMenuView::kViewBackgroundBlack), 0},
                            std::pair{int(GDMenuView::kViewBackgroundGrey), 1},
                            std::pair{int(GDMenuView::kViewBackgroundWhite), 2}})
    view->setHandler(key, [this, shade = shade] {
      // Combo box and view are each set here. menuState() reads the shade from the view, so the
      // combo box alone would not move the menu's mark.
      fBackground->setCurrentIndex(shade);
      fView->setBackground(GDView::Background(shade));
    });
  view->setHandler(GDMenuView::kSettingsSavePreset, [this, window] {
    bool ok = false;
    const QString name = QInputDialog::getText(window, tr("Save Settings as Preset"), tr("Preset name:"),
                                               QLineEdit::Normal, QString(), &ok);
    // A cancelled dialog and a name of nothing but blanks end the same way, with no preset and no
    // message.
    if (!ok || name.trimmed().isEmpty()) return;
    QString id;
    const int err = fController->saveAsPreset(name, &id);
    if (err == 0) {
      GDPluginCommandsTrace(QStringLiteral("resize: preset saved %1 %2").arg(id, name.trimmed()));
      // The preset panel may not exist; when it does, it has to list its presets again to show the
      // new one.
      if (fPresets) fPresets->reload();
    }
    else
      ZarvoMessageBox::warning(window, tr("Resize"), tr("The preset could not be saved (%1).").arg(err));
  });
  // The handler gets the preset's id from the submenu. Applying changes the photo's settings and
  // not the set of presets, so the panel is not reloaded.
  view->setPresetHandler(GDMenuView::kApplyPresetMenu, [this, window](const QString& id) {
    const int err = fController->applyPreset(id);
    if (err == 0)
      GDPluginCommandsTrace(QStringLiteral("resize: preset applied %1").arg(id));
    else
      ZarvoMessageBox::warning(window, tr("Resize"), tr("The preset could not be applied (%1).").arg(err));
  });
  view->setPresetHandler(GDMenuView::kUpdatePresetMenu, [this, window](const QString& id) {
    // Zero means success here, as in the other preset commands, so the warning appears just for a
    // nonzero code.
    if (int err = fController->updatePreset(id))
      ZarvoMessageBox::warning(window, tr("Resize"), tr("The preset could not be updated (%1).").arg(err));
  });
  view->setPresetHandler(GDMenuView::kDeletePresetMenu, [this, window](const QString& id) {
    // Any answer but Yes keeps the preset.
    if (ZarvoMessageBox::question(window, tr("Resize"), tr("Delete this preset?")) != QMessageBox::Yes) return;
    if (int err = QVNDService::sharedInstance()->deletePreset(id, true, GDController::presetCategory()))
      ZarvoMessageBox::warning(window, tr("Resize"), tr("The preset could not be deleted (%1).").arg(err));
    // Runs after a failure too, so the panel shows what the store holds then and not what was
    // asked for.
    if (fPresets) fPresets->reload();
  });
  view->setPresetHandler(GDMenuView::kRenamePresetMenu, [this, window](const QString& id) {
    bool ok = false;
    const QString name =
        QInputDialog::getText(window, tr("Rename Preset"), tr("Preset name:"), QLineEdit::Normal, QString(), &ok);
    if (!ok || name.trimmed().isEmpty()) return;
    if (int err = QVNDService::sharedInstance()->renamePreset(id, name.trimmed()))
      ZarvoMessageBox::warning(window, tr("Resize"), tr("The preset could not be renamed (%1).").arg(err));
    if (fPresets) fPresets->reload();
  });
  view->setPresetHandler(GDMenuView::kExportPresetMenu, [window](const QString& id) {
    // A preset file to share (0600, replaced whole).
    QVNDPresetWrapper* preset = nullptr;
    QVNDService* service = QVNDService::sharedInstance();
    if (service->getPresetCopy(id, preset) != 0 || !preset) return;
    // Keeps the preset alive through the dialog and the write, whichever return is taken.
    QVRef<QVNDPresetWrapper> held(preset);
    const QString extension = QVNDService::kRawResizePresetExtension;
    QString path = QFileDialog::getSaveFileName(window, tr("Export Preset"), held->name() + extension,
                                                tr("Zelk Photo Resize Preset (*%1)").arg(extension));
    if (path.isEmpty()) return;
    // A name typed without the extension gets it added, while one that already ends with it stays
    // as it is.
    if (!path.endsWith(extension)) path += extension;
    QVNDPresetCategory* category = nullptr;
    service->getCategoryCopy(QVNDPresetCategory::kUsagePreset, GDController::presetCategory(),
                             HMConstants::kQVKTZPluginIDResize, category);
    QVRef<QVNDPresetCategory> heldCategory(category);
    // The preset file another store imports: the preset with its name and the module's category.
    if (int err = QVNDPresetFile::write(held.get(), path, category, {}))
      ZarvoMessageBox::warning(window, tr("Resize"), tr("The preset could not be written to %1 (%2).").arg(path).arg(err));
    else
      GDPluginCommandsTrace(QStringLiteral("resize: preset exported %1").arg(path));
  });
  view->setHandler(GDMenuView::kSettingsImportPresets, [this, window] {
    HMImportPresetCmd::runForMode(window, 1);
    // The list is read again whatever the import did, as nothing here looks at its outcome.
    if (fPresets) fPresets->reload();
  });
  // Soft proofing: the window keeps the proof's settings; the view draws through them.
  if (HMHostConfig::sharedInstance()->supportsSoftProofing()) {
    view->addSoftProofMenus();
    // Without a host the profile and intent keep the defaults of Proof, while both lists of names
    // are still filled in. The lists are asked for on each call and not kept here.
    view->setProofProvider([this] {
      GDMenuView::Proof proof;
      if (KTZHost* h = host()) {
        proof.profile = h->softProofProfileName();
        proof.intent = int(h->softProofIntent());
      }
      proof.iccProfiles = HMSoftProof::iccProfileNames();
      proof.printerProfiles = HMSoftProof::printerProfileNames();
      return proof;
    });
    // Makes a menu handler from a change to the host: the change comes first, then
    // refreshSoftProof() reads the host's new state into the view. The change is captured by value
    // because the handler outlives this function. Without a host the change is skipped and the
    // refresh turns the proof off.
    const auto withHost = [this](std::function<void(KTZHost*)> change) {
      return [this, change] {
        if (KTZHost* h = host()) change(h);
        refreshSoftProof();
      };
    };
    view->setHandler(GDMenuView::kViewSoftProof, withHost([](KTZHost* h) { h->toggleSoftProof(); }));
    // This and the paper entry are toggles: they read the host's present value and set its
    // opposite, so the menu keeps no flag of its own that could drift from the host.
    view->setHandler(GDMenuView::kViewGamutWarning,
                     withHost([](KTZHost* h) { h->setSoftProofGamutCheck(!h->softProofGamutCheck()); }));
    view->setHandler(GDMenuView::kViewSimulatePaper, withHost([](KTZHost* h) {
                       h->setSoftProofSimulatePaperAndInk(!h->softProofSimulatePaperAndInk());
                     }));
    view->setHandler(GDMenuView::kViewImportProfile, withHost([](KTZHost* h) {
                       const QString imported = HMUtils::importColorProfile(h->hostWindow());
                       // An empty name means that no profile came in, and the current one stays.
                       if (!imported.isEmpty()) h->setSoftProofProfileName(imported);
                     }));
    // The same two steps as withHost, written out because this handler and the next take an
    // argument.
    view->setProfileHandler([this](const QString& name) {
      if (KTZHost* h = host()) h->setSoftProofProfileName(name);
      refreshSoftProof();
    });
    view->setIntentHandler([this](int intent) {
      // The number is cast straight to the host's enum, and the proof provider casts it back to
      // int, so the menu's intents must use the values of QVColorProfileRenderIntent.
      if (KTZHost* h = host()) h->setSoftProofIntent(QVColorProfileRenderIntent(intent));
      refreshSoftProof();
    });
  }
  view->setHandler(GDMenuView::kWindowFilmstrip, [this] {
    // Without a host or a filmstrip the entry does nothing.
    if (KTZFilmstrip* strip = host() ? host()->filmstrip() : nullptr) strip->setExpanded(!strip->isExpanded());
  });
  view->setHandler(GDMenuView::kHelpOnlineHelp, [this] { onBrowseOnlineHelp(); });
  view->setHandler(GDMenuView::kHelpCheckForUpdates, [this] { onCheckForUpdates(); });
  view->setHandler(GDMenuView::kHelpImprove, [this] { onHelpImproveZarvoProducts(); });
  view->setHandler(GDMenuView::kHelpShowLog, [this] { onShowLog(); });
  view->setHandler(GDMenuView::kHelpAbout, [this] { onAbout(); });
  view->setHandler(GDMenuView::kHelpTestCrashReport, [] {
    // A real fault, so that the crash handler runs and the process ends as a crash ends it.
    QVLogUTF8("Crash report test from the resize module's Help menu\n");
    // Logged before the signal, since no line after the raise can be counted on to run.
    GDPluginCommandsTrace(QStringLiteral("resize: crash report test"));
    std::raise(SIGSEGV);
  });
}

// The same number goes to the menu and, cast to KTZModalState, to the host, so both must read it
// alike. Before setupMenus() the menu does not get it, and menuState() then reports 0.
void GDPlugin::setModal(int state) {
  if (fMenus) fMenus->setModal(state);
  if (host()) host()->setNDEModal(KTZModalState(state));
}

// Copies the host's proof settings into the view. The host owns them, so every command that
// changes one has to call this afterwards or the picture keeps the old proof.
void GDPlugin::refreshSoftProof() {
  if (!fView) return;
  KTZHost* h = host();
  const bool on = h && h->isSoftProofEnabled();
  // With the proof off, or without a host, the view gets an empty profile, intent 0 and both flags
  // false, whatever the host still remembers for the next time.
  const QString profile = on ? h->softProofProfileName() : QString();
  const int intent = on ? int(h->softProofIntent()) : 0;
  const bool paper = on && h->softProofSimulatePaperAndInk(), gamut = on && h->softProofGamutCheck();
  // A proof that can't be made is told to the trace as "failed"; the user sees no message.
  const bool made = fView->setSoftProof(profile, intent, paper, gamut);
  GDPluginCommandsTrace(on ? QStringLiteral("resize: proof %1 %2 %3 %4 %5")
                                 .arg(made ? QStringLiteral("on") : QStringLiteral("failed"), profile)
                                 .arg(intent)
                                 .arg(paper ? 1 : 0)
                                 .arg(gamut ? 1 : 0)
                           : QStringLiteral("resize: proof off"));
}

// One snapshot for both the module's menu bar and the host's own items, so the two enable a
// command by the same rules. Menu, view, compare button, host and filmstrip may be missing and
// then give defaults; the controller must exist.
GDMenuView::State GDPlugin::menuState() const {
  GDMenuView::State s;
  s.modal = fMenus ? fMenus->modal() : 0;
  s.open = fController->isOpen() && !fPath.isEmpty();
  s.canUndo = fController->undoStack()->canUndo();
  s.canRedo = fController->undoStack()->canRedo();
  s.canPaste = GDController::canPasteSettings();
  s.hasPrevious = GDPhotoSettingsCache::sharedInstance()->hasPreviousPhotoSettings();
  // Walks the whole selection and asks the catalogue about each photo, so the cost of a state
  // grows with the selection.
  s.othersSelected = !selectedOtherIds().isEmpty();
  s.hasPresets = !GDController::presets().isEmpty();
  s.exportAllowed = HMHostConfig::sharedInstance()->supportsExport();
  // previousSettings() fills both variables, but the state needs just its result: whether there
  // was an earlier export to repeat.
  std::vector<std::string> previous;
  bool background = false;
  s.hasPreviousExport = HMExportMgr::sharedInstance()->previousSettings(previous, background);
  s.compare = fCompare && fCompare->isChecked();
  s.background = fView ? int(fView->background()) : 1;
  KTZFilmstrip* strip = host() ? host()->filmstrip() : nullptr;
  s.filmstripShown = strip && strip->isExpanded();
  s.autoUpdate = HMHostConfig::sharedInstance()->supportsAutoUpdate();
  if (KTZHost* h = host()) {
    s.softProof = h->isSoftProofEnabled();
    s.gamutCheck = h->softProofGamutCheck();
    s.simulatePaper = h->softProofSimulatePaperAndInk();
  }
  return s;
}

void GDPlugin::menuItemEnabledState(KTZMenuItemStateMap& items) {
  const GDMenuView::State s = menuState();
  // The host's ids: 1 reset all, 13 copy, 14 paste, 15 paste from the previous edit, 16 and 17 sync.
  const QMap<int, int> keys{{1, GDMenuView::kPhotoResetAll},      {13, GDMenuView::kEditCopySettings},
                            {14, GDMenuView::kEditPasteSettings}, {15, GDMenuView::kPhotoPastePrevious},
                            {16, GDMenuView::kPhotoSyncSettings}, {17, GDMenuView::kPhotoSyncSettings}};
  // Entries are changed in place and null ones passed over. The contains test is needed because
  // value() gives 0 for an id that is not in the map, which could be taken for a menu key. So id
  // 13 follows Copy Settings, while id 2, not being listed, is disabled.
  for (auto it = items.begin(); it != items.end(); ++it)
    if (it.value()) it.value()->enabled = keys.contains(it.key()) && GDMenuView::enabledFor(keys.value(it.key()), s);
}

// Gives the guids of the selected photos without the one shown, in the filmstrip's order and each
// once. With A shown and A, B, B selected the result is just B. It is empty without a filmstrip.
QStringList GDPlugin::selectedOtherIds() const {
  QStringList ids;
  KTZFilmstrip* strip = host() ? host()->filmstrip() : nullptr;
  if (!strip) return ids;
  QVExploreService* catalogue = QVExploreService::sharedInstance();
  for (const QVExploreKey& key : strip->sortedSelectionKeys()) {
    QString guid;
    // A photo for which the catalogue has no guid is left out silently, since paste, sync and
    // export find their targets by guid.
    if (catalogue->guidForKey(key, &guid) != 0 || guid.isEmpty()) continue;
    if (guid != fController->guid() && !ids.contains(guid)) ids.append(guid);
  }
  return ids;
}

// Goes to the next level in the given direction, also from a value between two levels: from 110 up
// to 200 or down to 100. From 12 down it reaches 0, which is fitted, and from 0 up it reaches 12.
void GDPlugin::zoomStep(int direction) {
  static const int kLevels[] = {12, 25, 50, 100, 200, 400};
  const int now = fZoom->value();
  int next = now;
  if (direction > 0) {
    // Stays when no level is larger, so a step up from 400 goes to kMaxZoom.
    next = GDView::kMaxZoom;
    for (int level : kLevels)
      if (level > now) {
        next = level;
        break;
      }
  } else {
    next = 0;  // below the smallest level: fitted
    // There is no break because the levels rise: each smaller one replaces the last, and the
    // largest below the present zoom remains. At 100 next becomes 12, 25, then 50. The table must
    // stay sorted for both loops.
    for (int level : kLevels)
      if (level < now) next = level;
  }
  fZoom->setValue(next);
}

void GDPlugin::copyPhotoSettings() {
  if (!fController->isOpen()) return;
  if (int err = fController->copySettings())
    ZarvoMessageBox::warning(GDPluginCommandsWindow(host(), fPage), tr("Resize"),
                             tr("The settings could not be copied (%1).").arg(err));
  else
    GDPluginCommandsTrace(QStringLiteral("resize: settings copied"));
}

// The shared end of paste, paste from previous and sync. The data is borrowed, so the caller has
// to hold it until this returns. toOpen tells whether the photo shown is changed too, besides
// those in ids.
void GDPlugin::paste(const QString& text, CFDataRef data, bool toOpen, const QStringList& ids) {
  QWidget* window = GDPluginCommandsWindow(host(), fPage);
  int skipped = 0;
  const int err = fController->pasteSettings(text, data, toOpen, ids, window, &skipped);
  // Skipped photos are told apart from the error, so one paste can bring both messages, this one
  // first.
  if (skipped > 0)
    ZarvoMessageBox::information(
        window, tr("Resize"), tr("%1 photos were skipped because they are no longer in the catalogue.").arg(skipped));
  // Code 1007 passes without a warning, here and in both exports.
  if (err != 0 && err != 1007)
    ZarvoMessageBox::warning(window, tr("Resize"), tr("The settings could not be pasted (%1).").arg(err));
}

void GDPlugin::pastePhotoSettings() {
  // Holds the created data until paste() has returned.
  QVQtCF::Ref<CFDataRef> data(GDController::createCopiedSettings());
  if (!data.get()) {
    QV_LOG_EVENT(1016);
    return;
  }
  paste(tr("Paste Settings"), data.get(), true, selectedOtherIds());
}

void GDPlugin::pastePhotoSettingsFromPrevious() {
  CFDataRef previous = nullptr;
  if (!GDPhotoSettingsCache::sharedInstance()->previousPhotoSettingsCopy(previous) || !previous) return;
  // Takes over the copy once it is known not to be null, and releases it after the paste. With no
  // earlier settings the method has already returned, without a log entry.
  QVQtCF::Ref<CFDataRef> held(previous);
  paste(tr("Paste Previous Settings"), previous, true, selectedOtherIds());
}

void GDPlugin::syncPhotoSettings() {
  const QStringList ids = selectedOtherIds();
  if (!fController->isOpen() || ids.isEmpty()) {
    QV_LOG_EVENT(1016);
    return;
  }
  // The source is the photo shown with its settings as they are now, not a copy made earlier. That
  // is why toOpen is false: it would be pasted onto itself.
  QVQtCF::Ref<CFDataRef> data(fController->createArchive());
  paste(tr("Sync Settings"), data.get(), false, ids);
}

// Resets the size part alone and does not ask first, unlike resetAll().
void GDPlugin::resetPhotoSettings() {
  if (fController->isOpen()) fController->resetPart(GDStackPartSize);
}

void GDPlugin::resetAll() {
  if (!fController->isOpen()) return;
  if (ZarvoMessageBox::question(GDPluginCommandsWindow(host(), fPage), tr("Resize"), tr("Reset all Settings?")) !=
      QMessageBox::Yes)
    return;
  fController->resetPart(GDStackPartAll);
  // Zoom 0 is the fitted view, so the photo is seen whole again after the reset.
  fZoom->setValue(0);
}

// Exports the photo shown and the others selected, either through the host's dialog or with the
// settings of the last export. Returns 0 or an error code, 1025 when there is no host or no open
// photo.
int GDPlugin::exportSelection(bool withPrevious) {
  QWidget* window = GDPluginCommandsWindow(host(), fPage);
  if (!host() || !fController->isOpen()) return 1025;
  QVExploreService* catalogue = QVExploreService::sharedInstance();
  // The photo shown first, with its settings as they are on screen.
  QVExploreKey key;
  if (!fController->guid().isEmpty()) catalogue->keyForGuid(fController->guid(), &key);
  // The path is the second way to the key, for a photo without a guid or one whose guid gives no
  // valid key.
  if (!key.isValid()) catalogue->keyFromPath(QVQtPath(fPath), &key);
  QVQtCF::Ref<CFDataRef> shown(fController->createArchive());
  std::vector<KTZHost::ExportEntry> entries;
  KTZHost::ExportEntry first(key, nullptr);
  // The entry holds a plain pointer. shown owns the data and has to stay in scope until the export
  // call has returned.
  first.settingsData = shown.get();
  first.settingsKey = HMConstants::kQVKTZPluginIDResize;
  entries.push_back(first);
  // The others with their stored settings (none: exported as they are).
  std::vector<std::unique_ptr<QVQtCF::Ref<CFDataRef>>> held;  // the others' settings, until the export is done
  for (const QString& id : selectedOtherIds()) {
    QVExploreKey other;
    if (catalogue->keyForGuid(id, &other) != 0 || !other.isValid()) continue;
    CFDataRef data = nullptr;
    // data stays null for a photo with nothing stored; its entry then gets no settings key either.
    GDPhotoSettingsCache::sharedInstance()->settingForPhotoCopy(id, data);
    // The entries point to this data without owning it, so a reference is kept for each until the
    // method ends. Through unique_ptr a growing vector moves pointers and does not copy the
    // references.
    held.push_back(std::make_unique<QVQtCF::Ref<CFDataRef>>(data));
    KTZHost::ExportEntry entry(other, nullptr);
    entry.settingsData = data;
    if (data) entry.settingsKey = HMConstants::kQVKTZPluginIDResize;
    entries.push_back(entry);
  }
  int err = 0;
  if (withPrevious) {
    std::vector<std::string> presets;
    bool background = false;
    // With no earlier export there is nothing to repeat: the method returns 0 with nothing
    // written. This comes before the photos are created, so none has to be released.
    if (!HMExportMgr::sharedInstance()->previousSettings(presets, background)) return 0;
    std::vector<HMExportPhoto*> photos;
    for (const KTZHost::ExportEntry& entry : entries) {
      auto* photo = new HMExportPhoto();
      photo->setExploreKey(entry.key);
      if (entry.settingsData) photo->setNDESettings(entry.settingsKey, entry.settingsData);
      photo->setUsesCallerSettings(true);
      photos.push_back(photo);
    }
    err = HMExportMgr::sharedInstance()->runExportPhotos(photos, presets, background, true, window);
    // Drops the reference that came with new, after success and failure alike.
    for (HMExportPhoto* photo : photos) photo->Release();
    if (err != 0 && err != 1007)
      ZarvoMessageBox::critical(window, tr("Export Error"), tr("Export failed. Error: %1.").arg(err));
  } else {
    // The window's export shows the dialog and tells a failure itself.
    err = host()->exportDocs(entries, false, false);
  }
  if (err != 0 && err != 1007) QV_LOG_EVENT(err);
  return err;
}

// Reads the file again and builds a separate document, so the export does not depend on the size
// at which the view shows the photo. Returns 1005 when no photo is open.
int GDPlugin::quickExport() {
  QWidget* window = GDPluginCommandsWindow(host(), fPage);
  if (!fController->isOpen() || fPath.isEmpty()) {
    QV_LOG_EVENT(1005);
    return 1005;
  }
  // The photo at full size with the settings shown, the document the saver writes.
  QVQtCF::Ref<CFDataRef> archive(fController->createArchive());
  QVQtCF::Ref<CFURLRef> url(QVQtPathUtils::createURL(QVQtPath(fPath)));
  // Read and built on a thread of the pool: a large photo keeps the window answering meanwhile.
  GDStackDocCtrlr* resize = nullptr;
  // Plain pointers for the work below, while archive and url own the objects in this frame. The
  // lambda captures by reference and resize is read straight after the call, so runUnderProgress
  // must not return before the work has ended.
  CFDataRef settings = archive.get();
  CFURLRef file = url.get();
  int err = GDTilingQuickExport::runUnderProgress(window, tr("Loading Document"), false, [&](QVProgressRef) {
    QVDocRef doc = nullptr;
    int code = QVImageFormatCreateDocFromFile(file, nullptr, nullptr, &doc);
    if (code == 0) code = GDStackDocBuilder::makeDocCtrlr(doc, settings, &resize, -1, true);
    // Released here whether or not the build worked, so a controller that needs the document later
    // must hold its own reference.
    if (doc) QVDocRelease(doc);
    return code;
  });
  if (err == 0 && resize) {
    // save() is given no path, so the controller has to carry the photo's path before the call.
    resize->setPath(fPath);
    GDTilingQuickExport saver;
    saver.setFileNameSuffix(QStringLiteral("-Resize"));
    err = saver.save(window, resize);
  }
  // Outside the branch above, so that a controller left by a failed build is released too, and
  // before the message box opens.
  if (resize) resize->Release();
  if (err != 0 && err != 1007) {
    QV_LOG_EVENT(err);
    ZarvoMessageBox::critical(window, tr("Quick Export"), tr("Quick Export failed with error %1.").arg(err));
  }
  return err;
}
