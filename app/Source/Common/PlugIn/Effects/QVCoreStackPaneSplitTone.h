// The effects column's "Split Tone" pane: the highlights' and the shadows' hues and amounts,
// their balance, with its styles.
#pragma once

#include "QVCoreStackPane.h"

namespace Ui {
class QVCoreStackPaneSplitTone;
}

class QVCoreStackPaneSplitTone : public QVCoreStackPane {
  Q_OBJECT

 public:
  // The control table: the keys of the bundle's split tone filter and the style row.
  static const char* const kCtrlsR;

  explicit QVCoreStackPaneSplitTone(QWidget* parent = nullptr);
  ~QVCoreStackPaneSplitTone() override;

  int initialize(_QVCoreStackPaneParams& params) override;

 private:
  Ui::QVCoreStackPaneSplitTone* mUi = nullptr;
};
