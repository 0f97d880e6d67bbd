// The edit menu bar's frame: the build in the bar's order as the edition allows, the hand-over
// to the host with the validators connected, the enabling of many menus at once, the tables.
#include "PCMenuView.h"

#include <QAction>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMainWindow>
#include <QMenuBar>
#include <QTimer>
#include <QUndoCommand>

#include "HMHostConfig.h"
#include "HMMenuItem.h"
#include "HMUtils.h"
#include "IQVPlugin.h"
#include "KTZHost.h"
#include "KTZUndoStack.h"
#include "PCConfig.h"
#include "PCController.h"
#include "PCEmitter.h"
#include "PCMenuController.h"
#include "QVMenuText.h"
#include "QVShortcutManager.h"

// Keeps the edit module's menus and entries in two tables by numeric key, and moves them between
// the built, handed-over and taken-back states. initializeMenus fills the tables through the build
// methods, which must happen before addMenus has anything to give the host. While the menus are
// handed over, fConnections holds the links that run the validators, and an empty fConnections is
// how the other methods tell that the menus are not connected. removeMenus cuts those links but
// keeps the menus for the next addMenus; destroyMenus deletes them and empties both tables.
PCMenuView::PCMenuView(PCMenuController* menuController, PCController* controller)
    : fMenuController(menuController), fController(controller) {}

PCMenuView::~PCMenuView() { destroyMenus(); }

// A menu the edition does not support is never entered in fMenus, so menu() gives null for its key
// and the bar order, the bulk enabling and validateOnShow pass over it. The shortcuts are attached
// last because the list is gathered from fActions, which is complete only once the build methods
// have run.
void PCMenuView::initializeMenus() {
  HMHostConfig* config = HMHostConfig::sharedInstance();
  buildFileMenu();
  buildEditMenu();
  if (config->supportsLayerMenu()) buildLayerMenu();
  if (config->supportsMaskMenu()) buildMaskMenu();
  buildPhotoMenu();
  buildSettingsMenu();
  buildViewMenu();
  buildWindowMenu();
  buildHelpMenu();
  // The user's shortcut assignments, in ascending key order.
  QList<QAction*> all;
  for (auto it = fActions.cbegin(); it != fActions.cend(); ++it)
    if (it.value()) all.append(it.value());
  QVShortcutManager::instance()->attachShortcutKeys(all);
}

// The links are cut first, because disconnectMenus still disables menus and entries through the
// tables. Deleting a top-level menu leaves its submenus' raw pointers in fMenus dangling until the
// table is cleared, so nothing may look up a menu in between. A second call, such as the
// destructor's, finds empty tables and does nothing.
void PCMenuView::destroyMenus() {
  disconnectMenus();
  // Top-level menus only: a submenu goes with its parent.
  for (int key :
       {kFileMenu, kEditMenu, kPhotoMenu, kViewMenu, kSettingsMenu, kWindowMenu, kHelpMenu, kLayerMenu, kMaskMenu}) {
    QMenu* top = fMenus.value(key, nullptr);
    if (!top) continue;
    top->clear();
    delete top;
  }
  fMenus.clear();
  fActions.clear();
}

// The order is spelled out because the keys do not follow the bar: Layer has key 11 yet stands
// third. Without a mask menu the list runs File, Edit, Layer, Photo and so on, with no gap.
QList<QMenu*> PCMenuView::menusInBarOrder() const {
  QList<QMenu*> bar;
  for (int key :
       {kFileMenu, kEditMenu, kLayerMenu, kMaskMenu, kPhotoMenu, kSettingsMenu, kViewMenu, kWindowMenu, kHelpMenu})
    if (QMenu* m = menu(key)) bar.append(m);
  return bar;
}

// An entry deleted along with its menu leaves a null QPointer under its key; such keys are left
// out.
QList<int> PCMenuView::actionKeys() const {
  QList<int> keys;
  for (auto it = fActions.cbegin(); it != fActions.cend(); ++it)
    if (it.value()) keys.append(it.key());
  return keys;
}

// Returns 0, or 1016 when there is no controller or host, in which case nothing is connected. The
// host check also covers connectMenus, which uses fController without testing it.
int PCMenuView::addMenus() {
  KTZHost* host = fController ? fController->host() : nullptr;
  if (!host) return 1016;
  for (QMenu* m : menusInBarOrder()) host->addMenu(m);
  connectMenus();
  traceMenus(host);
  return 0;
}

// The validators are cut before the host is looked up, so they stop even when the call ends with
// 1016. The menus stay built and can be handed over again.
int PCMenuView::removeMenus() {
  disconnectMenus();
  KTZHost* host = fController ? fController->host() : nullptr;
  if (!host) return 1016;
  for (QMenu* m : menusInBarOrder()) host->removeMenu(m);
  if (HMUtils::startupTraceEnabled()) {
    HMUtils::extraLoggingForStartupCrash(QStringLiteral("edit: menus taken back"));
    traceMenuBar(host);
  }
  return 0;
}

namespace {

// A menu's entries as a person finds them once it has opened (its validation and refills run
// first, for every submenu too).
QJsonArray MenuEntries(QMenu* menu) {
  // The signal runs the connected validators and refills before it returns, so the entries must be
  // read after it. Read earlier, a submenu filled on opening would show its former content.
  emit menu->aboutToShow();
  QJsonArray entries;
  for (QAction* entry : menu->actions()) {
    if (entry->isSeparator()) continue;
    QJsonObject row{{"text", entry->text()}, {"enabled", entry->isEnabled()}, {"checked", entry->isChecked()}};
    if (QMenu* sub = entry->menu()) row.insert("submenu", MenuEntries(sub));
    entries.append(row);
  }
  return entries;
}

}  // namespace

void PCMenuView::traceMenuBar(KTZHost* host) {
  // Only for the menus' demo: opening every menu runs every module's validation.
  if (!HMUtils::startupTraceEnabled() || qEnvironmentVariableIsEmpty("ZELK_TRACE_MENU_BAR")) return;
  auto* window = qobject_cast<QMainWindow*>(host->hostWindow());
  QPointer<QMenuBar> bar = window ? window->menuBar() : nullptr;
  // While the edit menus are in the bar, the bar is shown once the photo is in place.
  const bool inside = !fConnections.isEmpty();
  auto* poll = new QTimer(this);
  poll->setInterval(20);
  QElapsedTimer clock;
  clock.start();
  // Checks every 20 ms and writes the bar once, when ready or after 120000 ms (two minutes) at the
  // latest. With the edit menus taken back, inside is false and the first tick writes it. The
  // clock is captured by value after its start, so the copy still measures from that start. The
  // QPointer tells whether the bar was destroyed meanwhile.
  connect(poll, &QTimer::timeout, this, [this, bar, poll, clock, inside] {
    const bool ready = !inside || (documentOpen() && !fController->loadingDoc() && fController->menusEnabled());
    if (!ready && clock.elapsed() < 120000) return;
    poll->stop();
    // The timer is deleted later because this code runs inside its own timeout signal. It is
    // disposed of before the bar is tested, so a vanished bar ends the polling too.
    poll->deleteLater();
    if (!bar) return;
    QJsonArray menus;
    for (QAction* title : bar->actions())
      if (QMenu* m = title->menu()) menus.append(QJsonObject{{"title", m->title()}, {"entries", MenuEntries(m)}});
    HMUtils::extraLoggingForStartupCrash(QStringLiteral("edit: menu bar ") +
                                         QString::fromUtf8(QJsonDocument(menus).toJson(QJsonDocument::Compact)));
  });
  poll->start();
}

void PCMenuView::traceMenus(KTZHost* host) {
  if (!HMUtils::startupTraceEnabled()) return;
  QStringList titles;
  for (QMenu* m : menusInBarOrder()) titles << m->title();
  HMUtils::extraLoggingForStartupCrash(QStringLiteral("edit: menus ") + titles.join(QLatin1Char('|')));
  traceMenuBar(host);
  // Where each title lies on the bar, once the window has laid it out.
  auto* window = qobject_cast<QMainWindow*>(host->hostWindow());
  QPointer<QMenuBar> bar = window ? window->menuBar() : nullptr;
  const QList<QMenu*> menus = menusInBarOrder();
  QTimer::singleShot(0, this, [bar, menus] {
    if (!bar) return;
    for (QMenu* m : menus) {
      const QRect r = bar->actionGeometry(m->menuAction());
      const QPoint at = bar->mapToGlobal(r.topLeft());
      HMUtils::extraLoggingForStartupCrash(QStringLiteral("edit: menu title %1 %2 %3 %4 %5")
                                               .arg(m->title())
                                               .arg(at.x())
                                               .arg(at.y())
                                               .arg(r.width())
                                               .arg(r.height()));
    }
  });
  // The links made below are not kept in fConnections and therefore outlast removeMenus. Without
  // this flag each further addMenus would add another set, and every opened menu would be logged
  // several times.
  if (fTracing) return;
  fTracing = true;
  // Every menu and submenu, as it shows: its entries where they lie, with their state.
  for (QMenu* top : menus) {
    QList<QMenu*> all = top->findChildren<QMenu*>();
    all.prepend(top);
    // aboutToShow comes before the menu is on screen, so the logging waits for the next turn of
    // the event loop, when the entries have their places.
    for (QMenu* m : all)
      connect(m, &QMenu::aboutToShow, this, [this, m] { QTimer::singleShot(0, this, [m] { traceShownMenu(m); }); });
  }
}

void PCMenuView::traceShownMenu(QMenu* menu) {
  // The menu may have closed again before the delayed call ran.
  if (!menu || !menu->isVisible()) return;
  for (QAction* entry : menu->actions()) {
    if (entry->isSeparator()) continue;
    const QRect r = menu->actionGeometry(entry);
    const QPoint at = menu->mapToGlobal(r.topLeft());
    HMUtils::extraLoggingForStartupCrash(QStringLiteral("edit: menu item %1|%2 %3 %4 %5 %6 %7 %8")
                                             .arg(menu->title(), entry->text())
                                             .arg(at.x())
                                             .arg(at.y())
                                             .arg(r.width())
                                             .arg(r.height())
                                             .arg(entry->isEnabled() ? QStringLiteral("enabled") : QStringLiteral("disabled"))
                                             .arg(entry->isChecked() ? QStringLiteral("checked") : QStringLiteral("unchecked")));
  }
}

// Does nothing for a menu that was not built. The link goes into fConnections, so disconnectMenus
// cuts it.
void PCMenuView::validateOnShow(int key, void (PCMenuView::*validator)()) {
  if (QMenu* m = menu(key)) fConnections << connect(m, &QMenu::aboutToShow, this, validator);
}

void PCMenuView::connectMenus() {
  // Cutting former links first keeps a repeated addMenus from running each validator twice per
  // opening.
  disconnectMenus();
  enableMenusAndActions(true);
  if (QAction* zoomIn = action(kViewZoomIn)) zoomIn->setEnabled(true);
  validateOnShow(kFileMenu, &PCMenuView::validateFileMenu);
  validateOnShow(kExportWithPresetMenu, &PCMenuView::validateFileExportWithPresetSubMenu);
  validateOnShow(kEditMenu, &PCMenuView::validateEditMenu);
  if (PCEmitter* emitter = fController->emitter())
    fConnections << connect(emitter, &PCEmitter::validateEditMenu, this, &PCMenuView::validateEditMenu);
  if (KTZUndoStack* stack = fController->undoStack())
    fConnections << connect(stack, &KTZUndoStack::undoCommandPushed, this, &PCMenuView::onUndoCommandPushedSlot);
  // Undo and redo move the stack's index without a push: the Edit menu follows them too.
  if (KTZUndoStack* stack = fController->undoStack())
    fConnections << connect(stack, &QUndoStack::indexChanged, this, &PCMenuView::validateEditMenu);
  validateOnShow(kPhotoMenu, &PCMenuView::validatePhotoMenu);
  validateOnShow(kLayerMenu, &PCMenuView::validateLayerMenu);
  validateOnShow(kMaskMenu, &PCMenuView::validateMaskMenu);
  validateOnShow(kMaskViewModeMenu, &PCMenuView::validateMaskViewModeMenu);
  validateOnShow(kViewMenu, &PCMenuView::validateViewMenu);
  validateOnShow(kBackgroundMenu, &PCMenuView::validateBackgroundMenu);
  validateOnShow(kWindowMenu, &PCMenuView::validateWindowMenu);
  validateOnShow(kHelpMenu, &PCMenuView::validateHelpMenu);
}

// With no links there is nothing to undo, and the enabled states are left as they are. Otherwise
// the bulk disabling also silences the shortcuts of entries 33 to 125, since a disabled QAction
// does not answer its keys.
void PCMenuView::disconnectMenus() {
  if (fConnections.isEmpty()) return;
  enableMenusAndActions(false);
  for (const QMetaObject::Connection& c : fConnections) disconnect(c);
  fConnections.clear();
}

// The ranges are fixed numbers, so the key given to a new entry decides whether it takes part:
// kEditRevert (32) keeps its state, kEditPreferences (33) is switched. Keys without a menu or
// entry are skipped. Submenus with keys above 11, such as kBackgroundMenu (68), are not switched
// themselves. Enabling is coarse; the validators narrow it as each menu opens.
void PCMenuView::enableMenusAndActions(bool enable) {
  for (int key = 1; key <= 11; ++key)
    if (QMenu* m = menu(key)) m->setEnabled(enable);
  for (int key = 33; key <= 125; ++key)
    if (QAction* a = action(key)) a->setEnabled(enable);
}

// Goes through the whole fMenus table, so submenus of any key are switched as well, and File too
// unless sDebugUI is set. The exceptions are recognised by their title, not by their key.
void PCMenuView::setEnabled(bool enabled) {
  const QString help = tr("Help"), file = QVMenuText::kFileMenu;
  for (auto it = fMenus.cbegin(); it != fMenus.cend(); ++it) {
    QMenu* m = it.value();
    if (!m || m->title() == help) continue;
    if (PCConfig::sDebugUI && m->title() == file) continue;
    m->setEnabled(enabled);
  }
}

// Goes down into submenus to any depth and overwrites whatever state an entry had, so finer rules
// must be applied after it. A null menu is accepted, as when File was not built.
void PCMenuView::setAllActionsEnabled(QMenu* menu, bool enabled) {
  if (!menu) return;
  const QList<QAction*> entries = menu->actions();
  for (QAction* entry : entries) {
    entry->setEnabled(enabled);
    if (QMenu* sub = entry->menu()) setAllActionsEnabled(sub, enabled);
  }
}

void PCMenuView::onUndoCommandPushedSlot(const QUndoCommand* command) {
  (void)command;
  validateEditMenu();
}

// The menu has no parent, so it lives until destroyMenus deletes it. Each key must be built once:
// a second menu under it would replace the only pointer to the first.
QMenu* PCMenuView::makeMenu(int key, const QString& title) {
  auto* m = new QMenu(title);
  fMenus[key] = m;
  return m;
}

// The submenu is a child of parent and is deleted with it; the table only refers to it.
QMenu* PCMenuView::makeSubMenu(QMenu* parent, int key, const QString& title) {
  QMenu* sub = parent->addMenu(title);
  fMenus[key] = sub;
  return sub;
}

QAction* PCMenuView::addItem(QMenu* menu, int key, const QString& text, const QKeySequence& shortcut,
                             std::function<void()> handler) {
  QAction* item = HMMenuItem::add(menu, this, text, shortcut, std::move(handler));
  fActions[key] = item;
  return item;
}

QAction* PCMenuView::addCheckItem(QMenu* menu, int key, const QString& text, const QKeySequence& shortcut,
                                  std::function<void(bool)> handler) {
  QAction* item = menu->addAction(text);
  item->setShortcut(shortcut);
  item->setCheckable(true);
  // Listens to triggered, not toggled, so a validator can call setChecked without running the
  // command. The handler is called without a test for emptiness and must therefore be callable.
  connect(item, &QAction::triggered, this, [handler](bool checked) { handler(checked); });
  fActions[key] = item;
  return item;
}

bool PCMenuView::documentOpen() const { return fController && fController->uiUp() && fController->docCtrlr(); }

// Needs both the module's consent and the controller's enabled menus; a missing controller or
// module counts as no.
bool PCMenuView::canRotate() const {
  IQVPlugin* module = fController ? fController->plugin() : nullptr;
  return module && module->canRotate() && fController->menusEnabled();
}
