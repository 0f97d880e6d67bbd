// The effects column's "Bleach Bypass" pane: the look's amount, brightness, contrast and
// saturation, and a tint picked in a colour well with its amount.
#pragma once

#include "QVCoreStackPaneColorWells.h"

namespace Ui {
class QVCoreStackPaneBleachBypass;
}

class QVCoreStackPaneBleachBypass : public QVCoreStackPaneColorWells {
  Q_OBJECT

 public:
  // The control table: the bleach bypass filter's sliders; the tint well is bound by hand.
  static const char* const kCtrlsR;

  explicit QVCoreStackPaneBleachBypass(QWidget* parent = nullptr);
  ~QVCoreStackPaneBleachBypass() override;

  int initialize(_QVCoreStackPaneParams& params) override;

 private:
  Ui::QVCoreStackPaneBleachBypass* mUi = nullptr;
};
