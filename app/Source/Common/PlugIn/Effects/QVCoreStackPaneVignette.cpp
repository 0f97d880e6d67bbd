// The vignette pane: its form and control table.
#include "QVCoreStackPaneVignette.h"

#include <QCoreApplication>
#include <QLineEdit>

#include <iterator>

#include "HMPlaceTrace.h"
#include "QVCoreStackPaneStyleRow.h"
#include "QVCoreStackPaneTable.h"
#include "QVLog.h"
#include "ZarvoSteppedHSliderEditWidgetBase.h"
#include "ui_QVCoreStackPaneVignette.h"

const char* const QVCoreStackPaneVignette::kCtrlsR = R"([
{"widget":"styleGroupWidget","stack_item":"QVCoreFilterEffectsVignette","item_type":"groupButtons"},
{"widget":"vignetteAmountSlider","label":"vignetteAmountLabel","stack_item":"QVCoreFilterEffectsVignette","key":"VignetteAmount","item_type":"sliderSteppedFloat","range":"minus100ToPlus100"},
{"widget":"vignetteMidpointSlider","label":"vignetteMidpointLabel","stack_item":"QVCoreFilterEffectsVignette","key":"VignetteMidpoint","item_type":"sliderSteppedFloat","range":"minus100ToPlus100"}
])";

namespace {
using QVCoreStackPaneTable::Caption;
const Caption kVignetteCaptions[] = {
    {"vignetteAmountSlider", "vignetteAmountLabel", QT_TRANSLATE_NOOP("QVCoreStackPaneVignette", "Amount")},
    {"vignetteMidpointSlider", "vignetteMidpointLabel", QT_TRANSLATE_NOOP("QVCoreStackPaneVignette", "Midpoint")},
};

// The style row: the program's vignette styles.
const QVCoreStackPaneStyleRow::Button kVignetteStyleButtons[] = {
    {"subtleButton", "Subtle", QT_TRANSLATE_NOOP("QVCoreStackPaneVignette", "Subtle vignette")},
    {"strongButton", "Strong", QT_TRANSLATE_NOOP("QVCoreStackPaneVignette", "Strong vignette")},
    {"bigSoftyButton", "Big Softy", QT_TRANSLATE_NOOP("QVCoreStackPaneVignette", "Strong vignette")},
    {"edgesButton", "Edges", QT_TRANSLATE_NOOP("QVCoreStackPaneVignette", "Vignette the edges")},
};
}  // namespace

QVCoreStackPaneVignette::QVCoreStackPaneVignette(QWidget* parent)
    : QVCoreStackPane(parent), mUi(new Ui::QVCoreStackPaneVignette) {
  mUi->setupUi(this);
  nameCaptions(kVignetteCaptions, std::size(kVignetteCaptions), "QVCoreStackPaneVignette");
  QVCoreStackPaneStyleRow::add(this, kVignetteStyleButtons, std::size(kVignetteStyleButtons),
                               "QVCoreStackPaneVignette");
  // Where the Amount field is on the screen (the program's trace).
  HMPlaceTrace::watch(mUi->vignetteAmountSlider->lineEdit(), QStringLiteral("pane: edit vignetteAmountSlider"));
}

QVCoreStackPaneVignette::~QVCoreStackPaneVignette() { delete mUi; }

int QVCoreStackPaneVignette::initialize(_QVCoreStackPaneParams& params) {
  int result = QVCoreStackPane::initialize(params);
  if (result == 0) result = initCtrls(bundle(), kCtrlsR);
  if (result == 0) result = reload();
  if (result != 0 && result != 1007) QV_LOG_EVENT(result);
  return result;
}
