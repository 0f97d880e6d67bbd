// The base of the panes that edit their bundle's tone curves in a curves editor (the curves and
// the tone enhancer panes): the editor shows the bundle's curves on reload, a curve chosen in its
// list and each finished drag are one step, and a drag shows its curve on the photo as it goes.
#pragma once

#include "QVCoreStackPane.h"

class QVBezierCurve;
class ZarvoCurvesWidget;

class QVCoreStackPaneCurvesEditing : public QVCoreStackPane {
  Q_OBJECT

 public:
  ~QVCoreStackPaneCurvesEditing() override;
  int reload() override;

 protected:
  explicit QVCoreStackPaneCurvesEditing(QWidget* parent);
  // Binds the editor; from the derived pane's constructor, after its form is built.
  void bindCurvesEditor(ZarvoCurvesWidget* editor);

 private:
  void onCurveTypeChanged(int type);
  // A drag shows its curve live; its release puts the curve from before back and makes the
  // dragged one the bundle's as one step.
  void onCurvesChanging(int type, QVBezierCurve* curve);
  void onCurvesChanged(int type, QVBezierCurve* curve);
  QString typeName(int type) const;
  // The curve's selected point as "input,output" (the trace's value of a drag).
  static QString selectedPointText(const QVBezierCurve& curve);

  ZarvoCurvesWidget* mEditor = nullptr;
  // The drag under way: the curve of its type from before it (null: the identity).
  bool mDragging = false;
  QVBezierCurve* mStart = nullptr;
};
