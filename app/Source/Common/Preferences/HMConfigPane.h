// One page of the debug configuration dialog: a row per item of one configuration group (a
// check box for a switch, a combo box for a choice), each bound to the model by its control.
#pragma once

#include <map>

#include "QVConfig.h"
#include "ZarvoPaneControlsWidget.h"

class HMConfigCtrl;
class QVConfigItemBool;
class QVConfigItemInt;
class Ui_HMConfigPane;

class HMConfigPane : public ZarvoPaneControlsWidget {
  Q_OBJECT

 public:
  explicit HMConfigPane(QWidget* parent = nullptr);
  ~HMConfigPane() override;

  // Builds the rows of the group: 0, or 1029 for an item of an unknown type (logged; the rows
  // made so far stay). The page's height is then 20 + 28 per row.
  int initialize(const QVConfigGroup& group);
  void createBoolControl(QVConfigItemBool* item, const QString& displayName);
  void createIntControl(QVConfigItemInt* item, const QString& displayName);
  int rowCount() const { return int(mControls.size()); }

  static constexpr int kBaseHeight = 20;
  static constexpr int kRowHeight = 28;

 private:
  Ui_HMConfigPane* mUi;
  std::map<QWidget*, HMConfigCtrl*> mControls;
};
