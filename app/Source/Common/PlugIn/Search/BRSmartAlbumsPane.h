// Stand-in of the smart albums pane until the search panes are built: the life-cycle calls,
// journalled; no list, so no smart album is ever chosen in it.
#pragma once

#include "BRPaneStandIn.h"

class BRSmartAlbumsPane : public BRPaneStandIn {
  Q_OBJECT

 public:
  BRSmartAlbumsPane() : BRPaneStandIn(QStringLiteral("BRSmartAlbumsPane")) {}

 signals:
  void smartAlbumSelectionChanged(const QString& guid);

};
