// The export panes with a switch: what is editable when, and a preset's switch shown.
#include "HMExportSwitchedPane.h"

#include <QToolButton>

#include "QVQtSignalBlocker.h"
#include "ZarvoPane.h"

HMExportSwitchedPane::HMExportSwitchedPane(QWidget* parent, HMExportDlg2* dialog) : HMExportPane(parent, dialog) {}

void HMExportSwitchedPane::enableControls(bool on) {
  body()->setEnabled(fPaneEnabled && on);
  resetButton()->setEnabled(fPaneEnabled && on);
}

void HMExportSwitchedPane::onOffChangedSlot(bool on) {
  enableControls(on);
  emit paramsChanged();
}

// A forbidden pane keeps the position of its switch; once allowed again, its controls become
// editable if that switch is on.
void HMExportSwitchedPane::setPaneEnabled(bool enabled) {
  fPaneEnabled = enabled;
  if (onOffButton()) onOffButton()->setEnabled(enabled);
  enableControls(onOffChecked());
}

void HMExportSwitchedPane::fillSwitch(bool on, bool expanded) {
  // The blocked signal keeps onOffChangedSlot from running, so setPaneEnabled below brings the
  // controls in line with the new switch.
  setOnOffCheckedAndBlockSignals(on);
  {
    QVQtSignalBlocker blocked(this);
    setPaneEnabled(fPaneEnabled);
  }
  fFilling = true;
  setExpanded(expanded);
  // Stops at the nearest enclosing ZarvoPane, so frames further out stay as they are.
  for (QWidget* up = parentWidget(); up; up = up->parentWidget())
    if (auto* frame = qobject_cast<ZarvoPane*>(up)) {
      frame->setOpen(expanded);
      break;
    }
  fFilling = false;
}
