// Stand-in of the sync service pane's controller until the sources panes are built (the
// common sources pane stand-in under its own name).
#pragma once

#include "BRSourcesPaneCtrlr.h"

class BRCloudSyncPaneCtrlr : public BRSourcesPaneCtrlr {
 public:
  BRCloudSyncPaneCtrlr() : BRSourcesPaneCtrlr(QStringLiteral("BRCloudSyncPaneCtrlr")) {}
};
