// The develop persona's share of the edit view: a fixed column of the four develop panes in
// their own order, under the develop overall-settings pane, filled from the develop and
// transform groups of the stack.
#pragma once

#include "PCSubView.h"

class QVCoreStackGroup;

class DPSubView : public PCSubView {
 public:
  DPSubView();

  int initialize(ZarvoPanes* overallSettings, ZarvoPanes* panes, IQVModuleCtrlr* controller) override;
  int createPanels(bool open) override;
  // The develop, transform and AI noise-reduction groups.
  bool hasGroupID(const QString& groupID) const override;
  bool isDevelop() const override { return true; }
  // The column is fixed: a bundle that enters takes the pane of its class, one that leaves
  // leaves its pane standing unbound.
  int createPane(QVCoreStackBundle* bundle, int index, bool open) override;
  int destroyPane(QVCoreStackBundle* bundle) override;
  QVCoreStackPaneOverallSettings* createOverallSettingsPane(QVCoreStackPaneCtrlr* panes) override;
  // Makes or rebinds the panes of one group's visible bundles; the first failing code.
  virtual int createPanelsForGroup(QVCoreStackGroup* group, bool open);

 protected:
  // For the sub-views built on the develop one (another personality over the develop group).
  DPSubView(const QString& personalityID, const QString& groupID, KTZOverallSettingsPane kind);
  ~DPSubView() override = default;
};
