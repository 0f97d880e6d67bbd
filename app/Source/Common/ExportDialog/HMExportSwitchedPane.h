// The export dialog's panes with an on/off switch of their own (naming, metadata, sharpening,
// watermark): controls editable only while the pane is allowed and switched on, and their filling.
#pragma once

#include "HMExportPane.h"

class HMExportSwitchedPane : public HMExportPane {
  Q_OBJECT

 public:
  HMExportSwitchedPane(QWidget* parent, HMExportDlg2* dialog);

  // Allows or forbids the pane: its switch follows, and its controls are editable while it is
  // allowed and switched on.
  void setPaneEnabled(bool enabled) override;

 protected slots:
  // The controls follow the switch; the change is reported.
  void onOffChangedSlot(bool on) override;

 protected:
  bool paneEnabled() const { return fPaneEnabled; }
  // The controls (and the reset button) editable while the pane is allowed and on.
  void enableControls(bool on);
  // Shows a preset's switch and expansion without reporting a change: the pane's frame opened or
  // closed too, as the dialog fills the panes with their signals blocked.
  void fillSwitch(bool on, bool expanded);
  // True while fillSwitch sets the expansion (an expansion the user makes is a change).
  bool filling() const { return fFilling; }

 private:
  bool fPaneEnabled = true;
  bool fFilling = false;
};
