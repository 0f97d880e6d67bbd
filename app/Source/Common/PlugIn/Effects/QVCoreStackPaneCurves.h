// The effects column's "Curves" pane: the curves bundle's four tone curves in a curves editor,
// the curve shown chosen in its list; each choice and each finished drag is one step.
#pragma once

#include "QVCoreStackPane.h"

class QVBezierCurve;

namespace Ui {
class QVCoreStackPaneCurves;
}

class QVCoreStackPaneCurves : public QVCoreStackPane {
  Q_OBJECT

 public:
  // The control table: empty; the pane binds its curves editor itself.
  static const char* const kCtrlsR;

  explicit QVCoreStackPaneCurves(QWidget* parent = nullptr);
  ~QVCoreStackPaneCurves() override;

  int initialize(_QVCoreStackPaneParams& params) override;
  int reload() override;

 private:
  void onCurveTypeChanged(int type);
  // A drag shows its curve live; its release puts the curve from before back and makes the
  // dragged one the bundle's as one step.
  void onCurvesChanging(int type, QVBezierCurve* curve);
  void onCurvesChanged(int type, QVBezierCurve* curve);
  QString typeName(int type) const;
  // The curve's selected point as "input,output" (the trace's value of a drag).
  static QString selectedPointText(const QVBezierCurve& curve);

  Ui::QVCoreStackPaneCurves* mUi = nullptr;
  // The drag under way: the curve of its type from before it (null: the identity).
  bool mDragging = false;
  QVBezierCurve* mStart = nullptr;
};
