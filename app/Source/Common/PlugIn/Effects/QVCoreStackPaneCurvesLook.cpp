// The curves-look panes' list: filled from the presets, set from the bundle's curves on reload,
// the entry highlighted in the open list shown, and a chosen entry's copies of its curves made the
// bundle's as one step.
#include "QVCoreStackPaneCurvesLook.h"

#include <QSignalBlocker>

#include "HMPlaceTrace.h"
#include "QVBezierCurve.h"
#include "QVCoreStackBundle.h"
#include "QVCoreStackBundleCurvesData.h"
#include "QVCoreStackCmdBundleChange.h"
#include "QVLog.h"
#include "ZarvoComboBox.h"
#include "ZarvoComboBoxBase.h"

QVCoreStackPaneCurvesLook::QVCoreStackPaneCurvesLook(QWidget* parent) : QVCoreStackPane(parent) {}

QVCoreStackPaneCurvesLook::~QVCoreStackPaneCurvesLook() { delete fPreview; }

void QVCoreStackPaneCurvesLook::bindCurvesList(bool firstWhenNone) {
  fFirstWhenNone = firstWhenNone;
  ZarvoComboBox* list = curvesComboBox();
  if (!list) return;
  populateComboBoxCurvesData();
  HMPlaceTrace::watch(list, QStringLiteral("pane: button ") + list->objectName());
  connect(list, &QComboBox::currentIndexChanged, this, [this](int index) { onCurvesListChanged(index); });
  connect(list, qOverload<int>(&QComboBox::highlighted), this, [this](int index) { onCurvesListHighlighted(index); });
  connect(list, qOverload<int>(&QComboBox::activated), this, [this](int index) { onCurvesListActivated(index); });
  connect(list, &ZarvoComboBoxBase::hidingPopup, this, [this] { onCurvesListHidden(); }, Qt::QueuedConnection);
}

bool QVCoreStackPaneCurvesLook::writeCurves(int index) {
  QVCoreStackBundle* b = bundle();
  ZarvoComboBox* list = curvesComboBox();
  if (!b || !b->curvesData() || !list || index < 0) return false;
  const QVariant value = list->itemData(index);
  if (!value.canConvert<CurvesData>()) return false;
  const CurvesData data = value.value<CurvesData>();
  QVCoreStackBundleCurvesData* curves = b->curvesData();
  const QVBezierCurve* from[4] = {data.composite, data.red, data.green, data.blue};
  for (int type = 0; type < 4; ++type)
    if (from[type]) curves->setCurve(type, new QVBezierCurve(*from[type]));
  return true;
}

void QVCoreStackPaneCurvesLook::onCurvesListHighlighted(int index) {
  ZarvoComboBox* list = curvesComboBox();
  if (!list || index < 0 || !list->itemData(index).canConvert<CurvesData>()) return;
  moveCenterPoint([&] { writeCurves(index); }, fPreview);
}

void QVCoreStackPaneCurvesLook::onCurvesListActivated(int index) {
  ZarvoComboBox* list = curvesComboBox();
  if (!fPreview || !list || index < 0) return;
  // The entry shown is the one chosen; a choice of another (by keys) is written first.
  moveCenterPoint([&] { writeCurves(index); }, fPreview);
  const QString name = list->itemText(index);
  settleCenterPoint(fPreview, [&](QVCoreStackCmdBundleChange& command) { command.setValueText(tr("Color"), name); },
                    nullptr);
}

void QVCoreStackPaneCurvesLook::onCurvesListHidden() { takeBackCenterPoint(fPreview); }

int QVCoreStackPaneCurvesLook::initializeWith(_QVCoreStackPaneParams& params, const char* ctrls) {
  int result = QVCoreStackPane::initialize(params);
  if (result == 0) result = initCtrls(bundle(), ctrls);
  if (result == 0) result = reload();
  if (result != 0 && result != 1007) QV_LOG_EVENT(result);
  return result;
}

int QVCoreStackPaneCurvesLook::reload() {
  const int result = QVCoreStackPane::reload();
  QVCoreStackBundle* b = bundle();
  const QVCoreStackBundleCurvesData* curves = b ? b->curvesData() : nullptr;
  ZarvoComboBox* list = curvesComboBox();
  if (!curves || !list) return result;
  // The entry whose curves the bundle holds; while it holds other curves (or none yet) none, or
  // the first entry, whose curves it then takes.
  const CurvesData now{curves->curve(0), curves->curve(1), curves->curve(2), curves->curve(3)};
  int index = indexOfCurvesData(now);
  if (index < 0 && fFirstWhenNone && !fPreview && list->count() > 0 && writeCurves(0)) index = 0;
  const QSignalBlocker quiet(list);
  list->setCurrentIndex(index);
  return result;
}

void QVCoreStackPaneCurvesLook::onCurvesListChanged(int index) {
  QVCoreStackBundle* b = bundle();
  ZarvoComboBox* list = curvesComboBox();
  if (!b || !b->curvesData() || !list || index < 0) return;
  if (!list->itemData(index).canConvert<CurvesData>()) return;
  // A choice in the open list settles the entry shown (activated, next).
  if (fPreview) return;
  const QString name = list->itemText(index);
  recordBundleStep([&] { return writeCurves(index); },
                   [&](QVCoreStackCmdBundleChange& command) { command.setValueText(tr("Color"), name); });
  docModelChanged(false);
  reload();
}
