// The edit module's View menu: zoom, the left panel's browsers (live preview, columns), the
// preview's overlays, before-and-after and the compare view, its background, and soft proofing
// with the profile and rendering intent submenus filled as they open.
#include <QAction>
#include <QColor>

#include "HMHostConfig.h"
#include "HMSettings.h"
#include "HMSoftProof.h"
#include "HMUtils.h"
#include "IQVModuleView.h"
#include "KTZHost.h"
#include "PCController.h"
#include "PCMenuView.h"
#include "QVColorProfile.h"
#include "QVKeySequence.h"
#include "QVLog.h"
#include "QVMenuText.h"
#include "QVQtCF.h"
#include "QVShortcutManager.h"

namespace {

// The user's assignments for the two view modes.
constexpr int kViewModePhotoShortcut = 161;
constexpr int kViewModeFilmstripShortcut = 162;
// The preview's single-view display mode, 'dSin'.
constexpr uint32_t kSingleViewMode = uint32_t('d') << 24 | uint32_t('S') << 16 | uint32_t('i') << 8 | uint32_t('n');

}  // namespace

// The zoom, compare and host handlers ask the controller for the view or host each time they run
// and do nothing if it is null, so the menu can be built before either exists. Groups the host
// config doesn't support are left out, and the validation code has to expect their actions and
// submenus to be null.
void PCMenuView::buildViewMenu() {
  HMHostConfig* config = HMHostConfig::sharedInstance();
  QMenu* view = makeMenu(kViewMenu, QVMenuText::kViewMenu);
  PCController* c = fController;
  QAction* zoomIn = addItem(view, kViewZoomIn, QVMenuText::kViewMenuZoomIn, QKeySequence(), [c] {
    if (IQVModuleView* v = c->view()) v->zoomInSlot();
  });
  // addItem takes a single key, so both zoom-in keys are set afterwards. setShortcuts replaces the
  // action's whole list, which is why the two are given together.
  zoomIn->setShortcuts({QVKeySequence::kZoomInEqual(), QVKeySequence::kZoomInPlus()});
  addItem(view, kViewZoomOut, QVMenuText::kViewMenuZoomOut, QVKeySequence::kZoomOut(), [c] {
    if (IQVModuleView* v = c->view()) v->zoomOutSlot();
  });
  addItem(view, kViewZoomFit, QVMenuText::kViewMenuZoomFitToScreen, QVKeySequence::kZoomFitToScreen(), [c] {
    if (IQVModuleView* v = c->view()) v->zoomFitSlot();
  });
  addItem(view, kViewZoomActual, QVMenuText::kViewMenuZoomActualPixels, QVKeySequence::kZoomActualPixels(), [c] {
    if (IQVModuleView* v = c->view()) v->zoomActualSizeSlot();
  });
  if (config->supportsPresetBrowserMenu()) {
    // How the left panel's browsers show their presets and filters.
    view->addSeparator();
    QMenu* browsers = makeSubMenu(view, kPresetBrowserMenu, QVMenuText::kPresetBrowserMenu);
    // The handlers in this submenu ignore the new check state and simply tell the controller which
    // choice was made; validateViewMenu later sets the checks from the values actually in force.
    addCheckItem(browsers, kViewPresetBrowserPreview, QVMenuText::kPresetBrowserMenuPreview, QKeySequence(),
                 [c](bool) { c->onBrowserPreview(); });
    browsers->addSeparator();
    addCheckItem(browsers, kViewPresetBrowserThumbnail, QVMenuText::kPresetBrowserMenuThumbnail, QKeySequence(),
                 [c](bool) { c->onBrowserThumbnailView(); });
    addCheckItem(browsers, kViewPresetBrowserList, QVMenuText::kPresetBrowserMenuList, QKeySequence(),
                 [c](bool) { c->onBrowserListView(); });
    browsers->addSeparator();
    addCheckItem(browsers, kViewPresetBrowserOneColumn, QVMenuText::kPresetBrowserMenuOneColumnView, QKeySequence(),
                 [c](bool) { c->onBrowserModeOne(); });
    addCheckItem(browsers, kViewPresetBrowserTwoColumns, QVMenuText::kPresetBrowserMenuTwoColumnView, QKeySequence(),
                 [c](bool) { c->onBrowserModeTwo(); });
    addCheckItem(browsers, kViewPresetBrowserThreeColumns, QVMenuText::kPresetBrowserMenuThreeColumnView,
                 QKeySequence(), [c](bool) { c->onBrowserModeThree(); });
  }
  view->addSeparator();
  addCheckItem(view, kViewShowClipping, QVMenuText::kViewMenuShowClipping, QVKeySequence::kEditShowClipping(),
               [c](bool on) { c->showClippingView2(on); });
  addCheckItem(view, kViewShowFocusMask, QVMenuText::kViewMenuShowFocusMask, QVKeySequence::kEditShowFocusMask(),
               [c](bool on) { c->showFocusPeakingView2(on); });
  view->addSeparator();
  addCheckItem(view, kViewShowPreview, QVMenuText::kViewMenuShowPreview, QVKeySequence::kPreviewShowToggle(),
               [c](bool on) {
                 if (KTZHost* host = c->host()) host->setShowPreviewEnabled(on);
               });
  // Before and after side by side, or back to the photo alone (the view refuses while cropping).
  addCheckItem(view, kViewCompare, QVMenuText::kViewMenuCompare, QVKeySequence::kPreviewCompare(), [c](bool) {
    if (IQVModuleView* v = c->view()) v->onTogglePreviewCompareMode();
  });
  view->addSeparator();
  if (config->supportsFilmstrip()) {
    // The photo alone, or with the filmstrip expanded under it.
    QMenu* modes = view->addMenu(QVMenuText::kViewModeMenu);
    // Shared by both view modes. The filmstrip is looked up at the time of the call through a host
    // that may be null, and without a filmstrip the call has no effect.
    const auto expand = [c](bool expanded) {
      if (KTZFilmstrip* strip = c->host() ? c->host()->filmstrip() : nullptr) strip->setExpanded(expanded);
    };
    QAction* photo = addCheckItem(modes, kViewModePhoto, QVMenuText::kViewModeMenuPhotoView,
                                  QVKeySequence::kViewModePhoto(), [expand](bool) { expand(false); });
    QAction* strip = addCheckItem(modes, kViewModeFilmstrip, QVMenuText::kViewModeMenuFilmstripView,
                                  QVKeySequence::kViewModeFilmstrip(), [expand](bool) { expand(true); });
    QVShortcutManager::instance()->attachShortcutKey(photo, kViewModePhotoShortcut);
    QVShortcutManager::instance()->attachShortcutKey(strip, kViewModeFilmstripShortcut);
    // The two checks are read from the filmstrip as the submenu opens, so they are right even if
    // it was expanded or collapsed by other means. Without a filmstrip, Photo is checked and the
    // Filmstrip entry is disabled.
    connect(modes, &QMenu::aboutToShow, this, [this] {
      KTZFilmstrip* filmstrip = fController->host() ? fController->host()->filmstrip() : nullptr;
      const bool expanded = filmstrip && filmstrip->isExpanded();
      if (QAction* p = action(kViewModePhoto)) p->setChecked(!expanded);
      if (QAction* f = action(kViewModeFilmstrip)) {
        f->setChecked(expanded);
        f->setEnabled(filmstrip != nullptr && fController->menusEnabled());
      }
    });
    view->addSeparator();
  }
  QMenu* background = makeSubMenu(view, kBackgroundMenu, QVMenuText::kPreviewBackgroundColorMenu);
  struct Colour {
    int key;
    const QString& text;
    // A pointer to the host's member function, so one loop can build the four entries. It is bound
    // to a host only when the entry is chosen.
    void (KTZHost::*pick)();
  };
  const Colour colours[] = {
      {kViewBackgroundBlack, QVMenuText::kPreviewBackgroundColorMenuBlack, &KTZHost::previewBackgroundColorBlack},
      {kViewBackgroundDarkGray, QVMenuText::kPreviewBackgroundColorMenuDarkGray,
       &KTZHost::previewBackgroundColorDarkGray},
      {kViewBackgroundLightGray, QVMenuText::kPreviewBackgroundColorMenuLightGray,
       &KTZHost::previewBackgroundColorLightGray},
      {kViewBackgroundWhite, QVMenuText::kPreviewBackgroundColorMenuWhite, &KTZHost::previewBackgroundColorWhite},
  };
  for (const Colour& colour : colours) {
    // Copied out of the table so that the handler holds the function pointer itself. The table is
    // a local and is gone by the time an entry is chosen, so capturing the row by reference would
    // dangle.
    auto pick = colour.pick;
    addCheckItem(background, colour.key, colour.text, QKeySequence(), [c, pick](bool) {
      if (KTZHost* host = c->host()) (host->*pick)();
    });
  }
  if (config->supportsSoftProofing()) {
    view->addSeparator();
    // The handler ignores the entry's check and has the host flip its own state, so a check that
    // is out of date can't send the wrong value.
    addCheckItem(view, kViewSoftProof, QVMenuText::kViewMenuEnableSoftProofing, QVKeySequence::kSoftProofingEnable(),
                 [c](bool) {
                   if (KTZHost* host = c->host()) host->toggleSoftProof();
                 });
    // Sends the opposite of what the host holds now, not the entry's own check; Simulate Paper
    // below works the same way. validateViewMenu then copies the host's values back to the checks.
    addCheckItem(view, kViewGamutWarning, QVMenuText::kViewMenuGamutWarning, QKeySequence(), [c](bool) {
      if (KTZHost* host = c->host()) host->setSoftProofGamutCheck(!host->softProofGamutCheck());
    });
    QMenu* profiles = makeSubMenu(view, kProfilesMenu, tr("Profiles"));
    // Profiles can be imported while the program runs, so the list is made anew at each opening.
    connect(profiles, &QMenu::aboutToShow, this, [this, profiles] { fillProfilesMenu(profiles); });
    QMenu* intent = makeSubMenu(view, kIntentMenu, tr("Intent"));
    connect(intent, &QMenu::aboutToShow, this, [this, intent] { fillIntentMenu(intent); });
    addCheckItem(view, kViewSimulatePaper, QVMenuText::kViewMenuSimulatePaperAndInk, QKeySequence(), [c](bool) {
      if (KTZHost* host = c->host()) host->setSoftProofSimulatePaperAndInk(!host->softProofSimulatePaperAndInk());
    });
  }
}

// Runs from the general to the particular: the whole menu first, then the entries that depend on
// zooming, then the checks. It stops early when there is nothing to zoom or no host, and the
// checks then keep their last values.
void PCMenuView::validateViewMenu() {
  QMenu* view = menu(kViewMenu);
  if (!view) return;
  const bool canZoom = documentOpen() && fController->canZoom();
  // Has to come before the loop below. The blanket pass goes by menusEnabled alone, and run later
  // it could overwrite the state that canZoom gives these entries.
  setAllActionsEnabled(view, fController->menusEnabled());
  for (int key : {kViewZoomIn, kViewZoomOut, kViewZoomFit, kViewZoomActual, kViewShowPreview, kViewCompare})
    if (QAction* entry = action(key)) entry->setEnabled(canZoom);
  // The menu as a whole follows canZoom, so without a zoomable photo even entries unrelated to
  // zooming are out of reach.
  view->setEnabled(canZoom);
  if (!canZoom) return;
  KTZHost* host = fController->host();
  if (!host) return;
  // The submenu exists only where the host config supports it, so its checks are skipped
  // otherwise.
  if (menu(kPresetBrowserMenu)) {
    if (QAction* preview = action(kViewPresetBrowserPreview))
      preview->setChecked(HMSettings::sharedInstance()->presetBrowserPreview());
    const int columns = fController->browserColumnCount();
    const int mode = fController->browserViewMode();
    // Two independent choices share this table. One column is the fallback for any count but 2 or
    // 3, so 0 and 1 both check it and one column entry is always checked. The view mode has no
    // fallback: a value other than 0 or 1 leaves Thumbnail and List both unchecked.
    const std::pair<int, bool> checks[] = {{kViewPresetBrowserThumbnail, mode == 0},
                                           {kViewPresetBrowserList, mode == 1},
                                           {kViewPresetBrowserOneColumn, columns != 2 && columns != 3},
                                           {kViewPresetBrowserTwoColumns, columns == 2},
                                           {kViewPresetBrowserThreeColumns, columns == 3}};
    for (const auto& [key, on] : checks)
      if (QAction* entry = action(key)) entry->setChecked(on);
  }
  // The overlays are switched from keys and buttons too: the checks read the host each time.
  if (QAction* clipping = action(kViewShowClipping)) clipping->setChecked(host->isShowClippingEnabled());
  if (QAction* focus = action(kViewShowFocusMask)) focus->setChecked(host->isShowFocusPeakingEnabled());
  if (QAction* preview = action(kViewShowPreview)) preview->setChecked(host->isShowPreviewEnabled());
  // Any display mode but the single view ('dSin') shows a before and after.
  if (QAction* compare = action(kViewCompare)) compare->setChecked(uint32_t(host->displayMode()) != kSingleViewMode);
  if (QAction* proof = action(kViewSoftProof)) proof->setChecked(host->isSoftProofEnabled());
  if (QAction* paper = action(kViewSimulatePaper)) paper->setChecked(host->softProofSimulatePaperAndInk());
  if (QAction* gamut = action(kViewGamutWarning)) gamut->setChecked(host->softProofGamutCheck());
  // While paper and ink are simulated the intent can't be chosen here; the submenu is enabled
  // again by the first validation after the simulation is turned off.
  if (QMenu* intent = menu(kIntentMenu)) intent->setEnabled(!host->softProofSimulatePaperAndInk());
}

// Finds the current choice by comparing colours, since the host is asked for a colour and not for
// which entry was picked. The values in this table therefore have to equal those the host sets, or
// no entry is checked.
void PCMenuView::validateBackgroundMenu() {
  KTZHost* host = fController->host();
  if (!host) return;
  const QColor now = host->previewBackgroundColor();
  // The colours the host's four choices set.
  const std::pair<int, QColor> choices[] = {
      {kViewBackgroundBlack, QColor(Qt::black)},
      {kViewBackgroundDarkGray, QColor(20, 20, 20)},
      {kViewBackgroundLightGray, QColor(128, 128, 128)},
      {kViewBackgroundWhite, QColor(Qt::white)},
  };
  // rgb() leaves out the colour's own alpha, so only red, green and blue count. A background of
  // 20, 20, 20 checks Dark Gray, while 60, 60, 60 equals none of the four and leaves them all
  // unchecked.
  for (const auto& [key, colour] : choices)
    if (QAction* entry = action(key)) entry->setChecked(now.rgb() == colour.rgb());
}

// Appends one entry per name and checks the one in use. The found flag is both read and set, and
// the caller passes the same one for both lists, so a name present in both is checked only at its
// first place.
void PCMenuView::addProfilesToMenu(QMenu* menu, const QString& current, const QStringList& names, bool& found) {
  PCController* c = fController;
  const bool enabled = fController->menusEnabled();
  for (const QString& name : names) {
    QAction* entry = menu->addAction(name);
    entry->setEnabled(enabled);
    // The name is captured by value, as the lists it comes from are locals of the caller and don't
    // live until the click.
    connect(entry, &QAction::triggered, this, [c, name] {
      if (KTZHost* host = c->host()) host->setSoftProofProfileName(name);
    });
    // Only the profile in use is made checkable; the others stay plain entries, and choosing one
    // leaves the checks alone until the submenu is filled again.
    if (!found && name == current) {
      entry->setCheckable(true);
      entry->setChecked(true);
      found = true;
    }
  }
}

// Rebuilds the whole submenu in order: the ICC profiles, the printer profiles if there are any,
// then the import entry. With no host the current name is empty and the lists are still shown.
void PCMenuView::fillProfilesMenu(QMenu* profiles) {
  KTZHost* host = fController->host();
  const QString current = host ? host->softProofProfileName() : QString();
  profiles->clear();
  QStringList icc, printer;
  // When profileSource is set it supplies both lists in place of HMSoftProof. It fills them
  // through references, and a list it leaves untouched stays empty.
  if (profileSource) {
    profileSource(icc, printer);
  } else {
    icc = HMSoftProof::iccProfileNames();
    printer = HMSoftProof::printerProfileNames();
  }
  // Declared outside both calls so that the second list knows whether the first has already
  // checked an entry.
  bool found = false;
  addProfilesToMenu(profiles, current, icc, found);
  // Without printer profiles this separator is left out too, otherwise it would stand directly
  // next to the one before the import entry.
  if (!printer.isEmpty()) {
    profiles->addSeparator();
    addProfilesToMenu(profiles, current, printer, found);
  }
  profiles->addSeparator();
  PCController* c = fController;
  connect(profiles->addAction(HMUtils::kImportColorProfileMenuItemText), &QAction::triggered, this, [c] {
    // The host is fetched again on the click, since the one read while filling may no longer be
    // current. Without a host nothing is imported.
    KTZHost* h = c->host();
    if (!h) return;
    const QString imported = HMUtils::importColorProfile(h->hostWindow());
    // An empty name means there is no profile to switch to, so the one in use stays.
    if (!imported.isEmpty()) h->setSoftProofProfileName(imported);
  });
}

// Offers two rendering intents and checks the one in use. Without a host, Perceptual counts as
// current.
void PCMenuView::fillIntentMenu(QMenu* intent) {
  KTZHost* host = fController->host();
  const QVColorProfileRenderIntent current = host ? host->softProofIntent() : kQVColorProfileRenderIntentPerceptual;
  intent->clear();
  PCController* c = fController;
  // Only the checked entry is made checkable, as in the profile list. The check is right because
  // the submenu is cleared and filled again at each opening.
  const auto add = [this, intent, c](const QString& text, QVColorProfileRenderIntent value, bool checked) {
    QAction* entry = intent->addAction(text);
    entry->setEnabled(fController->menusEnabled());
    connect(entry, &QAction::triggered, this, [c, value] {
      if (KTZHost* h = c->host()) h->setSoftProofIntent(value);
    });
    if (checked) {
      entry->setCheckable(true);
      entry->setChecked(true);
    }
  };
  // Any intent other than Perceptual is shown as Relative, so exactly one of the two entries is
  // checked even if the host holds a value that this menu doesn't offer.
  const bool perceptual = current == kQVColorProfileRenderIntentPerceptual;
  add(QVMenuText::kIntentMenuPerceptual, kQVColorProfileRenderIntentPerceptual, perceptual);
  add(QVMenuText::kIntentMenuRelative, kQVColorProfileRenderIntentRelative, !perceptual);
}
