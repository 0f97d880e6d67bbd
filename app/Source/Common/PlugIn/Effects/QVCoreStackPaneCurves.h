// The effects column's "Curves" pane: the curves bundle's four tone curves in a curves editor,
// the curve shown chosen in its list; each choice and each finished drag is one step.
#pragma once

#include "QVCoreStackPaneCurvesEditing.h"

namespace Ui {
class QVCoreStackPaneCurves;
}

class QVCoreStackPaneCurves : public QVCoreStackPaneCurvesEditing {
  Q_OBJECT

 public:
  // The control table: empty; the pane binds its curves editor itself.
  static const char* const kCtrlsR;

  explicit QVCoreStackPaneCurves(QWidget* parent = nullptr);
  ~QVCoreStackPaneCurves() override;

  int initialize(_QVCoreStackPaneParams& params) override;

 private:
  Ui::QVCoreStackPaneCurves* mUi = nullptr;
};
