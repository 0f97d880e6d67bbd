// The effects column's "Sunshine" pane: a warm lift of the light and
// the midtones, its warmth, saturation and glow, with its styles.
#pragma once

#include "QVCoreStackPane.h"

namespace Ui {
class QVCoreStackPaneSunshine;
}

class QVCoreStackPaneSunshine : public QVCoreStackPane {
  Q_OBJECT

 public:
  // The control table: the keys of the bundle's sunshine filter and the style row.
  static const char* const kCtrlsR;

  explicit QVCoreStackPaneSunshine(QWidget* parent = nullptr);
  ~QVCoreStackPaneSunshine() override;

  int initialize(_QVCoreStackPaneParams& params) override;

 private:
  Ui::QVCoreStackPaneSunshine* mUi = nullptr;
};
