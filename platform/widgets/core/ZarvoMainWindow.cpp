// The main window base: remembers the last activated main window for activeWindow().
#include "ZarvoMainWindow.h"

#include <QEvent>
#include <QPointer>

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
  QMainWindow::changeEvent(event);
}
