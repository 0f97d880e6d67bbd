// The effects column's colour adjustment pane: the eight colour targets' range, hue, saturation
// and brightness, one target shown at a time.
#pragma once

#include "QVCoreStackPaneColorTargets.h"

namespace Ui {
class QVCoreStackPaneColorAdjustment;
}

class QVCoreStackPaneColorAdjustment : public QVCoreStackPaneColorTargets {
  Q_OBJECT

 public:
  // The control table: empty; the pane binds its target buttons and sliders itself.
  static const char* const kCtrlsR;

  explicit QVCoreStackPaneColorAdjustment(QWidget* parent = nullptr);
  ~QVCoreStackPaneColorAdjustment() override;

  int initialize(_QVCoreStackPaneParams& params) override;

 private:
  Ui::QVCoreStackPaneColorAdjustment* mUi = nullptr;
};
