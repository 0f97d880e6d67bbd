// The effects column's "Borders" pane: a border of the extras chosen by category and name, laid
// around the photo in a mode at an opacity, toned, colourized, made thinner, turned, mirrored,
// fitted to the layer or the canvas, the photo shown smaller under it.
#pragma once

#include "QVCoreStackPaneAssetOverlay.h"

namespace Ui {
class QVCoreStackPaneBorders;
}

class QVCoreStackPaneBorders : public QVCoreStackPaneAssetOverlay {
  Q_OBJECT

 public:
  // The control table: mode, opacity, tone, colourize, thickness, fit and the style row; the
  // asset combos, transform buttons and colourize colour are the overlay base's.
  static const char* const kCtrlsR;

  explicit QVCoreStackPaneBorders(QWidget* parent = nullptr);
  ~QVCoreStackPaneBorders() override;

  int initialize(_QVCoreStackPaneParams& params) override;

 private:
  Ui::QVCoreStackPaneBorders* mUi = nullptr;
};
