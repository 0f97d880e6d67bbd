// The curve-editing panes' base: the editor bound to the bundle's curves, its type choice and
// drags made steps, and the drags traced as inputs.
#include "QVCoreStackPaneCurvesEditing.h"

#include "HMPlaceTrace.h"
#include "QVBezierCurve.h"
#include "QVCoreStackBundle.h"
#include "QVCoreStackBundleCurvesData.h"
#include "QVCoreStackCmdBundleChange.h"
#include "ZarvoComboBox.h"
#include "ZarvoCurvesWidget.h"

// Connects a curves editor with the curves data of the pane's bundle. During a drag the bundle
// takes a copy of each reported curve while mStart keeps the one from before; the release restores
// that one and records the dragged curve as a step. While mDragging is set, reload leaves the
// editor alone.
QVCoreStackPaneCurvesEditing::QVCoreStackPaneCurvesEditing(QWidget* parent) : QVCoreStackPane(parent) {}

QVCoreStackPaneCurvesEditing::~QVCoreStackPaneCurvesEditing() {
  // Still set only when a drag began and no release followed.
  if (mStart) mStart->Release();
}

void QVCoreStackPaneCurvesEditing::bindCurvesEditor(ZarvoCurvesWidget* editor) {
  mEditor = editor;
  HMPlaceTrace::watch(editor, QStringLiteral("pane: widget curvesWidget"));
  HMPlaceTrace::watch(editor->typeList(), QStringLiteral("pane: button curveTypeComboBox"));
  connect(editor, &ZarvoCurvesWidget::curveTypeChanged, this, &QVCoreStackPaneCurvesEditing::onCurveTypeChanged);
  connect(editor, &ZarvoCurvesWidget::curveChanging, this, &QVCoreStackPaneCurvesEditing::onCurvesChanging);
  connect(editor, &ZarvoCurvesWidget::curveChanged, this, &QVCoreStackPaneCurvesEditing::onCurvesChanged);
}

int QVCoreStackPaneCurvesEditing::reload() {
  const int result = QVCoreStackPane::reload();
  QVCoreStackBundle* b = bundle();
  const QVCoreStackBundleCurvesData* curves = b ? b->curvesData() : nullptr;
  // During a drag the editor is the source of the curve, so refilling it from the bundle would
  // disturb the curve in hand.
  if (!curves || !mEditor || mDragging) return result;
  for (int type = 0; type < QVCoreStackBundleCurvesData::kCurveCount; ++type)
    mEditor->setCurve(type, curves->curve(type));
  mEditor->setCurveType(curves->curveType());
  return result;
}

// Takes the curve type as the row number, so the list's rows must stay in the order of the types.
QString QVCoreStackPaneCurvesEditing::typeName(int type) const { return mEditor->typeList()->itemText(type); }

void QVCoreStackPaneCurvesEditing::onCurveTypeChanged(int type) {
  QVCoreStackBundle* b = bundle();
  if (!b || !b->curvesData()) return;
  recordBundleStep(
      [&] {
        b->curvesData()->setCurveType(type);
        return true;
      },
      [&](QVCoreStackCmdBundleChange& command) { command.setValueText(tr("Curve"), typeName(type)); });
  docModelChanged(false);
  reload();
}

void QVCoreStackPaneCurvesEditing::onCurvesChanging(int type, QVBezierCurve* curve) {
  QVCoreStackBundle* b = bundle();
  QVCoreStackBundleCurvesData* curves = b ? b->curvesData() : nullptr;
  if (!curves || !curve) return;
  if (!mDragging) {
    const QVBezierCurve* before = curves->curve(type);
    if (mStart) mStart->Release();
    // A copy, because setCurve below replaces the bundle's curve. A null curve stays null and is
    // put back as null.
    mStart = before ? new QVBezierCurve(*before) : nullptr;
    mDragging = true;
    beginLiveUpdate();
  }
  // The bundle gets a copy of its own, as the reported curve stays with the sender.
  curves->setCurve(type, new QVBezierCurve(*curve));
  traceInput(QStringLiteral("QVCoreFilterToneEnhancer"), typeName(type), selectedPointText(*curve), true);
  docModelChanged(true);
}

void QVCoreStackPaneCurvesEditing::onCurvesChanged(int type, QVBezierCurve* curve) {
  QVCoreStackBundle* b = bundle();
  QVCoreStackBundleCurvesData* curves = b ? b->curvesData() : nullptr;
  if (!curves || !curve) return;
  // The step records the curve from before the drag (or a lone change: the bundle's own).
  if (mDragging) {
    endLiveUpdate();
    curves->setCurve(type, mStart);  // takes the reference over
    // The bundle owns the reference now; kept here, it would be released a second time by the next
    // drag or the destructor.
    mStart = nullptr;
    mDragging = false;
  }
  // The bundle holds the curve from before the drag at this point, so the step runs from that
  // curve to the final one rather than from the last live one.
  recordBundleStep(
      [&] {
        curves->setCurve(type, new QVBezierCurve(*curve));
        return true;
      },
      [&](QVCoreStackCmdBundleChange& command) { command.setValueText(tr("Curve"), typeName(type)); });
  traceInput(QStringLiteral("QVCoreFilterToneEnhancer"), typeName(type), selectedPointText(*curve), false);
  docModelChanged(false);
  // Works only because mDragging was cleared above; otherwise reload would return before filling
  // the editor.
  reload();
}

QString QVCoreStackPaneCurvesEditing::selectedPointText(const QVBezierCurve& curve) {
  const _QVPointF point = curve.pointAt(curve.selectedControlPoint());
  // The curve's y runs downwards, so the output is 1 - y: a point at (0.25, 0.4) is traced as
  // "0.250,0.600".
  return QStringLiteral("%1,%2").arg(double(point.x), 0, 'f', 3).arg(double(1.0f - point.y), 0, 'f', 3);
}
