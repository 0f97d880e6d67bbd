// The main window base: remembers the last activated main window for activeWindow() and follows
// a maximising.
#include "ZarvoMainWindow.h"

#include <QEvent>
#include <QPointer>
#include <QTimer>
#include <QWindowStateChangeEvent>

namespace {
QPointer<ZarvoMainWindow> gZarvoActiveMainWindow;
}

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
  if (isFullScreen())
    showNormal();
  else
    showFullScreen();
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
