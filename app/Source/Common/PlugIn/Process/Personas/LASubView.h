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
  bool isLocalAdjustment() const override { return true; }
  bool isOverallSettingsSelectable() const override { return false; }
  QVCoreStackPaneOverallSettings* createOverallSettingsPane(QVCoreStackPaneCtrlr* panes) override;
  void reinitializeOverallSettingsPane(QVCoreStackPaneCtrlr* panes) override;
  // Adjustment mode: the add button, the module's adjustment reset, no opacity, toggles or preset.
  _QVCoreStackPaneOverallSettingsParams overallSettingsParams(QVCoreStackPaneCtrlr* panes) override;
  bool panelsCreated() const { return fPanelsCreated; }

 protected:
  ~LASubView() override = default;
};
