// The effects column's "Color Enhancer" pane: temperature and tint, saturation and vibrance over
// the whole photo, with its styles.
#pragma once

#include "QVCoreStackPane.h"

namespace Ui {
class QVCoreStackPaneColorEnhancer;
}

class QVCoreStackPaneColorEnhancer : public QVCoreStackPane {
  Q_OBJECT

 public:
  // The control table: the four keys of the bundle's colour filter and the style row.
  static const char* const kCtrlsR;

  explicit QVCoreStackPaneColorEnhancer(QWidget* parent = nullptr);
  ~QVCoreStackPaneColorEnhancer() override;

  int initialize(_QVCoreStackPaneParams& params) override;

 private:
  Ui::QVCoreStackPaneColorEnhancer* mUi = nullptr;
};
