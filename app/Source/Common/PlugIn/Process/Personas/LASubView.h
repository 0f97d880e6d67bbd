// The local persona's share of the edit view: a movable column with one "Adjustment" pane per local
// adjustment layer of the stack's adjustment group, under the persona's overall-settings pane whose
// add button adds a layer.
#pragma once

#include "PCSubView.h"

class LASubView : public PCSubView {
 public:
  LASubView();

  // The base binding, then a movable column and the three adjustment kinds' panes.
  int initialize(ZarvoPanes* overallSettings, ZarvoPanes* panes, IQVModuleCtrlr* controller) override;
  // One pane per bundle of the adjustment group (the group is not made here: a photo without local
  // adjustments keeps its settings as they are until one is added).
  int createPanels(bool open) override;
  // Rebinds the column; once filled, it follows the adjustments of the stack shown.
  int reload(bool rebuild) override;
  // The base's pane for a bundle entering the group; while the overall-settings pane is shown and
  // neither the super-select nor an adjustment tool is current, the adjustment brush is asked for.
  int createPane(QVCoreStackBundle* bundle, int index, bool open) override;
  // The base's removal; the last pane gone, pan and zoom is asked for (unless super-select is on).
  int destroyPane(QVCoreStackBundle* bundle) override;
  bool isLocalAdjustment() const override { return true; }
  bool isOverallSettingsSelectable() const override { return true; }
  QVCoreStackPaneOverallSettings* createOverallSettingsPane(QVCoreStackPaneCtrlr* panes) override;
  void reinitializeOverallSettingsPane(QVCoreStackPaneCtrlr* panes) override;
  // Adjustment mode: the add button, the module's adjustment reset, no opacity, toggles or preset;
  // the stack's overall-settings bundle when it has one.
  _QVCoreStackPaneOverallSettingsParams overallSettingsParams(QVCoreStackPaneCtrlr* panes) override;
  bool panelsCreated() const { return fPanelsCreated; }

 protected:
  ~LASubView() override = default;
};
