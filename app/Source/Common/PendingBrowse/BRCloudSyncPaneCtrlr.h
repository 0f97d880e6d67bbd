// Stand-in of the sync service pane's controller until the sync pane is built: a sources pane
// controller without a tree, so the left tab's layouts hold no pane for it.
#pragma once

#include "BRSourcesPaneCtrlr.h"

class BRCloudSyncPaneCtrlr : public BRSourcesPaneCtrlr {
 public:
  BRCloudSyncPaneCtrlr() : BRSourcesPaneCtrlr(QStringLiteral("BRCloudSyncPaneCtrlr")) {}
};
