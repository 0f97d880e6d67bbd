// The main window's interface: the one window while it exists.
#include "IHMMainWindow.h"

namespace {
IHMMainWindow* gWindow = nullptr;  // main thread
}  // namespace

IHMMainWindow* IHMMainWindow::shared() { return gWindow; }

void IHMMainWindow::setShared(IHMMainWindow* window) { gWindow = window; }
