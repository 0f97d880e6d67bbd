// The noise-reduction pane: its form and control table.
#include "QVCoreStackPaneNoiseReduction.h"

#include <QCoreApplication>

#include <iterator>

#include "QVCoreStackPaneTable.h"
#include "QVLog.h"
#include "ZarvoHSliderEditWidget.h"
#include "ui_QVCoreStackPaneNoiseReduction.h"

// initialize() hands this text to initCtrls(). The widget and label names are the ones
// kNoiseCaptions and the traced list use, so a renamed slider has to change in all three places.
const char* const QVCoreStackPaneNoiseReduction::kCtrlsR = R"([
{"widget":"noiseLuminanceSlider","label":"noiseLuminanceLabel","stack_item":"QVCoreFilterEffectsNoiseReduction","key":"NoiseReductionLuminance","item_type":"sliderFloat","range":"Automatic"},
{"widget":"noiseColorSlider","label":"noiseColorLabel","stack_item":"QVCoreFilterEffectsNoiseReduction","key":"NoiseReductionColor","item_type":"sliderFloat","range":"Automatic"}
])";

namespace {
using QVCoreStackPaneTable::Caption;
const Caption kNoiseCaptions[] = {
    {"noiseLuminanceSlider", "noiseLuminanceLabel", QT_TRANSLATE_NOOP("QVCoreStackPaneNoiseReduction", "Luminance")},
    {"noiseColorSlider", "noiseColorLabel", QT_TRANSLATE_NOOP("QVCoreStackPaneNoiseReduction", "Color")},
};
}  // namespace

QVCoreStackPaneNoiseReduction::QVCoreStackPaneNoiseReduction(QWidget* parent)
    : QVCoreStackPane(parent), mUi(new Ui::QVCoreStackPaneNoiseReduction) {
  mUi->setupUi(this);
  // setupUi() has to come first: it creates the sliders and labels that this call and
  // traceEditFields() refer to by object name.
  nameCaptions(kNoiseCaptions, std::size(kNoiseCaptions), "QVCoreStackPaneNoiseReduction");
  // The sliders whose numeric fields the program's trace places ("pane: edit NAME ...").
  static const char* const kTracedSliders[] = {"noiseLuminanceSlider", "noiseColorSlider"};
  traceEditFields(kTracedSliders, std::size(kTracedSliders));
}

// Only the form's holder object is deleted here; the widgets it points to are children of the pane
// and go with it.
QVCoreStackPaneNoiseReduction::~QVCoreStackPaneNoiseReduction() { delete mUi; }

// Each step runs only if the one before returned 0, so the first failure is what the caller gets.
// A result of 1007 stops the chain too and is returned, but it is not logged.
int QVCoreStackPaneNoiseReduction::initialize(_QVCoreStackPaneParams& params) {
  int result = QVCoreStackPane::initialize(params);
  if (result == 0) result = initCtrls(bundle(), kCtrlsR);
  if (result == 0) result = reload();
  if (result != 0 && result != 1007) QV_LOG_EVENT(result);
  return result;
}
