// The effects column's "Textures" pane: a texture of the extras chosen by category and name, laid
// over the photo in a mode at an opacity, toned, colourized, scaled, turned, mirrored and fitted to
// the layer or the canvas.
#pragma once

#include "QVCoreStackPaneAssetOverlay.h"

namespace Ui {
class QVCoreStackPaneTextures;
}

class QVCoreStackPaneTextures : public QVCoreStackPaneAssetOverlay {
  Q_OBJECT

 public:
  // The control table: mode, opacity, tone, colourize, scale, fit and the style row; the asset
  // combos, transform buttons and colourize colour are the overlay base's.
  static const char* const kCtrlsR;

  explicit QVCoreStackPaneTextures(QWidget* parent = nullptr);
  ~QVCoreStackPaneTextures() override;

  int initialize(_QVCoreStackPaneParams& params) override;

 private:
  Ui::QVCoreStackPaneTextures* mUi = nullptr;
};
