// The main window base: remembers the last activated main window for activeWindow() and follows
// a maximising, and full screen with the way back to the state and place before.
#include "ZarvoMainWindow.h"

#include <QAction>
#include <QEvent>
#include <QMenuBar>
#include <QShortcut>
#include <QPointer>
#include <QTimer>
#include <QWindowStateChangeEvent>

namespace {
QPointer<ZarvoMainWindow> gZarvoActiveMainWindow;
QPointer<QWidget> gZarvoActiveParentWindow;

// The enabled action bound to sequence among actions and their menus', depth first.
QAction* ZarvoFindAction(const QList<QAction*>& actions, const QKeySequence& sequence) {
  for (QAction* action : actions) {
    if (!action || !action->isEnabled()) continue;
    if (action->menu()) {
      if (QAction* inner = ZarvoFindAction(action->menu()->actions(), sequence)) return inner;
      continue;
    }
    if (action->shortcuts().contains(sequence)) return action;
  }
  return nullptr;
}
}  // namespace

ZarvoMainWindow::ZarvoMainWindow(QWidget* parent, Qt::WindowFlags flags) : QMainWindow(parent, flags) {}

ZarvoMainWindow::~ZarvoMainWindow() {
  if (gZarvoActiveMainWindow == this) gZarvoActiveMainWindow = nullptr;
}

ZarvoMainWindow* ZarvoMainWindow::activeWindow() { return gZarvoActiveMainWindow.data(); }

void ZarvoMainWindow::bringToFront() {
  if (isMinimized())
    showNormal();
  else
    show();
  raise();
  activateWindow();
  gZarvoActiveMainWindow = this;
}

void ZarvoMainWindow::toggleFullScreen() {
  if (!isFullScreen()) {
    // Qt's way back from full screen is the normal state at its normal geometry: a maximised
    // window would come back smaller. The state and place before are kept for the way back.
    fStateBeforeFullScreen = windowState() & Qt::WindowMaximized;
    fGeometryBeforeFullScreen = geometry();
    showFullScreen();
    return;
  }
  fLeavingFullScreen = true;
  if (fStateBeforeFullScreen & Qt::WindowMaximized) {
    showMaximized();
  } else {
    showNormal();
    if (fGeometryBeforeFullScreen.isValid()) setGeometry(fGeometryBeforeFullScreen);
  }
  QTimer::singleShot(0, this, [this] { fLeavingFullScreen = false; });
}

void ZarvoMainWindow::changeEvent(QEvent* event) {
  if (event->type() == QEvent::ActivationChange && isActiveWindow()) gZarvoActiveMainWindow = this;
  if (event->type() == QEvent::WindowStateChange) {
    const auto* change = static_cast<QWindowStateChangeEvent*>(event);
    if (!(change->oldState() & Qt::WindowMaximized) && (windowState() & Qt::WindowMaximized)) {
      fMaximizing = true;
      QTimer::singleShot(0, this, [this] { fMaximizing = false; });
    }
  }
  QMainWindow::changeEvent(event);
}

void ZarvoMainWindow::registerAboutToTriggerShortcut(QMenu* menu) {
  if (!menu || isAboutToTriggerShortcutRegistered(menu)) return;
  fShortcutMenus.append(menu);
}

void ZarvoMainWindow::unregisterAboutToTriggerShortcut(QMenu* menu) {
  fShortcutMenus.removeIf([menu](const QPointer<QMenu>& held) { return !held || held == menu; });
}

bool ZarvoMainWindow::isAboutToTriggerShortcutRegistered(QMenu* menu) const {
  for (const QPointer<QMenu>& held : fShortcutMenus)
    if (held && held == menu) return true;
  return false;
}

bool ZarvoMainWindow::triggerActionOrShortcut(const QKeySequence& sequence) {
  if (sequence.isEmpty()) return false;
  QList<QAction*> actions = this->actions();
  if (QMenuBar* bar = menuBar()) actions += bar->actions();
  if (QAction* action = ZarvoFindAction(actions, sequence)) {
    action->trigger();
    return true;
  }
  const QList<QShortcut*> shortcuts = findChildren<QShortcut*>();
  for (QShortcut* shortcut : shortcuts)
    if (shortcut->isEnabled() && shortcut->key() == sequence) {
      emit shortcut->activated();
      return true;
    }
  return false;
}

void ZarvoMainWindow::emitAboutToTriggerShortcut(const QKeySequence& sequence) { emit aboutToTriggerShortcut(sequence); }

void ZarvoMainWindow::setActiveWindow(QWidget* window) { gZarvoActiveParentWindow = window; }

QWidget* ZarvoMainWindow::activeParentWindow() {
  if (gZarvoActiveParentWindow) return gZarvoActiveParentWindow.data();
  return gZarvoActiveMainWindow.data();
}
