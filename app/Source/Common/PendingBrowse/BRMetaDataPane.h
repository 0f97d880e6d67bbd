// Stand-in of the metadata pane until the metadata pane is built: the life-cycle calls,
// journalled; it shows no metadata and is placed nowhere.
#pragma once

#include "BRPaneStandIn.h"

class QWidget;

class BRMetaDataPane : public BRPaneStandIn {
  Q_OBJECT

 public:
  BRMetaDataPane(BRController*, QWidget*) : BRPaneStandIn(QStringLiteral("BRMetaDataPane")) {}



};
