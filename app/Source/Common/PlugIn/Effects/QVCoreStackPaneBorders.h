// The effects column's "Borders" pane: a border of the extras chosen by category and name, laid
// around the photo in a mode at an opacity, made thinner, turned and mirrored.
#pragma once

#include "QVCoreStackPaneAssetOverlay.h"

namespace Ui {
class QVCoreStackPaneBorders;
}

class QVCoreStackPaneBorders : public QVCoreStackPaneAssetOverlay {
  Q_OBJECT

 public:
  // The control table: mode, opacity, thickness and the style row; the asset combos and transform
  // buttons are the overlay base's.
  static const char* const kCtrlsR;

  explicit QVCoreStackPaneBorders(QWidget* parent = nullptr);
  ~QVCoreStackPaneBorders() override;

  int initialize(_QVCoreStackPaneParams& params) override;

 private:
  Ui::QVCoreStackPaneBorders* mUi = nullptr;
};
