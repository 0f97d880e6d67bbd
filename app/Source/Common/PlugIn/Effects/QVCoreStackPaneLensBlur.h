// The effects column's "Lens Blur" pane: the photo blurred as an open lens draws it, the
// aperture's blades and curvature, the highlights' blooming, tone and a grain, with its styles.
#pragma once

#include "QVCoreStackPane.h"

namespace Ui {
class QVCoreStackPaneLensBlur;
}

class QVCoreStackPaneLensBlur : public QVCoreStackPane {
  Q_OBJECT

 public:
  // The control table: the keys of the bundle's lens blur filter and the style row.
  static const char* const kCtrlsR;

  explicit QVCoreStackPaneLensBlur(QWidget* parent = nullptr);
  ~QVCoreStackPaneLensBlur() override;

  int initialize(_QVCoreStackPaneParams& params) override;

 private:
  Ui::QVCoreStackPaneLensBlur* mUi = nullptr;
};
