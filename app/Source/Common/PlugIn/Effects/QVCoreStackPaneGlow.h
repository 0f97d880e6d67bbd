// The effects column's "Glow" pane: the photo blurred and laid back over
// itself: its amount, halo and blend mode, with its styles.
#pragma once

#include "QVCoreStackPane.h"

namespace Ui {
class QVCoreStackPaneGlow;
}

class QVCoreStackPaneGlow : public QVCoreStackPane {
  Q_OBJECT

 public:
  // The control table: the keys of the bundle's glow filter and the style row.
  static const char* const kCtrlsR;

  explicit QVCoreStackPaneGlow(QWidget* parent = nullptr);
  ~QVCoreStackPaneGlow() override;

  int initialize(_QVCoreStackPaneParams& params) override;

 private:
  Ui::QVCoreStackPaneGlow* mUi = nullptr;
};
