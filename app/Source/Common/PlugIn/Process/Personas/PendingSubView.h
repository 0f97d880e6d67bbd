// Placeholder for the sub-views of the personas other than develop until they land: the base
// sub-view over the persona's group, with the overall-settings pane whose reset button resets
// the persona's part; its column holds no panes yet.
#pragma once

#include "PCSubView.h"

class PendingSubView : public PCSubView {
 public:
  using PCSubView::PCSubView;
  QVCoreStackPaneOverallSettings* createOverallSettingsPane(QVCoreStackPaneCtrlr* panes) override;

 protected:
  ~PendingSubView() override = default;
};
