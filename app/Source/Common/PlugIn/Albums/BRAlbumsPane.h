// Stand-in of the albums pane until the albums panes are built: the life-cycle calls,
// journalled; no album tree, so no album is ever chosen in it.
#pragma once

#include "BRPaneStandIn.h"

class BRAlbumsPane : public BRPaneStandIn {
  Q_OBJECT

 public:
  BRAlbumsPane() : BRPaneStandIn(QStringLiteral("BRAlbumsPane")) {}

 signals:
  void albumSelectionChanged(const QString& guid);

};
