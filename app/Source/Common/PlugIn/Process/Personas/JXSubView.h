// The sky persona's share of the edit view: a fixed column holding the sky group's pane, and the
// first sky replacement of a photo whose sky group is empty ("Swapping Sky..." while it runs).
#pragma once

#include "PCSubView.h"

class JXSubView : public PCSubView {
 public:
  JXSubView();

  int initialize(ZarvoPanes* overallSettings, ZarvoPanes* panes, IQVModuleCtrlr* controller) override;
  int createPanels(bool open) override;
  int reload(bool rebuild) override;
  int destroyPane(QVCoreStackBundle* bundle) override;
  int createPane(QVCoreStackBundle* bundle, int index, bool open) override;
  bool isZandrel() const override { return true; }
  bool isOverallSettingsSelectable() const override { return true; }
  QVCoreStackPaneOverallSettings* createOverallSettingsPane(QVCoreStackPaneCtrlr* panes) override {
    (void)panes;
    return nullptr;
  }
  void reinitializeOverallSettingsPane(QVCoreStackPaneCtrlr* panes) override { (void)panes; }
  // Replaces the sky of a photo whose sky group has no bundle yet and inserts the new bundle as
  // one undo step; a sky already in the stack is never replaced. 0, or the replacement's code.
  virtual int initalizeSkyIfNecessary(IQVModuleCtrlr* controller);
  int initializeShownTabIfNecessary(IQVModuleCtrlr* controller) override { return initalizeSkyIfNecessary(controller); }
  // The progress callback of the replacement: "Swapping Sky..." in the progress window; true
  // when the user cancelled.
  static bool swappingProgress(int command);
  bool panelsCreated() const { return fPanelsCreated; }

 protected:
  ~JXSubView() override = default;

 private:
  bool fGroupWasPreset = false;
  ZarvoPanes* fOverallColumn = nullptr;
  ZarvoPanes* fColumn = nullptr;
};
