// The effects column's "Cross Process" pane: the colour shift's four curves chosen from the
// built-in cross process presets, and its amount.
#pragma once

#include "QVCoreStackPaneCurvesLook.h"

namespace Ui {
class QVCoreStackPaneCrossProcess;
}

class QVCoreStackPaneCrossProcess : public QVCoreStackPaneCurvesLook {
  Q_OBJECT

 public:
  // The control table: the cross process filter's amount.
  static const char* const kCtrlsR;

  explicit QVCoreStackPaneCrossProcess(QWidget* parent = nullptr);
  ~QVCoreStackPaneCrossProcess() override;

  int initialize(_QVCoreStackPaneParams& params) override { return initializeWith(params, kCtrlsR); }
  ZarvoComboBox* curvesComboBox() const override;
  QString resourceUrlPrefix() const override;
  const KeyToDisplayName& curvesKeyToDisplayNameMap() const override;

 private:
  Ui::QVCoreStackPaneCrossProcess* mUi = nullptr;
};
