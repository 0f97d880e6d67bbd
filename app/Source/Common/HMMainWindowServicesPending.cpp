// The service start-ups of the main window that have no file of their own yet: each answers
// 0 and starts nothing. A start-up that gets its own file takes its definition out of here.
#include "HMMainWindow.h"
#include "QVQtPath.h"

int HMMainWindow::createToolsForUpgrade(HMExploreToolsForUpgrade*& tools) {
  tools = nullptr;
  return 0;
}
int HMMainWindow::createNDParams(HMSettings*, QVNDServiceParams*& params) {
  params = nullptr;
  return 0;
}
int HMMainWindow::initializeNDService(HMSettings*) { return 0; }
int HMMainWindow::ingestPresetsNDService() { return 0; }
void HMMainWindow::fixAdjustmentStylesFromBetaRelease(QVNDService*) {}
void HMMainWindow::importLegacyEffectsPresets() {}
int HMMainWindow::loadDefaultPresets() { return 0; }
int HMMainWindow::initializeDevivIzuvara(const QString&) { return 0; }
