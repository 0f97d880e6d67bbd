// The resize module's menu controller.
#include "GDMenuController.h"

#include <QMainWindow>
#include <QMenuBar>
#include <QPointer>
#include <QTimer>

#include "KTZHost.h"

// Passes building and destroying on to the view and puts its menus on the host's bar, with fAdded
// keeping adding and removing in step.
GDMenuController::GDMenuController(QObject* parent) : QObject(parent), fView(new GDMenuView(this)) {}

int GDMenuController::initializeMenus(const QString& productName, bool analytics, bool debugEntries) {
  return fView->initializeMenus(productName, analytics, debugEntries);
}

// Call removeMenus first: fAdded stays as it is here, and addMenus does nothing while it is true.
int GDMenuController::destroyMenus() {
  fView->destroyMenus();
  return 0;
}

int GDMenuController::addMenus(KTZHost* host) {
  if (!host || fAdded) return 0;
  for (QMenu* m : fView->menusInBarOrder()) host->addMenu(m);
  fAdded = true;
  // Where the titles lie, once the bar is laid out.
  if (auto* window = qobject_cast<QMainWindow*>(host->hostWindow()))
    QTimer::singleShot(0, this, [this, bar = QPointer<QMenuBar>(window->menuBar())] {
      // By now the bar may be gone or the menus taken off again.
      if (bar && fAdded) fView->traceTitles(bar);
    });
  return 0;
}

int GDMenuController::removeMenus(KTZHost* host) {
  if (!host || !fAdded) return 0;
  for (QMenu* m : fView->menusInBarOrder()) host->removeMenu(m);
  fAdded = false;
  return 0;
}
