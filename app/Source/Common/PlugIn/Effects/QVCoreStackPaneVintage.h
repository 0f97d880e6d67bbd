// The effects column's "Vintage" pane: the aged look's four curves chosen from the default curves
// presets, and its amount.
#pragma once

#include "QVCoreStackPaneCurvesLook.h"

namespace Ui {
class QVCoreStackPaneVintage;
}

class QVCoreStackPaneVintage : public QVCoreStackPaneCurvesLook {
  Q_OBJECT

 public:
  // The control table: the vintage filter's amount.
  static const char* const kCtrlsR;

  explicit QVCoreStackPaneVintage(QWidget* parent = nullptr);
  ~QVCoreStackPaneVintage() override;

  int initialize(_QVCoreStackPaneParams& params) override { return initializeWith(params, kCtrlsR); }
  ZarvoComboBox* curvesComboBox() const override;

 private:
  Ui::QVCoreStackPaneVintage* mUi = nullptr;
};
