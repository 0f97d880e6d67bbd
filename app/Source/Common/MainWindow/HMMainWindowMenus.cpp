// The modules' menus on the window's menu bar: added and removed in the modules' order, their
// actions handed to the shortcut manager, and the Help menu's "Debug..." entries wired to the
// debug configuration dialog while "ShowDebug" is on.
#include <QAction>
#include <QMenu>
#include <QMenuBar>

#include "HMConfigDlg.h"
#include "HMMainWindow.h"
#include "HMSettings.h"
#include "QVShortcutManager.h"

namespace {

// The "Debug..." actions of the Help menu (the title compared with the window's translation of
// "Help"), while "ShowDebug" is on; none otherwise.
QList<QAction*> MenusDebugActions(QMenu* menu) {
  QList<QAction*> found;
  if (menu->title() != HMMainWindow::tr("Help")) return found;
  if (HMSettings::sharedInstance()->showDebug() == 0) return found;
  const QList<QAction*> actions = menu->actions();
  for (QAction* action : actions)
    if (action->text() == QLatin1String("Debug...")) found.append(action);
  return found;
}

}  // namespace

void HMMainWindow::addMenu(QMenu* menu) {
  if (!menu) return;
  for (QAction* action : MenusDebugActions(menu))
    connect(action, &QAction::triggered, this, &HMMainWindow::showDebugDialog);
  QVShortcutManager::instance()->registerMenu(menu);
  registerAboutToTriggerShortcut(menu);
  menuBar()->addMenu(menu);
}

void HMMainWindow::removeMenu(QMenu* menu) {
  if (!menu) return;
  unregisterAboutToTriggerShortcut(menu);
  QVShortcutManager::instance()->unregisterMenu(menu);
  for (QAction* action : MenusDebugActions(menu))
    disconnect(action, &QAction::triggered, this, &HMMainWindow::showDebugDialog);
  if (QAction* action = menu->menuAction()) menuBar()->removeAction(action);
}

void HMMainWindow::showDebugDialog() {
  HMConfigDlg dialog(this);
  dialog.run();
}
