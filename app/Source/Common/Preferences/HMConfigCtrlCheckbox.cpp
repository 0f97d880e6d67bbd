// The debug configuration dialog's switch control.
#include "HMConfigCtrlCheckbox.h"

#include "QVConfigItemBool.h"

// Ties one check box to one switch item in both directions: reload copies the item's value to the
// box, and the box's signal copies its state back.
HMConfigCtrlCheckbox::~HMConfigCtrlCheckbox() { setConfigItem(nullptr); }

void HMConfigCtrlCheckbox::setControl(ZarvoCheckBox* control) {
  if (fControl)
    disconnect(fControl, nullptr, this, nullptr);
  fControl = control;
  if (control)
    connect(control, &QCheckBox::stateChanged, this, &HMConfigCtrlCheckbox::checkbox_StateChanged);
}

void HMConfigCtrlCheckbox::setConfigItem(QVConfigItemBool* item) {
  if (item)
    item->AddRef();
  if (fItem)
    fItem->Release();
  fItem = item;
}

void HMConfigCtrlCheckbox::reload() {
  // A state that really changes emits stateChanged, so the slot writes the same value into the
  // item once more.
  if (fControl && fItem)
    fControl->setCheckState(fItem->value() ? Qt::Checked : Qt::Unchecked);
}

void HMConfigCtrlCheckbox::checkbox_StateChanged(int state) {
  if (fItem)
    fItem->setValue(state == Qt::Checked);
}
