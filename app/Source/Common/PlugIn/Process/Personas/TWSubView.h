// The effects persona's share of the edit view: a column of effect panes the user can reorder,
// filled from the effects group of the stack, under the effects overall-settings pane whose
// Filters button opens the add-filter picker.
#pragma once

#include "PCSubView.h"

class TWSubView : public PCSubView {
 public:
  TWSubView();

  // The base binding, then a movable column in the order asked for and the effect panes' kinds.
  int initialize(ZarvoPanes* overallSettings, ZarvoPanes* panes, IQVModuleCtrlr* controller) override;
  // One pane per bundle of the effects group (made when missing); the first failing code stops
  // the filling and leaves the sub-view not created.
  int createPanels(bool open) override;
  // Rebinds the column; once it was filled, the column follows the effects of the stack shown (a
  // photo's own effects, which its full document brings after the placeholder's, get their panes).
  int reload(bool rebuild) override;
  // The bundle's pane; the filters browser then shows its category (all for an empty slot).
  int createPane(QVCoreStackBundle* bundle, int index, bool open) override;
  bool isEffects() const override { return true; }
  bool isOverallSettingsSelectable() const override { return true; }
  QVCoreStackPaneOverallSettings* createOverallSettingsPane(QVCoreStackPaneCtrlr* panes) override;
  void reinitializeOverallSettingsPane(QVCoreStackPaneCtrlr* panes) override;
  // Filters mode with the Filters button, bound to the stack's overall-settings bundle (made at
  // its defaults when the photo has none): the master opacity and blending of the effects.
  _QVCoreStackPaneOverallSettingsParams overallSettingsParams(QVCoreStackPaneCtrlr* panes) override;
  // Runs the add-filter picker over this column (the Filters button's action).
  void runAddFilterPicker();
  bool panelsCreated() const { return fPanelsCreated; }

 protected:
  ~TWSubView() override = default;
};
