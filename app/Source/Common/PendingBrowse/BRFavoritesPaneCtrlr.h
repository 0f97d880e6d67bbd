// Stand-in of the favourites pane's controller until the sources panes are built (the
// common sources pane stand-in under its own name).
#pragma once

#include "BRSourcesPaneCtrlr.h"

class BRFavoritesPaneCtrlr : public BRSourcesPaneCtrlr {
 public:
  BRFavoritesPaneCtrlr() : BRSourcesPaneCtrlr(QStringLiteral("BRFavoritesPaneCtrlr")) {}
};
