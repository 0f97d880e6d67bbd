// The sharpening pane: its form and control table.
#include "QVCoreStackPaneSharpening.h"

#include <QCoreApplication>

#include <iterator>

#include "QVCoreStackPaneTable.h"
#include "QVLog.h"
#include "ZarvoHSliderEditWidget.h"
#include "ui_QVCoreStackPaneSharpening.h"

const char* const QVCoreStackPaneSharpening::kCtrlsR = R"([
{"widget":"sharpeningAmountSlider","label":"sharpeningAmountLabel","stack_item":"QVCoreFilterEffectsSharpening","key":"SharpeningAmount","item_type":"sliderFloat","range":"Automatic"},
{"widget":"sharpeningThresholdSlider","label":"sharpeningThresholdLabel","stack_item":"QVCoreFilterEffectsSharpening","key":"SharpeningThreshold","item_type":"sliderFloat","range":"Automatic"}
])";

namespace {
using QVCoreStackPaneTable::Caption;
const Caption kSharpeningCaptions[] = {
    {"sharpeningAmountSlider", "sharpeningAmountLabel", QT_TRANSLATE_NOOP("QVCoreStackPaneSharpening", "Amount")},
    {"sharpeningThresholdSlider", "sharpeningThresholdLabel",
     QT_TRANSLATE_NOOP("QVCoreStackPaneSharpening", "Threshold")},
};
}  // namespace

QVCoreStackPaneSharpening::QVCoreStackPaneSharpening(QWidget* parent)
    : QVCoreStackPane(parent), mUi(new Ui::QVCoreStackPaneSharpening) {
  mUi->setupUi(this);
  nameCaptions(kSharpeningCaptions, std::size(kSharpeningCaptions), "QVCoreStackPaneSharpening");
}

QVCoreStackPaneSharpening::~QVCoreStackPaneSharpening() { delete mUi; }

int QVCoreStackPaneSharpening::initialize(_QVCoreStackPaneParams& params) {
  int result = QVCoreStackPane::initialize(params);
  if (result == 0) result = initCtrls(bundle(), kCtrlsR);
  if (result == 0) result = reload();
  if (result != 0 && result != 1007) QV_LOG_EVENT(result);
  return result;
}
