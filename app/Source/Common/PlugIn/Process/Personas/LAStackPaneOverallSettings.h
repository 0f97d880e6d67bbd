// The local persona's overall-settings pane: in place of adding filters it adds local adjustment
// layers, its add button inserting one of the kind the edit stack proposes as one undo step, its
// popup one whose mask is the whole photo, none of it or the quick mask's ticked categories.
#pragma once

#include <memory>

#include "QVCoreStackPaneOverallSettings.h"

class PCAIQuickMaskCategoryViewCtrlr;
class PCStackCtrlr;

class LAStackPaneOverallSettings : public QVCoreStackPaneOverallSettings {
  Q_OBJECT

 public:
  explicit LAStackPaneOverallSettings(QWidget* parent = nullptr);
  ~LAStackPaneOverallSettings() override;

  // Adds a plain adjustment layer: a new bundle of the stack's newAdjustmentBundleID through the
  // pane registry (one step; it becomes the target). 0, or the registry's code (logged).
  int addAdjustmentLayer();
  // The popup's choice: a new adjustment with the picker's mask through the pane registry (one
  // step; it becomes the target). 0 when nothing is chosen; the picker's or the registry's code
  // (logged unless 1007), nothing inserted when the bundle cannot be made.
  int addAdjustmentFromPicker();
  int reinitialize(_QVCoreStackPaneParams& params) override;
  using QVCoreStackPaneOverallSettings::reinitialize;
  // The column the add button adds to (the sub-view's pane registry); a rebinding, so the picker
  // follows the target layer.
  void setPaneRegistry(QVCoreStackPaneCtrlr* registry);
  // The add button's category picker: none before the first show.
  PCAIQuickMaskCategoryViewCtrlr* picker() const { return fPicker.get(); }

 public slots:
  void onAddButtonClicked();

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  // The panes' stack with its adjustment group made (the new adjustment's home): 0 or the code.
  int adjustmentStack(PCStackCtrlr*& outStack);

  QVCoreStackPaneCtrlr* fRegistryOfPanes = nullptr;  // not owned
  std::unique_ptr<PCAIQuickMaskCategoryViewCtrlr> fPicker;
  bool fFirstShown = false;
};
