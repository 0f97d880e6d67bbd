// The effects column's "Cross Process" pane: the colour shift's four curves chosen from the
// built-in cross process presets, and its amount.
#pragma once

#include "QVCoreStackPane.h"
#include "QVCoreStackPaneCurvesData.h"

namespace Ui {
class QVCoreStackPaneCrossProcess;
}

class QVCoreStackPaneCrossProcess : public QVCoreStackPane, public QVCoreStackPaneCurvesData {
  Q_OBJECT

 public:
  // The control table: the cross process filter's amount.
  static const char* const kCtrlsR;

  explicit QVCoreStackPaneCrossProcess(QWidget* parent = nullptr);
  ~QVCoreStackPaneCrossProcess() override;

  int initialize(_QVCoreStackPaneParams& params) override;
  int reload() override;
  ZarvoComboBox* curvesComboBox() const override;
  QString resourceUrlPrefix() const override;
  const KeyToDisplayName& curvesKeyToDisplayNameMap() const override;

 private:
  // The list's entry index: its four curves become the bundle's, one step.
  void onColorComboBoxChanged(int index);

  Ui::QVCoreStackPaneCrossProcess* mUi = nullptr;
};
