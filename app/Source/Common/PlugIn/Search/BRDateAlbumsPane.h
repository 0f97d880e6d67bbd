// Stand-in of the date albums pane until the search panes are built: the life-cycle calls,
// journalled; no dates, so no date album is ever chosen in it.
#pragma once

#include "BRPaneStandIn.h"

class BRDateAlbumsPane : public BRPaneStandIn {
  Q_OBJECT

 public:
  BRDateAlbumsPane() : BRPaneStandIn(QStringLiteral("BRDateAlbumsPane")) {}

 signals:
  void smartAlbumSelectionChanged(const QString& guid);

};
