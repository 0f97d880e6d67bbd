// The colour enhancer pane: its form, style row and control table.
#include "QVCoreStackPaneColorEnhancer.h"

#include <QCoreApplication>

#include <iterator>

#include "QVCoreStackPaneStyleRow.h"
#include "QVCoreStackPaneTable.h"
#include "QVLog.h"
#include "ui_QVCoreStackPaneColorEnhancer.h"

const char* const QVCoreStackPaneColorEnhancer::kCtrlsR = R"([
{"widget":"temperatureSlider","label":"temperatureLabel","stack_item":"QVCoreFilterColorEnhancer","key":"ColorEnhancerTemp","item_type":"sliderSteppedFloat","range":"minus100ToPlus100","gradient_colors":[[43,43,129],[129,128,43]]},
{"widget":"tintSlider","label":"tintLabel","stack_item":"QVCoreFilterColorEnhancer","key":"ColorEnhancerTint","item_type":"sliderSteppedFloat","range":"minus100ToPlus100","gradient_colors":[[45,130,42],[130,43,129]]},
{"widget":"saturationSlider","label":"saturationLabel","stack_item":"QVCoreFilterColorEnhancer","key":"ColorEnhancerSaturation","item_type":"sliderSteppedFloat","range":"minus100ToPlus100","gradient_colors":[[90,90,90],[72,149,192]]},
{"widget":"vibranceSlider","label":"vibranceLabel","stack_item":"QVCoreFilterColorEnhancer","key":"ColorEnhancerVibrance","item_type":"sliderSteppedFloat","range":"minus100ToPlus100","gradient_colors":[[90,90,90],[191,119,50]]},
{"widget":"styleGroupWidget","stack_item":"QVCoreFilterColorEnhancer","item_type":"groupButtons"}
])";

namespace {
const char* const kColorEnhancerContext = "QVCoreStackPaneColorEnhancer";

using QVCoreStackPaneTable::Caption;
const Caption kColorEnhancerCaptions[] = {
    {"temperatureSlider", "temperatureLabel", QT_TRANSLATE_NOOP("QVCoreStackPaneColorEnhancer", "Temperature")},
    {"tintSlider", "tintLabel", QT_TRANSLATE_NOOP("QVCoreStackPaneColorEnhancer", "Tint")},
    {"saturationSlider", "saturationLabel", QT_TRANSLATE_NOOP("QVCoreStackPaneColorEnhancer", "Saturation")},
    {"vibranceSlider", "vibranceLabel", QT_TRANSLATE_NOOP("QVCoreStackPaneColorEnhancer", "Vibrance")},
};

// The style row: the program's colour styles.
const QVCoreStackPaneStyleRow::Button kColorEnhancerStyleButtons[] = {
    {"fallButton", "Fall", QT_TRANSLATE_NOOP("QVCoreStackPaneColorEnhancer", "Fall")},
    {"skyButton", "Sky", QT_TRANSLATE_NOOP("QVCoreStackPaneColorEnhancer", "Sky")},
    {"desertButton", "Desert", QT_TRANSLATE_NOOP("QVCoreStackPaneColorEnhancer", "Desert")},
    {"foliageButton", "Foliage", QT_TRANSLATE_NOOP("QVCoreStackPaneColorEnhancer", "Foliage")},
};

// The sliders whose numeric fields the program's trace places ("pane: edit NAME ...").
const char* const kColorEnhancerTracedSliders[] = {"temperatureSlider", "tintSlider", "saturationSlider",
                                                   "vibranceSlider"};
}  // namespace

QVCoreStackPaneColorEnhancer::QVCoreStackPaneColorEnhancer(QWidget* parent)
    : QVCoreStackPane(parent), mUi(new Ui::QVCoreStackPaneColorEnhancer) {
  mUi->setupUi(this);
  nameCaptions(kColorEnhancerCaptions, std::size(kColorEnhancerCaptions), kColorEnhancerContext);
  QVCoreStackPaneStyleRow::add(this, kColorEnhancerStyleButtons, std::size(kColorEnhancerStyleButtons),
                               kColorEnhancerContext);
  traceEditFields(kColorEnhancerTracedSliders, std::size(kColorEnhancerTracedSliders));
}

QVCoreStackPaneColorEnhancer::~QVCoreStackPaneColorEnhancer() { delete mUi; }

int QVCoreStackPaneColorEnhancer::initialize(_QVCoreStackPaneParams& params) {
  int result = QVCoreStackPane::initialize(params);
  if (result == 0) result = initCtrls(bundle(), kCtrlsR);
  if (result == 0) result = reload();
  if (result != 0 && result != 1007) QV_LOG_EVENT(result);
  return result;
}
