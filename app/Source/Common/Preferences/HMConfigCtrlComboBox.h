// The debug configuration dialog's control of a choice item: one combo box of a page showing
// the item's named choices, the chosen value written straight into the item.
#pragma once

#include <QPointer>

#include "HMConfigCtrl.h"
#include "ZarvoComboBox.h"

class QVConfigItemInt;

class HMConfigCtrlComboBox : public HMConfigCtrl {
  Q_OBJECT

 public:
  HMConfigCtrlComboBox() = default;
  ~HMConfigCtrlComboBox() override;

  // The row's combo box (the page owns it); its current-index changes reach currentIndexChanged.
  void setControl(ZarvoComboBox* control);
  // Holds one reference on the item (none for null) and gives back the one held before.
  void setConfigItem(QVConfigItemInt* item);

  ZarvoComboBox* control() const { return fControl; }
  QVConfigItemInt* configItem() const { return fItem; }

 public slots:
  // Fills the box with the item's choices (label as text, value as the entry's data) and
  // selects the last entry whose value is the item's, or the first; with the box's signals
  // blocked, so filling never writes back, and their blocking restored afterwards.
  void reload() override;
  // Stores the value of the entry at index into the item (0 when the entry holds no number).
  void currentIndexChanged(int index);

 private:
  QPointer<ZarvoComboBox> fControl;
  QVConfigItemInt* fItem = nullptr;
};
