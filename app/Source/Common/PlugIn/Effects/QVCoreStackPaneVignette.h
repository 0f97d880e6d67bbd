// The effects column's "Vignette" pane: the amount and midpoint of a soft fall-off towards the
// corners of the frame, which the develop renderer draws after the photo's own settings, and its
// row of the program's vignette styles.
#pragma once

#include "QVCoreStackPane.h"

namespace Ui {
class QVCoreStackPaneVignette;
}

class QVCoreStackPaneVignette : public QVCoreStackPane {
  Q_OBJECT

 public:
  // The control table: the style row and the two keys of the bundle's vignette filter.
  static const char* const kCtrlsR;

  explicit QVCoreStackPaneVignette(QWidget* parent = nullptr);
  ~QVCoreStackPaneVignette() override;

  int initialize(_QVCoreStackPaneParams& params) override;
  bool hasBlendingOptionsButton() const override { return false; }

 private:
  Ui::QVCoreStackPaneVignette* mUi = nullptr;
};
