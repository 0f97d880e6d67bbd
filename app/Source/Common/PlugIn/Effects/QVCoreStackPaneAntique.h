// The effects column's "Antique" pane: the old print's toning chosen among its colour presets,
// its brightness, fade and saturation, and its film grain.
#pragma once

#include "QVCoreStackPaneToning.h"

namespace Ui {
class QVCoreStackPaneAntique;
}

class QVCoreStackPaneAntique : public QVCoreStackPaneToning {
  Q_OBJECT

 public:
  // The control table: the antique filter's sliders; the colour list is bound by hand.
  static const char* const kCtrlsR;

  explicit QVCoreStackPaneAntique(QWidget* parent = nullptr);
  ~QVCoreStackPaneAntique() override;

  int initialize(_QVCoreStackPaneParams& params) override;
  int reload() override;

 private:
  Ui::QVCoreStackPaneAntique* mUi = nullptr;
};
