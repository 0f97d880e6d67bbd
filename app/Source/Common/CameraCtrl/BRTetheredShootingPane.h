// Stand-in of the tethered-shooting pane until tethered shooting is built: the life-cycle
// calls, journalled; no camera is ever connected.
#pragma once

#include "BRPaneStandIn.h"

class QWidget;

class BRTetheredShootingPane : public BRPaneStandIn {
  Q_OBJECT

 public:
  explicit BRTetheredShootingPane(QWidget* = nullptr) : BRPaneStandIn(QStringLiteral("BRTetheredShootingPane")) {}
  bool hasTetheredCamera() const { return false; }
  void fireTetheredCamera() {}


};
