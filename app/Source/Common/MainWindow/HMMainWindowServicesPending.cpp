// The service start-ups of the main window that have no file of their own yet (a start-up that
// gets its own file takes its definition out of here): the tools of the catalogue's upgrade.
#include "HMExploreToolsForUpgrade.h"
#include "HMMainWindow.h"
#include "HMSettings.h"
#include "QVLog.h"
#include "QVNDServiceParams.h"
#include "QVQtPath.h"

int HMMainWindow::createToolsForUpgrade(HMExploreToolsForUpgrade*& tools) {
  tools = nullptr;
  QVNDServiceParams* params = nullptr;
  const int rc = createNDParams(HMSettings::sharedInstance(), params);
  if (rc != 0) {
    QV_LOG_EVENT(rc);
    if (params) params->Release();
    return rc;
  }
  tools = new HMExploreToolsForUpgrade(params);
  params->Release();
  return 0;
}
