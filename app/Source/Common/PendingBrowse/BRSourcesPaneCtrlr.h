// Stand-in of a sources pane's controller (local drives, favourites, catalogue, sync) until the
// sources panes are built: the calls of the browse controller's life cycle, journalled; no tree,
// so no location is ever chosen in it.
#pragma once

#include "BRPaneStandIn.h"

class BRSourcesPaneCtrlr : public BRPaneStandIn {
  Q_OBJECT

 public:
  using BRPaneStandIn::BRPaneStandIn;
  // flag: the pane widget's own (false for the local drives, true for the others).
  int initialize(BRController* controller, bool flag) {
    fFlag = flag;
    return BRPaneStandIn::initialize(controller);
  }
  bool initializeFlag() const { return fFlag; }
  void setVisible(bool visible) { fVisible = visible; }
  bool isVisible() const { return fVisible; }
  void activate() {}
  void deactivate() { deactivatePane(); }
  void restoreState(const QJsonObject& state, bool) { BRPaneStandIn::restoreState(state); }
  int sourcesChanges() const { return fSourcesChanges; }

 public slots:
  void onSourcesChangedSlot() { ++fSourcesChanges; }

 signals:
  // A folder chosen in the pane, by its catalogue GUID.
  void locationChanged(const QString& guid);

 private:
  bool fFlag = false;
  bool fVisible = false;
  int fSourcesChanges = 0;
};
