// The resize module's menu bar: its menus and entries, their shortcuts, handlers and trace.
#include "GDMenuView.h"

#include <QAction>
#include <QActionGroup>
#include <QMenu>
#include <QMenuBar>
#include <QTimer>

#include "HMUtils.h"
#include "QVKeySequence.h"
#include "QVMenuText.h"

namespace {
// The submenus listing the resize presets, each entry one preset.
const int kGDMenuViewPresetMenus[] = {GDMenuView::kApplyPresetMenu, GDMenuView::kUpdatePresetMenu, GDMenuView::kRenamePresetMenu,
                            GDMenuView::kDeletePresetMenu, GDMenuView::kExportPresetMenu};

// Callers build the line before this test, so longer traces check the switch themselves first.
void GDMenuViewTrace(const QString& line) {
  if (HMUtils::startupTraceEnabled()) HMUtils::extraLoggingForStartupCrash(line);
}
}  // namespace

// Builds no menus; initializeMenus does. State, proof data, presets and handlers are all asked for
// when a menu opens or an entry fires, and each may be unset: a default state or an empty list
// then stands in.
GDMenuView::GDMenuView(QObject* parent) : QObject(parent) {}

GDMenuView::~GDMenuView() { destroyMenus(); }

// Registers the entry under its key, so that validate can grey it and trigger can find its
// handler. The menu owns the action. A second add with the same key replaces the table's entry,
// which fillProfiles relies on.
QAction* GDMenuView::add(QMenu* menu, int key, const QString& text, const QKeySequence& shortcut) {
  QAction* action = menu->addAction(text);
  if (!shortcut.isEmpty()) action->setShortcut(shortcut);
  fActions.insert(key, action);
  connect(action, &QAction::triggered, this, [this, key] { trigger(key); });
  return action;
}

int GDMenuView::initializeMenus(const QString& productName, bool analytics, bool debugEntries) {
  if (built()) return 0;
  // Each menu goes into fMenus at once, because that table is what destroyMenus deletes from.
  // Adding a submenu to another menu does not hand over ownership.
  auto make = [this](int key, const QString& title) {
    auto* m = new QMenu(title);
    m->setObjectName(QStringLiteral("GDMenu%1").arg(key));
    fMenus.insert(key, m);
    return m;
  };
  QMenu* file = make(kFileMenu, tr("File"));
  add(file, kFileApply, tr("Apply"));
  add(file, kFileCancel, tr("Cancel"));
  file->addSeparator();
  add(file, kFileQuickExport, tr("Quick Export..."), QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_S));
  add(file, kFileExport, tr("Export..."), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_E));
  add(file, kFileExportWithPrevious, tr("Export with Previous"));

  QMenu* edit = make(kEditMenu, tr("Edit"));
  add(edit, kEditUndo, tr("Undo"), QVKeySequence::kUndo());
  add(edit, kEditRedo, tr("Redo"), QVKeySequence::kRedo());
  edit->addSeparator();
  add(edit, kEditCopySettings, tr("Copy Settings"), QVKeySequence::kCopySettings());
  add(edit, kEditPasteSettings, tr("Paste Settings"), QVKeySequence::kPasteSettings());

  QMenu* photo = make(kPhotoMenu, tr("Photo"));
  add(photo, kPhotoRotateCW, QVMenuText::kPhotoMenuRotate90DegreesCW, QVKeySequence::kRotate90DegreesCW());
  add(photo, kPhotoRotateCCW, QVMenuText::kPhotoMenuRotate90DegreesCCW, QVKeySequence::kRotate90DegreesCCW());
  photo->addSeparator();
  add(photo, kPhotoPastePrevious, tr("Paste Previous Settings"), QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_V));
  add(photo, kPhotoSyncSettings, tr("Sync Settings"));
  photo->addSeparator();
  add(photo, kPhotoResetSize, tr("Reset Size"));
  add(photo, kPhotoResetAll, tr("Reset All Settings"));

  QMenu* settings = make(kSettingsMenu, tr("Settings"));
  QMenu* apply = make(kApplyPresetMenu, tr("Apply Preset"));
  settings->addMenu(apply);
  add(settings, kSettingsSavePreset, tr("Save Settings as Preset..."));
  QMenu* update = make(kUpdatePresetMenu, tr("Update Preset"));
  settings->addMenu(update);
  settings->addMenu(make(kRenamePresetMenu, tr("Rename Preset")));
  settings->addMenu(make(kDeletePresetMenu, tr("Delete Preset")));
  settings->addSeparator();
  add(settings, kSettingsImportPresets, tr("Import Presets..."));
  settings->addMenu(make(kExportPresetMenu, tr("Export Preset")));
  // Filled at each opening, so the lists follow the presets as they are then.
  for (int key : kGDMenuViewPresetMenus)
    connect(fMenus.value(key), &QMenu::aboutToShow, this, [this, key] { fillPresets(key); });

  QMenu* view = make(kViewMenu, tr("View"));
  add(view, kViewZoomIn, tr("Zoom In"), QVKeySequence::kZoomInEqual());
  add(view, kViewZoomOut, tr("Zoom Out"), QVKeySequence::kZoomOut());
  add(view, kViewFit, tr("Fit to Screen"), QVKeySequence::kZoomFit());
  add(view, kViewActualPixels, tr("Actual Pixels"), QVKeySequence::kActualPixels());
  view->addSeparator();
  add(view, kViewCompare, tr("Compare"), QKeySequence(Qt::Key_Backslash))->setCheckable(true);
  QMenu* background = make(kBackgroundMenu, tr("Background"));
  view->addMenu(background);
  // The group is exclusive by default, so picking one shade unticks the others. It belongs to the
  // Background menu and goes with it.
  auto* shades = new QActionGroup(background);
  for (auto [key, text] : {std::pair{int(kViewBackgroundBlack), tr("Black")}, std::pair{int(kViewBackgroundGrey), tr("Grey")},
                           std::pair{int(kViewBackgroundWhite), tr("White")}}) {
    QAction* a = add(background, key, text);
    a->setCheckable(true);
    shades->addAction(a);
  }

  QMenu* window = make(kWindowMenu, tr("Window"));
  add(window, kWindowFilmstrip, tr("Show Filmstrip"))->setCheckable(true);

  QMenu* help = make(kHelpMenu, tr("Help"));
  add(help, kHelpOnlineHelp, tr("%1 Online Help...").arg(productName));
  help->addSeparator();
  // The edition's stand-in never updates itself: shown, never enabled.
  add(help, kHelpCheckForUpdates, tr("Check for Updates"));
  if (analytics) add(help, kHelpImprove, tr("Help Improve Zelk Products..."));
  add(help, kHelpShowLog, tr("Show Zelk Log"));
  add(help, kHelpAbout, tr("About %1").arg(productName));
  if (debugEntries) {
    help->addSeparator();
    // A developer's check that a fault reaches the crash handler (untranslated, as debug entries are).
    add(help, kHelpTestCrashReport, QStringLiteral("Test Crash Report"));
  }

  // Covers the submenus made above too. Those from addSoftProofMenus come after this loop and
  // connect their own trace.
  for (QMenu* m : fMenus) {
    connect(m, &QMenu::aboutToShow, this, &GDMenuView::validate);
    // Closed, every entry takes its shortcut again; trigger asks the table at that moment.
    connect(m, &QMenu::aboutToHide, this, &GDMenuView::enableShortcuts);
    // aboutToShow fires before the menu is visible, so the trace waits one turn of the event loop
    // for real positions.
    connect(m, &QMenu::aboutToShow, this, [this, m] { QTimer::singleShot(0, this, [this, m] { traceShown(m); }); });
  }
  enableShortcuts();
  return 0;
}

// A disabled QAction ignores its shortcut. Without this, an Undo greyed at the last opening would
// stay deaf to its keys after there is something to undo again.
void GDMenuView::enableShortcuts() {
  for (QAction* a : std::as_const(fActions)) a->setEnabled(true);
}

void GDMenuView::destroyMenus() {
  // Every menu and submenu was made without a parent.
  qDeleteAll(fMenus);
  fMenus.clear();
  // The actions were deleted along with their menus, so these pointers must go too.
  fActions.clear();
}

// Lists the keys from left to right as the bar shows them. A menu that is not built is skipped, so
// the list is empty before initializeMenus.
QList<QMenu*> GDMenuView::menusInBarOrder() const {
  QList<QMenu*> out;
  for (int key : {int(kFileMenu), int(kEditMenu), int(kPhotoMenu), int(kSettingsMenu), int(kViewMenu), int(kWindowMenu),
                  int(kHelpMenu)})
    if (QMenu* m = fMenus.value(key)) out.append(m);
  return out;
}

// Greys entries by the same enabledFor test that trigger applies, so an open menu shows what would
// be refused.
void GDMenuView::validate() {
  const State state = fState ? fState() : State();
  for (auto it = fActions.constBegin(); it != fActions.constEnd(); ++it) it.value()->setEnabled(enabledFor(it.key(), state));
  // Passes over keys without an entry, such as the soft-proof ones before addSoftProofMenus.
  // setChecked does not emit triggered, so no handler runs.
  auto check = [this](int key, bool on) {
    if (QAction* a = fActions.value(key)) a->setChecked(on);
  };
  // Qt flips a checkable entry by itself when it is clicked; setting the ticks from the state puts
  // them right at the next opening, even after a refused click.
  check(kViewCompare, state.compare);
  check(kViewBackgroundBlack, state.background == 0);
  check(kViewBackgroundGrey, state.background == 1);
  check(kViewBackgroundWhite, state.background == 2);
  check(kWindowFilmstrip, state.filmstripShown);
  check(kViewSoftProof, state.softProof);
  check(kViewGamutWarning, state.gamutCheck);
  check(kViewSimulatePaper, state.simulatePaper);
  // The profiles and intents listed inside have no keys of their own, so the whole submenu is
  // greyed by their shared key.
  for (int key : {int(kProfilesMenu), int(kIntentMenu)})
    if (QMenu* m = fMenus.value(key)) m->setEnabled(enabledFor(kViewProofEntry, state));
  for (int key : kGDMenuViewPresetMenus)
    if (QMenu* m = fMenus.value(key)) m->setEnabled(enabledFor(kSettingsPresetEntry, state));
}

// Every click and shortcut of a keyed entry comes through here. True means the entry was allowed,
// even when no handler is set for it.
bool GDMenuView::trigger(int key) {
  // Asked afresh, because a shortcut can fire while all entries are enabled and no menu has been
  // validated.
  const State state = fState ? fState() : State();
  if (!enabledFor(key, state)) {
    GDMenuViewTrace(QStringLiteral("resize: menu refused %1").arg(key));
    return false;
  }
  if (auto handler = fHandlers.value(key)) handler();
  return true;
}

void GDMenuView::addSoftProofMenus() {
  QMenu* view = fMenus.value(kViewMenu);
  // Needs the View menu from initializeMenus; the second test makes a repeated call add nothing.
  if (!view || fMenus.contains(kProfilesMenu)) return;
  view->addSeparator();
  add(view, kViewSoftProof, QVMenuText::kViewMenuEnableSoftProofing, QVKeySequence::kSoftProofingEnable())
      ->setCheckable(true);
  add(view, kViewGamutWarning, QVMenuText::kViewMenuGamutWarning)->setCheckable(true);
  auto submenu = [this, view](int key, const QString& title) {
    auto* m = new QMenu(title);
    m->setObjectName(QStringLiteral("GDMenu%1").arg(key));
    fMenus.insert(key, m);
    view->addMenu(m);
    connect(m, &QMenu::aboutToShow, this, [this, m] { QTimer::singleShot(0, this, [this, m] { traceShown(m); }); });
    return m;
  };
  // Both lists are rebuilt at each opening, from the proof data of that moment.
  connect(submenu(kProfilesMenu, tr("Profiles")), &QMenu::aboutToShow, this, &GDMenuView::fillProfiles);
  connect(submenu(kIntentMenu, tr("Intent")), &QMenu::aboutToShow, this, &GDMenuView::fillIntents);
  add(view, kViewSimulatePaper, QVMenuText::kViewMenuSimulatePaperAndInk)->setCheckable(true);
  enableShortcuts();
}

void GDMenuView::fillProfiles() {
  QMenu* m = fMenus.value(kProfilesMenu);
  if (!m) return;
  // Deletes the earlier entries, including the import entry that fActions still points to; the add
  // at the end replaces that pointer before anything walks the table.
  m->clear();
  const Proof proof = fProof ? fProof() : Proof();
  // At most one entry checked: the first of the current name.
  bool found = false;
  // Captures locals by reference, which holds because it is called only within this function.
  auto addNames = [this, m, &proof, &found](const QStringList& names) {
    for (const QString& name : names) {
      QAction* a = m->addAction(name);
      // A name found in both lists is ticked only in the first, the ICC profiles.
      if (!found && name == proof.profile) {
        a->setCheckable(true);
        a->setChecked(true);
        found = true;
      }
      connect(a, &QAction::triggered, this, [this, name] {
        // The shared key decides whether proofing may change at all; only then does the name go to
        // its handler.
        if (trigger(kViewProofEntry) && fProfileHandler) fProfileHandler(name);
      });
    }
  };
  addNames(proof.iccProfiles);
  if (!proof.printerProfiles.isEmpty()) {
    m->addSeparator();
    addNames(proof.printerProfiles);
  }
  m->addSeparator();
  add(m, kViewImportProfile, HMUtils::kImportColorProfileMenuItemText);
}

void GDMenuView::fillIntents() {
  QMenu* m = fMenus.value(kIntentMenu);
  if (!m) return;
  m->clear();
  const Proof proof = fProof ? fProof() : Proof();
  // Intent 1 is perceptual and 2 relative. A stored 3 fails the comparison below for entry 1 and
  // meets it for entry 2, so Relative gets the tick.
  for (auto [intent, text] : {std::pair{1, QVMenuText::kIntentMenuPerceptual}, std::pair{2, QVMenuText::kIntentMenuRelative}}) {
    QAction* a = m->addAction(text);
    // Any intent but perceptual shows as relative.
    if ((intent == 1) == (proof.intent == 1)) {
      a->setCheckable(true);
      a->setChecked(true);
    }
    connect(a, &QAction::triggered, this, [this, intent = intent] {
      if (trigger(kViewProofEntry) && fIntentHandler) fIntentHandler(intent);
    });
  }
}

// Looks for the handler first, so a menu without one returns false before trigger runs. The
// preset's id is handed over only once the shared preset key is allowed.
bool GDMenuView::triggerPreset(int menu, const QString& id) {
  const auto handler = fPresetHandlers.value(menu);
  if (!handler || !trigger(kSettingsPresetEntry)) return false;
  handler(id);
  return true;
}

void GDMenuView::fillPresets(int menuKey) {
  QMenu* m = fMenus.value(menuKey);
  if (!m) return;
  m->clear();
  const QList<QPair<QString, QString>> presets = fPresets ? fPresets() : QList<QPair<QString, QString>>();
  for (const auto& [id, name] : presets) {
    QAction* a = m->addAction(name);
    // The entry carries the id, so two presets of the same name remain distinct.
    connect(a, &QAction::triggered, this, [this, menuKey, id = id] { triggerPreset(menuKey, id); });
  }
  // This line is not in fActions, so enableShortcuts cannot enable it.
  if (presets.isEmpty()) m->addAction(tr("No Presets"))->setEnabled(false);
}

// Writes each title's place in screen coordinates; a widget that is no menu bar writes nothing.
void GDMenuView::traceTitles(QWidget* widget) const {
  auto* bar = qobject_cast<QMenuBar*>(widget);
  if (!bar || !HMUtils::startupTraceEnabled()) return;
  for (QMenu* m : menusInBarOrder()) {
    const QRect r = bar->actionGeometry(m->menuAction());
    // A title without a place on the bar has an empty rectangle.
    if (r.isEmpty()) continue;
    const QPoint at = bar->mapToGlobal(r.topLeft());
    GDMenuViewTrace(QStringLiteral("resize: menu title %1 %2 %3 %4 %5")
                        .arg(m->title())
                        .arg(at.x())
                        .arg(at.y())
                        .arg(r.width())
                        .arg(r.height()));
  }
}

void GDMenuView::traceShown(QMenu* menu) const {
  // The call comes delayed, so the menu may have closed again by now.
  if (!menu || !menu->isVisible() || !HMUtils::startupTraceEnabled()) return;
  for (QAction* entry : menu->actions()) {
    if (entry->isSeparator()) continue;
    const QRect r = menu->actionGeometry(entry);
    const QPoint at = menu->mapToGlobal(r.topLeft());
    // Titles and entries can contain spaces, so a bar parts them: "File|Quick Export..." is
    // followed by x, y, width, height and the enabled state.
    GDMenuViewTrace(QStringLiteral("resize: menu item %1|%2 %3 %4 %5 %6 %7")
                        .arg(menu->title(), entry->text())
                        .arg(at.x())
                        .arg(at.y())
                        .arg(r.width())
                        .arg(r.height())
                        .arg(entry->isEnabled() ? QStringLiteral("enabled") : QStringLiteral("disabled")));
  }
}
