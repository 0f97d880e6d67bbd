// Stand-in of the catalogued folders pane's controller until the sources panes are built (the
// common sources pane stand-in under its own name).
#pragma once

#include "BRSourcesPaneCtrlr.h"

class BRCatalogPaneCtrlr : public BRSourcesPaneCtrlr {
 public:
  BRCatalogPaneCtrlr() : BRSourcesPaneCtrlr(QStringLiteral("BRCatalogPaneCtrlr")) {}
};
