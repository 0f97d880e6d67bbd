// The lens blur pane: its form, style row and control table.
#include "QVCoreStackPaneLensBlur.h"

#include <QCoreApplication>

#include <iterator>

#include "QVCoreStackPaneStyleRow.h"
#include "QVCoreStackPaneTable.h"
#include "QVLog.h"
#include "ui_QVCoreStackPaneLensBlur.h"

// Builds the lens blur pane in two stages. The constructor makes the widgets, gives them captions,
// adds the style buttons and registers the traced fields; initialize() later binds them to the
// bundle through the JSON table below and loads the values. The table, the caption list and the
// traced list all refer to widgets by name, so a widget renamed in the form has to be renamed in
// each list that holds it.
const char* const QVCoreStackPaneLensBlur::kCtrlsR = R"([
{"widget":"amountSlider","label":"amountLabel","stack_item":"QVCoreFilterLensBlur","key":"LensBlurRadius","item_type":"sliderInt","range":"Automatic"},
{"widget":"opticQualitySlider","label":"opticQualityLabel","stack_item":"QVCoreFilterLensBlur","key":"LensBlurOpticQuality","item_type":"sliderSteppedFloat","range":"minus100ToPlus100"},
{"widget":"sidesSlider","label":"sidesLabel","stack_item":"QVCoreFilterLensBlur","key":"LensBlurSides","item_type":"sliderInt","range":"Automatic"},
{"widget":"curvatureSlider","label":"curvatureLabel","stack_item":"QVCoreFilterLensBlur","key":"LensBlurCurvature","item_type":"sliderSteppedFloat","range":"minus100ToPlus100"},
{"widget":"bloomingSlider","label":"bloomingLabel","stack_item":"QVCoreFilterLensBlur","key":"LensBlurBlooming","item_type":"sliderFloat","range":"Automatic"},
{"widget":"brightnessSlider","label":"brightnessLabel","stack_item":"QVCoreFilterLensBlur","key":"LensBlurBrightness","item_type":"sliderSteppedFloat","range":"minus100ToPlus100","gradient_colors":[[0,0,0],[255,255,255]]},
{"widget":"contrastSlider","label":"contrastLabel","stack_item":"QVCoreFilterLensBlur","key":"LensBlurContrast","item_type":"sliderSteppedFloat","range":"minus100ToPlus100"},
{"widget":"noiseSlider","label":"noiseLabel","stack_item":"QVCoreFilterLensBlur","key":"LensBlurGrainAmount","item_type":"sliderFloat","range":"Automatic"},
{"widget":"styleGroupWidget","stack_item":"QVCoreFilterLensBlur","item_type":"groupButtons"}
])";

namespace {
// QT_TRANSLATE_NOOP only marks a text for extraction and leaves it unchanged, so the lookup at run
// time needs this same context string; if the two differ, the English text stays.
const char* const kLensBlurContext = "QVCoreStackPaneLensBlur";

using QVCoreStackPaneTable::Caption;
const Caption kLensBlurCaptions[] = {
    {"amountSlider", "amountLabel", QT_TRANSLATE_NOOP("QVCoreStackPaneLensBlur", "Amount")},
    {"opticQualitySlider", "opticQualityLabel", QT_TRANSLATE_NOOP("QVCoreStackPaneLensBlur", "Optic Quality")},
    {"sidesSlider", "sidesLabel", QT_TRANSLATE_NOOP("QVCoreStackPaneLensBlur", "Sides")},
    {"curvatureSlider", "curvatureLabel", QT_TRANSLATE_NOOP("QVCoreStackPaneLensBlur", "Curvature")},
    {"bloomingSlider", "bloomingLabel", QT_TRANSLATE_NOOP("QVCoreStackPaneLensBlur", "Blooming")},
    {"brightnessSlider", "brightnessLabel", QT_TRANSLATE_NOOP("QVCoreStackPaneLensBlur", "Brightness")},
    {"contrastSlider", "contrastLabel", QT_TRANSLATE_NOOP("QVCoreStackPaneLensBlur", "Contrast")},
    {"noiseSlider", "noiseLabel", QT_TRANSLATE_NOOP("QVCoreStackPaneLensBlur", "Noise")},
};

// The style row: the program's lens blur styles.
const QVCoreStackPaneStyleRow::Button kLensBlurStyleButtons[] = {
    {"tiltShiftButton", "Tilt Shift", QT_TRANSLATE_NOOP("QVCoreStackPaneLensBlur", "Tilt Shift")},
    {"sidesButton", "Sides", QT_TRANSLATE_NOOP("QVCoreStackPaneLensBlur", "Sides")},
    {"roundButton", "Round", QT_TRANSLATE_NOOP("QVCoreStackPaneLensBlur", "Round")},
};

// The sliders whose numeric fields the program's trace places ("pane: edit NAME ...").
const char* const kLensBlurTracedSliders[] = {"amountSlider", "sidesSlider", "bloomingSlider", "noiseSlider"};
}  // namespace

QVCoreStackPaneLensBlur::QVCoreStackPaneLensBlur(QWidget* parent)
    : QVCoreStackPane(parent), mUi(new Ui::QVCoreStackPaneLensBlur) {
  // setupUi() creates the child widgets and has to come first: the calls below it pass nothing but
  // names, which match no child before that.
  mUi->setupUi(this);
  nameCaptions(kLensBlurCaptions, std::size(kLensBlurCaptions), kLensBlurContext);
  QVCoreStackPaneStyleRow::add(this, kLensBlurStyleButtons, std::size(kLensBlurStyleButtons), kLensBlurContext);
  traceEditFields(kLensBlurTracedSliders, std::size(kLensBlurTracedSliders));
}

// mUi only holds pointers to the form's widgets. The widgets are children of the pane, and the
// QWidget destructor deletes them afterwards.
QVCoreStackPaneLensBlur::~QVCoreStackPaneLensBlur() { delete mUi; }

int QVCoreStackPaneLensBlur::initialize(_QVCoreStackPaneParams& params) {
  int result = QVCoreStackPane::initialize(params);
  // Each step runs only when the one before returned 0, so reload() never fills controls that were
  // not bound. If initCtrls() returned 5, reload() would be skipped and the 5 logged and returned.
  if (result == 0) result = initCtrls(bundle(), kCtrlsR);
  if (result == 0) result = reload();
  // 1007 is kept out of the log but still reaches the caller, who has to treat it as not 0.
  if (result != 0 && result != 1007) QV_LOG_EVENT(result);
  return result;
}
