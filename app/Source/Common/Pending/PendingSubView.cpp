// Placeholder for the sub-views of the personas other than develop.
#include "PendingSubView.h"


PendingOverallSettingsPane* PendingSubView::createOverallSettingsPane(QVCoreStackPaneCtrlr* panes) {
  (void)panes;
  return newResettingOverallSettingsPane();
}
