// Placeholder for the sub-views of the personas other than develop.
#include "PendingSubView.h"

#include "QVCoreStackPaneOverallSettings.h"

QVCoreStackPaneOverallSettings* PendingSubView::createOverallSettingsPane(QVCoreStackPaneCtrlr* panes) {
  return newOverallSettingsPane(panes);
}
