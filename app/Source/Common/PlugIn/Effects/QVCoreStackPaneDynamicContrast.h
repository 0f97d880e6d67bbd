// The effects column's "Dynamic Contrast" pane: the local contrast of small, medium and large
// areas, the tone of the highlights, shadows, whites and blacks, and vibrance, with its styles.
#pragma once

#include "QVCoreStackPane.h"

namespace Ui {
class QVCoreStackPaneDynamicContrast;
}

class QVCoreStackPaneDynamicContrast : public QVCoreStackPane {
  Q_OBJECT

 public:
  // The control table: the eight keys of the bundle's dynamic-contrast filter and the style row.
  static const char* const kCtrlsR;

  explicit QVCoreStackPaneDynamicContrast(QWidget* parent = nullptr);
  ~QVCoreStackPaneDynamicContrast() override;

  int initialize(_QVCoreStackPaneParams& params) override;

 private:
  Ui::QVCoreStackPaneDynamicContrast* mUi = nullptr;
};
