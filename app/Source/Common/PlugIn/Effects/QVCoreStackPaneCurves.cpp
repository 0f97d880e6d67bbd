// The curves pane: its form, the editor shown the bundle's curves on reload, and a type choice or
// a finished drag made one step.
#include "QVCoreStackPaneCurves.h"

#include "HMPlaceTrace.h"
#include "QVBezierCurve.h"
#include "QVCoreStackBundle.h"
#include "QVCoreStackBundleCurvesData.h"
#include "QVCoreStackCmdBundleChange.h"
#include "QVLog.h"
#include "ZarvoComboBox.h"
#include "ZarvoCurvesWidget.h"
#include "ui_QVCoreStackPaneCurves.h"

const char* const QVCoreStackPaneCurves::kCtrlsR = "[]";

QVCoreStackPaneCurves::QVCoreStackPaneCurves(QWidget* parent)
    : QVCoreStackPane(parent), mUi(new Ui::QVCoreStackPaneCurves) {
  mUi->setupUi(this);
  HMPlaceTrace::watch(mUi->curvesWidget, QStringLiteral("pane: widget curvesWidget"));
  HMPlaceTrace::watch(mUi->curvesWidget->typeList(), QStringLiteral("pane: button curveTypeComboBox"));
  connect(mUi->curvesWidget, &ZarvoCurvesWidget::curveTypeChanged, this, &QVCoreStackPaneCurves::onCurveTypeChanged);
  connect(mUi->curvesWidget, &ZarvoCurvesWidget::curveChanging, this, &QVCoreStackPaneCurves::onCurvesChanging);
  connect(mUi->curvesWidget, &ZarvoCurvesWidget::curveChanged, this, &QVCoreStackPaneCurves::onCurvesChanged);
}

QVCoreStackPaneCurves::~QVCoreStackPaneCurves() {
  if (mStart) mStart->Release();
  delete mUi;
}

int QVCoreStackPaneCurves::initialize(_QVCoreStackPaneParams& params) {
  int result = QVCoreStackPane::initialize(params);
  if (result == 0) result = initCtrls(bundle(), kCtrlsR);
  if (result == 0) result = reload();
  if (result != 0 && result != 1007) QV_LOG_EVENT(result);
  return result;
}

int QVCoreStackPaneCurves::reload() {
  const int result = QVCoreStackPane::reload();
  QVCoreStackBundle* b = bundle();
  const QVCoreStackBundleCurvesData* curves = b ? b->curvesData() : nullptr;
  if (!curves || mDragging) return result;
  for (int type = 0; type < QVCoreStackBundleCurvesData::kCurveCount; ++type)
    mUi->curvesWidget->setCurve(type, curves->curve(type));
  mUi->curvesWidget->setCurveType(curves->curveType());
  return result;
}

QString QVCoreStackPaneCurves::typeName(int type) const { return mUi->curvesWidget->typeList()->itemText(type); }

void QVCoreStackPaneCurves::onCurveTypeChanged(int type) {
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

void QVCoreStackPaneCurves::onCurvesChanging(int type, QVBezierCurve* curve) {
  QVCoreStackBundle* b = bundle();
  QVCoreStackBundleCurvesData* curves = b ? b->curvesData() : nullptr;
  if (!curves || !curve) return;
  if (!mDragging) {
    const QVBezierCurve* before = curves->curve(type);
    if (mStart) mStart->Release();
    mStart = before ? new QVBezierCurve(*before) : nullptr;
    mDragging = true;
    beginLiveUpdate();
  }
  curves->setCurve(type, new QVBezierCurve(*curve));
  traceInput(QStringLiteral("QVCoreFilterToneEnhancer"), typeName(type), selectedPointText(*curve), true);
  docModelChanged(true);
}

void QVCoreStackPaneCurves::onCurvesChanged(int type, QVBezierCurve* curve) {
  QVCoreStackBundle* b = bundle();
  QVCoreStackBundleCurvesData* curves = b ? b->curvesData() : nullptr;
  if (!curves || !curve) return;
  // The step records the curve from before the drag (or a lone change: the bundle's own).
  if (mDragging) {
    endLiveUpdate();
    curves->setCurve(type, mStart);  // takes the reference over
    mStart = nullptr;
    mDragging = false;
  }
  recordBundleStep(
      [&] {
        curves->setCurve(type, new QVBezierCurve(*curve));
        return true;
      },
      [&](QVCoreStackCmdBundleChange& command) { command.setValueText(tr("Curve"), typeName(type)); });
  traceInput(QStringLiteral("QVCoreFilterToneEnhancer"), typeName(type), selectedPointText(*curve), false);
  docModelChanged(false);
  reload();
}

QString QVCoreStackPaneCurves::selectedPointText(const QVBezierCurve& curve) {
  const _QVPointF point = curve.pointAt(curve.selectedControlPoint());
  return QStringLiteral("%1,%2").arg(double(point.x), 0, 'f', 3).arg(double(1.0f - point.y), 0, 'f', 3);
}
