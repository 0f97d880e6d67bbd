// The noise-reduction persona's share of the edit view: a fixed column holding only the details
// pane, bound to the photo's develop settings, with no overall-settings pane.
#pragma once

#include "DPSubView.h"

class XKSubView : public DPSubView {
 public:
  XKSubView();

  int initialize(ZarvoPanes* overallSettings, ZarvoPanes* panes, IQVModuleCtrlr* controller) override;
  // The details pane, made once and rebound after; 0 or the first failing code.
  int createPanels(bool open) override;
  // Only the AI noise-reduction group.
  bool hasGroupID(const QString& groupID) const override;
  bool isStelvo() const override { return true; }
  QVCoreStackPaneOverallSettings* createOverallSettingsPane(QVCoreStackPaneCtrlr* panes) override {
    (void)panes;
    return nullptr;
  }
  void reinitializeOverallSettingsPane(QVCoreStackPaneCtrlr* panes) override { (void)panes; }
  bool panelsCreated() const { return fPanelsCreated; }

 protected:
  ~XKSubView() override = default;
};
