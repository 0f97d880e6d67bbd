// The effects column's "HDR Look" pane: the tonal scale compressed and the detail raised,
// clarity, highlights, shadows, vibrance, a glow and grunge, with its styles.
#pragma once

#include "QVCoreStackPane.h"

namespace Ui {
class QVCoreStackPaneHDRLook;
}

class QVCoreStackPaneHDRLook : public QVCoreStackPane {
  Q_OBJECT

 public:
  // The control table: the keys of the bundle's HDR look filter and the style row.
  static const char* const kCtrlsR;

  explicit QVCoreStackPaneHDRLook(QWidget* parent = nullptr);
  ~QVCoreStackPaneHDRLook() override;

  int initialize(_QVCoreStackPaneParams& params) override;

 private:
  Ui::QVCoreStackPaneHDRLook* mUi = nullptr;
};
