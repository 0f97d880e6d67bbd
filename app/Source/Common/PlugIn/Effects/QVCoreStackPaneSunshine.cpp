// The sunshine pane: its form, style row and control table.
#include "QVCoreStackPaneSunshine.h"

#include <QCoreApplication>

#include <iterator>

#include "QVCoreStackPaneStyleRow.h"
#include "QVCoreStackPaneTable.h"
#include "QVLog.h"
#include "ui_QVCoreStackPaneSunshine.h"

// Builds the sunshine pane from data: a JSON table ties four sliders and the style group to the
// sunshine filter, and three smaller tables give the captions, the style buttons and the sliders
// to trace. The constructor creates the form and passes those smaller tables on; initialize later
// binds the controls to the bundle and loads their values. The pane keeps no filter values of its
// own, since its one field is the form.
const char* const QVCoreStackPaneSunshine::kCtrlsR = R"([
{"widget":"amountSlider","label":"amountLabel","stack_item":"QVCoreFilterSunshine","key":"SunshineAmount","item_type":"sliderFloat","range":"Automatic"},
{"widget":"warmthSlider","label":"warmthLabel","stack_item":"QVCoreFilterSunshine","key":"SunshineWarmth","item_type":"sliderSteppedFloat","range":"minus100ToPlus100","gradient_colors":[[43,43,129],[129,128,43]]},
{"widget":"saturationSlider","label":"saturationLabel","stack_item":"QVCoreFilterSunshine","key":"SunshineSaturation","item_type":"sliderSteppedFloat","range":"minus100ToPlus100","gradient_colors":[[90,90,90],[72,149,192]]},
{"widget":"glowSlider","label":"glowLabel","stack_item":"QVCoreFilterSunshine","key":"SunshineGlow","item_type":"sliderFloat","range":"Automatic"},
{"widget":"styleGroupWidget","stack_item":"QVCoreFilterSunshine","item_type":"groupButtons"}
])";

namespace {
// Has to equal the context written in the QT_TRANSLATE_NOOP marks below: the marks just tag text
// for extraction, and a translation is found by context and source text together.
const char* const kSunshineContext = "QVCoreStackPaneSunshine";

using QVCoreStackPaneTable::Caption;
const Caption kSunshineCaptions[] = {
    {"amountSlider", "amountLabel", QT_TRANSLATE_NOOP("QVCoreStackPaneSunshine", "Amount")},
    {"warmthSlider", "warmthLabel", QT_TRANSLATE_NOOP("QVCoreStackPaneSunshine", "Warmth")},
    {"saturationSlider", "saturationLabel", QT_TRANSLATE_NOOP("QVCoreStackPaneSunshine", "Saturation")},
    {"glowSlider", "glowLabel", QT_TRANSLATE_NOOP("QVCoreStackPaneSunshine", "Glow")},
};

// The style row: the program's sunshine styles.
const QVCoreStackPaneStyleRow::Button kSunshineStyleButtons[] = {
    {"naturalButton", "Natural", QT_TRANSLATE_NOOP("QVCoreStackPaneSunshine", "Natural")},
    {"strongButton", "Strong", QT_TRANSLATE_NOOP("QVCoreStackPaneSunshine", "Strong")},
    {"glowButton", "Glow", QT_TRANSLATE_NOOP("QVCoreStackPaneSunshine", "Glow")},
};

// The sliders whose numeric fields the program's trace places ("pane: edit NAME ...").
const char* const kSunshineTracedSliders[] = {"amountSlider", "glowSlider"};
}  // namespace

QVCoreStackPaneSunshine::QVCoreStackPaneSunshine(QWidget* parent)
    : QVCoreStackPane(parent), mUi(new Ui::QVCoreStackPaneSunshine) {
  // Creates the widgets that the tables name by string, so it comes before the calls that use
  // those names.
  mUi->setupUi(this);
  nameCaptions(kSunshineCaptions, std::size(kSunshineCaptions), kSunshineContext);
  QVCoreStackPaneStyleRow::add(this, kSunshineStyleButtons, std::size(kSunshineStyleButtons), kSunshineContext);
  traceEditFields(kSunshineTracedSliders, std::size(kSunshineTracedSliders));
}

QVCoreStackPaneSunshine::~QVCoreStackPaneSunshine() { delete mUi; }

int QVCoreStackPaneSunshine::initialize(_QVCoreStackPaneParams& params) {
  // Each step runs only while the result is 0, so the first failing code is the one returned, and
  // reload never meets controls that failed to bind.
  int result = QVCoreStackPane::initialize(params);
  if (result == 0) result = initCtrls(bundle(), kCtrlsR);
  if (result == 0) result = reload();
  // Code 1007 is returned like the others but not logged.
  if (result != 0 && result != 1007) QV_LOG_EVENT(result);
  return result;
}
