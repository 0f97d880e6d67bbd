// The effects column's "Noise Reduction" pane: how much luminance and colour noise is smoothed in the
// developed photo, which the develop renderer does after the photo's own details.
#pragma once

#include "QVCoreStackPane.h"

namespace Ui {
class QVCoreStackPaneNoiseReduction;
}

class QVCoreStackPaneNoiseReduction : public QVCoreStackPane {
  Q_OBJECT

 public:
  // The control table: the two keys of the bundle's noise-reduction filter.
  static const char* const kCtrlsR;

  explicit QVCoreStackPaneNoiseReduction(QWidget* parent = nullptr);
  ~QVCoreStackPaneNoiseReduction() override;

  int initialize(_QVCoreStackPaneParams& params) override;
  bool hasBlendingOptionsButton() const override { return false; }

 private:
  Ui::QVCoreStackPaneNoiseReduction* mUi = nullptr;
};
