// The debug configuration dialog's control of a switch item: one check box of a page, its
// state written straight into the item.
#pragma once

#include <QPointer>

#include "HMConfigCtrl.h"
#include "ZarvoCheckBox.h"

class QVConfigItemBool;

class HMConfigCtrlCheckbox : public HMConfigCtrl {
  Q_OBJECT

 public:
  HMConfigCtrlCheckbox() = default;
  ~HMConfigCtrlCheckbox() override;

  // The row's check box (the page owns it); its state changes reach checkbox_StateChanged.
  void setControl(ZarvoCheckBox* control);
  // Holds one reference on the item (none for null) and gives back the one held before.
  void setConfigItem(QVConfigItemBool* item);
  ZarvoCheckBox* control() const { return fControl; }
  QVConfigItemBool* configItem() const { return fItem; }

 public slots:
  void reload() override;
  // True into the item exactly when the state is checked.
  void checkbox_StateChanged(int state);

 private:
  QPointer<ZarvoCheckBox> fControl;
  QVConfigItemBool* fItem = nullptr;
};
