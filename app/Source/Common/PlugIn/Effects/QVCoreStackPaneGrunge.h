// The effects column's "Grunge" pane: grit, brightness, saturation and detail, an added glow in a
// blend mode and added film grain, with its styles; the glow's mode is offered only while the
// glow has an amount.
#pragma once

#include "QVCoreStackPane.h"

namespace Ui {
class QVCoreStackPaneGrunge;
}

class QVCoreStackPaneGrunge : public QVCoreStackPane {
  Q_OBJECT

 public:
  // The control table: the eight keys of the bundle's grunge filter and the style row.
  static const char* const kCtrlsR;

  explicit QVCoreStackPaneGrunge(QWidget* parent = nullptr);
  ~QVCoreStackPaneGrunge() override;

  int initialize(_QVCoreStackPaneParams& params) override;
  int reload() override;

 protected:
  void sliderValueChanging(QVCoreStackPaneItemDesc* desc) override;
  void itemDescChanged(QVCoreStackPaneItemDesc* desc) override;

 private:
  // The glow's mode label and combo enabled exactly while the glow amount's position is above 0.
  void updateGlowModeComboBoxEnabledState();

  Ui::QVCoreStackPaneGrunge* mUi = nullptr;
};
