// The browse menu bar's frame: the tables of menus, submenus and items, the build in the
// menus' order, the hand-over to the window, and the Edit-in items of the editing modules.
#include "BRMenuView.h"

#include <QAction>
#include <QApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QLineEdit>
#include <QMenuBar>
#include <QTimer>

#include <algorithm>

#include "BRController.h"
#include "BRMenuController.h"
#include "BRPlugin.h"
#include "HMMenuItem.h"
#include "HMPlugin.h"
#include "HMPluginMgr.h"
#include "HMUtils.h"
#include "KTZHost.h"
#include "PendingPresetCloudStubs.h"
#include "QVShortcutManager.h"
#include "ZarvoModuleButton.h"

// Builds the browse menus into tables keyed by id, lends them to the window through the
// controller's host, and runs a menu's validation as it opens. initializeMenus has to come before
// addMenus, which hands over whatever the menu table holds, and destroyMenus empties the tables
// again. Opening a menu emits aboutToShow, which validates at once and, with the start-up trace
// on, reports the entries from a zero timer, so the report shows the validated state. A separate
// trace of the bar's titles starts in addMenus and is repeated by an event filter on the bar and
// its window.
BRMenuView::BRMenuView(BRMenuController* menuController, BRController* controller)
    : fMenuController(menuController), fController(controller), fPlugin(BRPlugin::sharedInstance()) {}

// In a destructor the virtual call resolves to this class's own version. After an earlier
// destroyMenus it finds the tables empty and does nothing.
BRMenuView::~BRMenuView() { destroyMenus(); }

int BRMenuView::initializeMenus() {
  // The menu table's order is the bar's, whatever the order of building. The sync service's
  // menu exists only while its configuration shows (never while signed out).
  buildFileMenu();
  buildEditMenu();
  buildPhotoMenu();
  buildViewMenu();
  buildAlbumMenu();
  buildSettingsMenu();
  if (HMDevivIzuvaraConfig* sync = HMDevivIzuvaraConfig::sharedInstance(); sync && sync->isVisible())
    buildDevivIzuvaraMenu();
  buildWindowMenu();
  buildHelpMenu();
  // Shortcuts are attached in one pass, after the builders have filled the table. An entry whose
  // action has been deleted reads as null and is left out.
  QList<QAction*> all;
  for (const auto& entry : fActions)
    if (entry.second) all.append(entry.second);
  QVShortcutManager::instance()->attachShortcutKeys(all);
  return 0;
}

int BRMenuView::destroyMenus() {
  // Submenus are emptied while the top-level menus still exist, so no pointer in this table is
  // used after a menu above it is deleted.
  for (auto& entry : fSubMenus) {
    if (!entry.second) continue;
    entry.second->clear();
  }
  fSubMenus.clear();
  for (auto& entry : fMenus) {
    entry.second->clear();
    // makeMenu creates the menus without a parent, so this table owns them and has to delete them.
    delete entry.second;
  }
  fMenus.clear();
  fActions.clear();
  return 0;
}

int BRMenuView::addMenus() {
  // The map is walked by key, not by time of building: Album (2) is built after View (6) but
  // handed over before it.
  for (const auto& entry : fMenus) addMenu(entry.second);
  if (HMUtils::startupTraceEnabled()) {
    QStringList titles;
    for (const auto& entry : fMenus) titles << entry.second->title().remove(QLatin1Char('&'));
    HMUtils::extraLoggingForStartupCrash(QStringLiteral("browse: menus ") + titles.join(QLatin1Char('|')));
    // Where each title sits on the bar, once the bar shows and has laid the titles out (traced
    // again here even where they stand as before: the menus are new).
    fTracedTitles.clear();
    QTimer::singleShot(0, this, [this] { traceMenuTitles(50); });
  }
  return 0;
}

void BRMenuView::traceMenuTitles(int attempts) {
  QStringList lines;
  QMenuBar* shownOn = nullptr;
  for (const auto& entry : fMenus) {
    QAction* title = entry.second->menuAction();
    for (QObject* owner : title->associatedObjects()) {
      auto* bar = qobject_cast<QMenuBar*>(owner);
      // A title's action can belong to other objects too. Only a visible bar counts, and an empty
      // rectangle below means the title has no place on it yet.
      if (!bar || !bar->isVisible()) continue;
      const QRect rect = bar->actionGeometry(title);
      if (rect.isEmpty()) continue;
      const QPoint at = bar->mapToGlobal(rect.topLeft());
      lines << QStringLiteral("browse: menu title %1 %2 %3 %4 %5")
                   .arg(entry.second->title().remove(QLatin1Char('&')))
                   .arg(at.x())
                   .arg(at.y())
                   .arg(rect.width())
                   .arg(rect.height());
      shownOn = bar;
    }
  }
  if (!shownOn) {
    // Starting from 50, this gives at most 50 tries with 49 waits of 100 ms, about 4.9 seconds. A
    // call with 1 tries once and gives up.
    if (attempts > 1) QTimer::singleShot(100, this, [this, attempts] { traceMenuTitles(attempts - 1); });
    return;
  }
  // The bar and its window watched from now on (installing again keeps one filter).
  shownOn->installEventFilter(this);
  if (QWidget* window = shownOn->window()) window->installEventFilter(this);
  const QString all = lines.join(QLatin1Char('\n'));
  // An unchanged layout is not logged again, so a move that leaves the titles where they were adds
  // no lines.
  if (all == fTracedTitles) return;
  fTracedTitles = all;
  for (const QString& line : lines) HMUtils::extraLoggingForStartupCrash(line);
}

bool BRMenuView::eventFilter(QObject* watched, QEvent* event) {
  const QEvent::Type type = event->type();
  // One drag or resize sends many events. The pending flag folds them into a single trace, and the
  // timer clears it before tracing so that later events can ask for another.
  if ((type == QEvent::Move || type == QEvent::Resize || type == QEvent::Show) && !fTitlesTracePending &&
      HMUtils::startupTraceEnabled()) {
    // Once the events of this layout are handled.
    fTitlesTracePending = true;
    QTimer::singleShot(0, this, [this] {
      fTitlesTracePending = false;
      traceMenuTitles(1);
    });
  }
  // The base filter returns false, so the watched bar and window still receive their events.
  return QObject::eventFilter(watched, event);
}

int BRMenuView::removeMenus() {
  swapInThumbViewMenuItems();
  for (const auto& entry : fMenus) removeMenu(entry.second);
  return 0;
}

void BRMenuView::addMenu(QMenu* menu) {
  // Without a controller or a host nothing is handed over, and the menu simply stays in the table.
  if (KTZHost* host = fController ? fController->host() : nullptr) host->addMenu(menu);
}

void BRMenuView::removeMenu(QMenu* menu) {
  if (KTZHost* host = fController ? fController->host() : nullptr) host->removeMenu(menu);
}

void BRMenuView::setEnabled(bool enabled) {
  // Only the top-level menus are switched; each item keeps the enabled state its validation gave
  // it.
  for (const auto& entry : fMenus) entry.second->setEnabled(enabled);
}

QList<ZarvoModuleButton*> BRMenuView::editInModuleButtons() const {
  QList<ZarvoModuleButton*> buttons;
  HMPluginMgr* manager = HMPluginMgr::sharedInstance();
  if (!manager) return buttons;
  QList<HMPlugin*> modules = manager->plugins();
  // The sort works on the local list, and being stable it leaves modules that compare equal in the
  // manager's order.
  std::stable_sort(modules.begin(), modules.end(),
                   [](HMPlugin* a, HMPlugin* b) { return HMPlugin::compareByName(a, b, nullptr) < 0; });
  for (HMPlugin* module : modules)
    if (module && (module->isProcess() || module->isResize())) buttons.append(module->buttons());
  return buttons;
}

void BRMenuView::buildEditInMenuItems(QMenu* menu) {
  for (ZarvoModuleButton* button : editInModuleButtons()) {
    // Incremented before use, so the first id is 601. The counter runs on across calls, so a
    // second build does not reuse the ids of the first.
    const int id = ++fNextEditInId;
    QPointer<ZarvoModuleButton> target(button);
    // The item shows the button's key without binding it: the Edit button answers the keys of
    // the buttons in its pop-up, and a second binding on the window would leave both unused.
    QString text = tr("Edit in %1").arg(button->text());
    // Qt shows the text after a tab in the menu's shortcut column, so the key is seen there
    // although the item gets an empty QKeySequence.
    if (!button->shortcut().isEmpty())
      text += QLatin1Char('\t') + button->shortcut().toString(QKeySequence::NativeText);
    QAction* item = addItem(menu, id, text, QKeySequence(), [target] {
      if (target) target->click();
    });
    item->setEnabled(false);
  }
}

QMenu* BRMenuView::menu(Menu key) const {
  // Looked up with find because operator[] would insert a null menu for a missing key, and the
  // loops over this table use its pointers unchecked.
  const auto it = fMenus.find(key);
  return it == fMenus.end() ? nullptr : it->second;
}

QMenu* BRMenuView::subMenu(int id) const {
  const auto it = fSubMenus.find(id);
  return it == fSubMenus.end() ? nullptr : it->second;
}

QAction* BRMenuView::action(int id) const {
  const auto it = fActions.find(id);
  // The id can outlast its action: the QPointer turns null when the action is deleted, and the
  // caller then gets null as for an unknown id.
  return it == fActions.end() ? nullptr : it->second.data();
}

QList<QMenu*> BRMenuView::menusInBarOrder() const {
  QList<QMenu*> menus;
  for (const auto& entry : fMenus) menus.append(entry.second);
  return menus;
}

QList<int> BRMenuView::actionIds() const {
  QList<int> ids;
  for (const auto& entry : fActions)
    if (entry.second) ids.append(entry.first);
  return ids;
}

QMenu* BRMenuView::makeMenu(Menu key, const QString& title, void (BRMenuView::*validate)()) {
  auto* menu = new QMenu(title);
  fMenus[key] = menu;
  // With no validate function the menu opens unchecked. The connection ends when either the menu
  // or this view is destroyed.
  if (validate) connect(menu, &QMenu::aboutToShow, this, [this, menu, validate] { runValidation(menu, validate); });
  if (HMUtils::startupTraceEnabled()) traceWhenShown(menu);
  return menu;
}

void BRMenuView::traceWhenShown(QMenu* menu) {
  // The property marks a menu as already connected. traceShownMenu comes here for the same
  // submenus at every showing, and without the mark each entry would be logged several times.
  if (!menu || menu->property("zelkTraced").toBool()) return;
  menu->setProperty("zelkTraced", true);
  // Where its entries lie once it is on screen, with their state; its submenus likewise.
  connect(menu, &QMenu::aboutToShow, this, [this, menu] { QTimer::singleShot(0, this, [this, menu] { traceShownMenu(menu); }); });
}

void BRMenuView::traceShownMenu(QMenu* menu) {
  if (!menu || !menu->isVisible()) return;
  const QString title = menu->title().remove(QLatin1Char('&'));
  for (QAction* entry : menu->actions()) {
    if (entry->isSeparator() || !entry->isVisible()) continue;
    // A submenu is hooked when its parent shows, which is early enough because it opens from
    // there.
    if (entry->menu()) traceWhenShown(entry->menu());
    const QRect r = menu->actionGeometry(entry);
    const QPoint at = menu->mapToGlobal(r.topLeft());
    HMUtils::extraLoggingForStartupCrash(QStringLiteral("browse: menu item %1|%2 %3 %4 %5 %6 %7")
                                             .arg(title, entry->text().remove(QLatin1Char('&')))
                                             .arg(at.x())
                                             .arg(at.y())
                                             .arg(r.width())
                                             .arg(r.height())
                                             .arg(entry->isEnabled() ? QStringLiteral("enabled") : QStringLiteral("disabled")));
  }
}

QAction* BRMenuView::addItem(QMenu* menu, int id, const QString& text, const QKeySequence& shortcut,
                             std::function<void()> handler) {
  QAction* item = HMMenuItem::add(menu, this, text, shortcut, std::move(handler));
  // Adding under an id already in use points the table at the newer action.
  fActions[id] = item;
  return item;
}

void BRMenuView::runValidation(QMenu* menu, void (BRMenuView::*validate)()) {
  QElapsedTimer clock;
  clock.start();
  (this->*validate)();
  // The time is taken before the trace's own work, so it covers the validation alone; 2,500,000 ns
  // is reported as 2500 us.
  const qint64 micros = clock.nsecsElapsed() / 1000;
  if (!HMUtils::startupTraceEnabled()) return;
  int items = 0;
  int enabled = 0;
  for (QAction* action : menu->actions()) {
    // Counted after validation, so items it has just hidden are left out and the enabled count is
    // what the user sees.
    if (action->isSeparator() || !action->isVisible()) continue;
    ++items;
    if (action->isEnabled()) ++enabled;
  }
  HMUtils::extraLoggingForStartupCrash(QStringLiteral("browse: menu shown %1 %2 items %3 enabled %4 us")
                                           .arg(menu->title().remove(QLatin1Char('&')))
                                           .arg(items)
                                           .arg(enabled)
                                           .arg(micros));
}

bool BRMenuView::typing() { return BRController::typingInTextField(); }
