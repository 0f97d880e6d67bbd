// The cross process pane: its form, control table and the presets' colour list.
#include "QVCoreStackPaneCrossProcess.h"

#include <QCoreApplication>
#include <QSignalBlocker>

#include <iterator>

#include "HMPlaceTrace.h"
#include "QVBezierCurve.h"
#include "QVCoreStackBundle.h"
#include "QVCoreStackBundleCurvesData.h"
#include "QVCoreStackCmdBundleChange.h"
#include "QVCoreStackPaneTable.h"
#include "QVLog.h"
#include "ZarvoComboBox.h"
#include "ui_QVCoreStackPaneCrossProcess.h"

const char* const QVCoreStackPaneCrossProcess::kCtrlsR = R"([
{"widget":"amountSlider","label":"amountLabel","stack_item":"QVCoreFilterCrossProcess","key":"CrossProcessAmount","item_type":"sliderFloat","range":"Automatic"}
])";

namespace {
const char* const kCrossProcessContext = "QVCoreStackPaneCrossProcess";

using QVCoreStackPaneTable::Caption;
const Caption kCrossProcessCaptions[] = {
    {"amountSlider", "amountLabel", QT_TRANSLATE_NOOP("QVCoreStackPaneCrossProcess", "Amount")},
};
const char* const kCrossProcessTracedSliders[] = {"amountSlider"};
}  // namespace

QVCoreStackPaneCrossProcess::QVCoreStackPaneCrossProcess(QWidget* parent)
    : QVCoreStackPane(parent), mUi(new Ui::QVCoreStackPaneCrossProcess) {
  mUi->setupUi(this);
  nameCaptions(kCrossProcessCaptions, std::size(kCrossProcessCaptions), kCrossProcessContext);
  traceEditFields(kCrossProcessTracedSliders, std::size(kCrossProcessTracedSliders));
  populateComboBoxCurvesData();
  HMPlaceTrace::watch(mUi->colorComboBox, QStringLiteral("pane: button colorComboBox"));
  connect(mUi->colorComboBox, &QComboBox::currentIndexChanged, this,
          [this](int index) { onColorComboBoxChanged(index); });
}

QVCoreStackPaneCrossProcess::~QVCoreStackPaneCrossProcess() {
  releaseComboBoxCurvesData();
  delete mUi;
}

ZarvoComboBox* QVCoreStackPaneCrossProcess::curvesComboBox() const { return mUi ? mUi->colorComboBox : nullptr; }

QString QVCoreStackPaneCrossProcess::resourceUrlPrefix() const {
  return QString::fromLatin1(kCrossProcessResourceUrlPrefix);
}

const QVCoreStackPaneCurvesData::KeyToDisplayName& QVCoreStackPaneCrossProcess::curvesKeyToDisplayNameMap() const {
  return kCrossProcessKeyToDisplayNameMap();
}

int QVCoreStackPaneCrossProcess::initialize(_QVCoreStackPaneParams& params) {
  int result = QVCoreStackPane::initialize(params);
  if (result == 0) result = initCtrls(bundle(), kCtrlsR);
  if (result == 0) result = reload();
  if (result != 0 && result != 1007) QV_LOG_EVENT(result);
  return result;
}

int QVCoreStackPaneCrossProcess::reload() {
  const int result = QVCoreStackPane::reload();
  QVCoreStackBundle* b = bundle();
  const QVCoreStackBundleCurvesData* curves = b ? b->curvesData() : nullptr;
  if (!curves) return result;
  // The entry whose curves the bundle holds; none while it holds other curves (or none yet).
  const CurvesData now{curves->curve(0), curves->curve(1), curves->curve(2), curves->curve(3)};
  const QSignalBlocker quiet(mUi->colorComboBox);
  mUi->colorComboBox->setCurrentIndex(indexOfCurvesData(now));
  return result;
}

void QVCoreStackPaneCrossProcess::onColorComboBoxChanged(int index) {
  QVCoreStackBundle* b = bundle();
  if (!b || !b->curvesData() || index < 0) return;
  const QVariant value = mUi->colorComboBox->itemData(index);
  if (!value.canConvert<CurvesData>()) return;
  const CurvesData data = value.value<CurvesData>();
  const QString name = mUi->colorComboBox->itemText(index);
  recordBundleStep(
      [&] {
        QVCoreStackBundleCurvesData* curves = b->curvesData();
        const QVBezierCurve* from[4] = {data.composite, data.red, data.green, data.blue};
        for (int type = 0; type < 4; ++type)
          if (from[type]) curves->setCurve(type, new QVBezierCurve(*from[type]));
        return true;
      },
      [&](QVCoreStackCmdBundleChange& command) { command.setValueText(tr("Color"), name); });
  docModelChanged(false);
  reload();
}
