// The local persona's overall-settings pane: in place of adding filters it adds local adjustment
// layers, its add button inserting one of the kind the edit stack proposes as one undo step.
#pragma once

#include "QVCoreStackPaneOverallSettings.h"

class LAStackPaneOverallSettings : public QVCoreStackPaneOverallSettings {
  Q_OBJECT

 public:
  explicit LAStackPaneOverallSettings(QWidget* parent = nullptr);
  ~LAStackPaneOverallSettings() override;

  // Adds a plain adjustment layer: a new bundle of the stack's newAdjustmentBundleID through the
  // pane registry (one step; it becomes the target). 0, or the registry's code (logged).
  int addAdjustmentLayer();
  int reinitialize(_QVCoreStackPaneParams& params) override;
  using QVCoreStackPaneOverallSettings::reinitialize;
  // The column the add button adds to (the sub-view's pane registry).
  void setPaneRegistry(QVCoreStackPaneCtrlr* registry) { fRegistryOfPanes = registry; }

 public slots:
  void onAddButtonClicked();

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  QVCoreStackPaneCtrlr* fRegistryOfPanes = nullptr;  // not owned
  bool fFirstShown = false;
};
