// Stand-in of the local drives pane's controller until the sources panes are built (the common
// sources pane stand-in under its own name).
#pragma once

#include "BRSourcesPaneCtrlr.h"

class BRFoldersPaneCtrlr : public BRSourcesPaneCtrlr {
 public:
  BRFoldersPaneCtrlr() : BRSourcesPaneCtrlr(QStringLiteral("BRFoldersPaneCtrlr")) {}
};
