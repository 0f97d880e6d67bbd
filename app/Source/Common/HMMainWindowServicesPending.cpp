// The service start-ups of the main window that have no file of their own yet: each answers
// 0 and starts nothing. A start-up that gets its own file takes its definition out of here.
#include "HMMainWindow.h"
#include "QVQtPath.h"

int HMMainWindow::createToolsForUpgrade(HMExploreToolsForUpgrade*& tools) {
  tools = nullptr;
  return 0;
}
