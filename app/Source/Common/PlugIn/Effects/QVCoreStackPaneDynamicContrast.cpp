// The dynamic-contrast pane: its form, style row and control table.
#include "QVCoreStackPaneDynamicContrast.h"

#include <QCoreApplication>

#include <iterator>

#include "QVCoreStackPaneStyleRow.h"
#include "QVCoreStackPaneTable.h"
#include "QVLog.h"
#include "ui_QVCoreStackPaneDynamicContrast.h"

// Builds the dynamic-contrast pane in two stages. The constructor makes the form and gives it
// captions, style buttons and traced fields without touching a bundle; initialize then binds the
// widgets to QVCoreFilterDynamicContrast through this JSON table and loads the values. Widget and
// key names are separate spellings, as with highlightsSlider and DynamicContrastHilites, and being
// text inside a string they aren't checked by the compiler.
const char* const QVCoreStackPaneDynamicContrast::kCtrlsR = R"([
{"widget":"smallSlider","label":"smallLabel","stack_item":"QVCoreFilterDynamicContrast","key":"DynamicContrastSmall","item_type":"sliderFloat","range":"Automatic"},
{"widget":"mediumSlider","label":"mediumLabel","stack_item":"QVCoreFilterDynamicContrast","key":"DynamicContrastMedium","item_type":"sliderFloat","range":"Automatic"},
{"widget":"largeSlider","label":"largeLabel","stack_item":"QVCoreFilterDynamicContrast","key":"DynamicContrastLarge","item_type":"sliderFloat","range":"Automatic"},
{"widget":"highlightsSlider","label":"highlightsLabel","stack_item":"QVCoreFilterDynamicContrast","key":"DynamicContrastHilites","item_type":"sliderFloat","range":"Automatic","gradient_colors":[[175,175,175],[255,255,255]]},
{"widget":"shadowsSlider","label":"shadowsLabel","stack_item":"QVCoreFilterDynamicContrast","key":"DynamicContrastShadows","item_type":"sliderFloat","range":"Automatic","gradient_colors":[[0,0,0],[80,80,80]]},
{"widget":"whitesSlider","label":"whitesLabel","stack_item":"QVCoreFilterDynamicContrast","key":"DynamicContrastWhites","item_type":"sliderSteppedFloat","range":"minus100ToPlus100","gradient_colors":[[175,175,175],[255,255,255]]},
{"widget":"blacksSlider","label":"blacksLabel","stack_item":"QVCoreFilterDynamicContrast","key":"DynamicContrastBlacks","item_type":"sliderSteppedFloat","range":"minus100ToPlus100","gradient_colors":[[0,0,0],[80,80,80]]},
{"widget":"vibranceSlider","label":"vibranceLabel","stack_item":"QVCoreFilterDynamicContrast","key":"DynamicContrastVibrance","item_type":"sliderFloat","range":"Automatic","gradient_colors":[[90,90,90],[191,119,50]]},
{"widget":"styleGroupWidget","stack_item":"QVCoreFilterDynamicContrast","item_type":"groupButtons"}
])";

namespace {
// Has to equal the context written in the QT_TRANSLATE_NOOP entries below. That macro only marks a
// literal for extraction and yields it untranslated, so the context must travel separately to the
// run-time lookup.
const char* const kDynamicContrastContext = "QVCoreStackPaneDynamicContrast";

using QVCoreStackPaneTable::Caption;
// The object names repeat those in kCtrlsR, so renaming a slider or label in the form means
// changing both tables.
const Caption kDynamicContrastCaptions[] = {
    {"smallSlider", "smallLabel", QT_TRANSLATE_NOOP("QVCoreStackPaneDynamicContrast", "Small")},
    {"mediumSlider", "mediumLabel", QT_TRANSLATE_NOOP("QVCoreStackPaneDynamicContrast", "Medium")},
    {"largeSlider", "largeLabel", QT_TRANSLATE_NOOP("QVCoreStackPaneDynamicContrast", "Large")},
    {"highlightsSlider", "highlightsLabel", QT_TRANSLATE_NOOP("QVCoreStackPaneDynamicContrast", "Highlights")},
    {"shadowsSlider", "shadowsLabel", QT_TRANSLATE_NOOP("QVCoreStackPaneDynamicContrast", "Shadows")},
    {"whitesSlider", "whitesLabel", QT_TRANSLATE_NOOP("QVCoreStackPaneDynamicContrast", "Whites")},
    {"blacksSlider", "blacksLabel", QT_TRANSLATE_NOOP("QVCoreStackPaneDynamicContrast", "Blacks")},
    {"vibranceSlider", "vibranceLabel", QT_TRANSLATE_NOOP("QVCoreStackPaneDynamicContrast", "Vibrance")},
};

// The style row: the third button's style is "Soft", whatever its object name says.
const QVCoreStackPaneStyleRow::Button kDynamicContrastStyleButtons[] = {
    {"naturalButton", "Natural", QT_TRANSLATE_NOOP("QVCoreStackPaneDynamicContrast", "Natural")},
    {"surrealButton", "Surreal", QT_TRANSLATE_NOOP("QVCoreStackPaneDynamicContrast", "Surreal")},
    {"grungeButton", "Soft", QT_TRANSLATE_NOOP("QVCoreStackPaneDynamicContrast", "Soft")},
};

// The sliders whose numeric fields the program's trace places ("pane: edit NAME ...").
const char* const kDynamicContrastTracedSliders[] = {"smallSlider",      "mediumSlider",  "largeSlider",
                                                     "highlightsSlider", "shadowsSlider", "vibranceSlider"};
}  // namespace

QVCoreStackPaneDynamicContrast::QVCoreStackPaneDynamicContrast(QWidget* parent)
    : QVCoreStackPane(parent), mUi(new Ui::QVCoreStackPaneDynamicContrast) {
  // Comes first: the form's widgets don't exist until setupUi has made them, and the calls below
  // refer to them by name.
  mUi->setupUi(this);
  nameCaptions(kDynamicContrastCaptions, std::size(kDynamicContrastCaptions), kDynamicContrastContext);
  // The length is taken here, where the array's type is still known, so a new row in the table
  // needs no change to this call.
  QVCoreStackPaneStyleRow::add(this, kDynamicContrastStyleButtons, std::size(kDynamicContrastStyleButtons),
                               kDynamicContrastContext);
  traceEditFields(kDynamicContrastTracedSliders, std::size(kDynamicContrastTracedSliders));
}

// Frees only the generated struct of pointers; the widgets are the pane's children and go with
// QWidget's destructor. The header merely declares the Ui class, and delete needs the full type
// included here.
QVCoreStackPaneDynamicContrast::~QVCoreStackPaneDynamicContrast() { delete mUi; }

// Each step runs only if the one before gave 0, and the first other result is returned. If
// initCtrls gave 5, for example, reload would be skipped and 5 logged and returned.
int QVCoreStackPaneDynamicContrast::initialize(_QVCoreStackPaneParams& params) {
  int result = QVCoreStackPane::initialize(params);
  if (result == 0) result = initCtrls(bundle(), kCtrlsR);
  if (result == 0) result = reload();
  // 1007 still reaches the caller as a non-zero result; it is only kept out of the log.
  if (result != 0 && result != 1007) QV_LOG_EVENT(result);
  return result;
}
