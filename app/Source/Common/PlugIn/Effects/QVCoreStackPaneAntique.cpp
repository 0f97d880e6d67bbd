// The antique pane: its form, control table and colour preset list.
#include "QVCoreStackPaneAntique.h"

#include <QCoreApplication>

#include <iterator>

#include "HMPlaceTrace.h"
#include "QVCoreStackPaneTable.h"
#include "QVLog.h"
#include "ZarvoComboBox.h"
#include "ui_QVCoreStackPaneAntique.h"

// Builds the pane from a generated form, a JSON table tying each slider and its label to a filter
// key, and a toning base that is given the names of the filter's balance, amount and colour
// parameters. The constructor prepares the widgets, initialize() then binds the table and loads
// the values, and reload() also refreshes the colour list. The table, the captions and the traced
// list name widgets by string, which the compiler cannot check, so a widget renamed in the form
// has to be renamed in all three.
const char* const QVCoreStackPaneAntique::kCtrlsR = R"([
{"widget":"brightnessSlider","label":"brightnessLabel","stack_item":"QVCoreFilterAntique","key":"AntiqueBrightness","item_type":"sliderSteppedFloat","range":"minus100ToPlus100","gradient_colors":[[0,0,0],[255,255,255]]},
{"widget":"fadeSlider","label":"fadeLabel","stack_item":"QVCoreFilterAntique","key":"AntiqueHaze","item_type":"sliderFloat","range":"Automatic","gradient_colors":[[0,0,0],[79,79,79]]},
{"widget":"saturationSlider","label":"saturationLabel","stack_item":"QVCoreFilterAntique","key":"AntiqueSaturation","item_type":"sliderSteppedFloat","range":"minus100ToPlus100","gradient_colors":[[90,90,90],[72,149,192]]},
{"widget":"filmGrainAmountSlider","label":"filmGrainAmountLabel","stack_item":"QVCoreFilterAntique","key":"AntiqueGrainAmount","item_type":"sliderFloat","range":"Automatic"},
{"widget":"filmGrainSizeSlider","label":"filmGrainSizeLabel","stack_item":"QVCoreFilterAntique","key":"AntiqueGrainSize","item_type":"sliderFloat","range":"Automatic"}
])";

namespace {
// Must equal the context inside the QT_TRANSLATE_NOOP entries below, because Qt looks up a
// translation by context and source text together.
const char* const kAntiqueContext = "QVCoreStackPaneAntique";

using QVCoreStackPaneTable::Caption;
// QT_TRANSLATE_NOOP only marks the text for extraction; the entry stays in the source language
// until it is translated at run time.
const Caption kAntiqueCaptions[] = {
    {"brightnessSlider", "brightnessLabel", QT_TRANSLATE_NOOP("QVCoreStackPaneAntique", "Brightness")},
    {"fadeSlider", "fadeLabel", QT_TRANSLATE_NOOP("QVCoreStackPaneAntique", "Fade")},
    {"saturationSlider", "saturationLabel", QT_TRANSLATE_NOOP("QVCoreStackPaneAntique", "Saturation")},
    {"filmGrainAmountSlider", "filmGrainAmountLabel", QT_TRANSLATE_NOOP("QVCoreStackPaneAntique", "Amount")},
    {"filmGrainSizeSlider", "filmGrainSizeLabel", QT_TRANSLATE_NOOP("QVCoreStackPaneAntique", "Size")},
};

const char* const kAntiqueTracedSliders[] = {"brightnessSlider", "fadeSlider", "saturationSlider",
                                             "filmGrainAmountSlider", "filmGrainSizeSlider"};
}  // namespace

QVCoreStackPaneAntique::QVCoreStackPaneAntique(QWidget* parent)
    : QVCoreStackPaneToning(parent, "QVCoreFilterAntique",
                            {"AntiqueBalance",
                             "AntiqueHiliteAmount",
                             "AntiqueShadowAmount",
                             {"AntiqueHiliteRed", "AntiqueHiliteGreen", "AntiqueHiliteBlue"},
                             {"AntiqueShadowRed", "AntiqueShadowGreen", "AntiqueShadowBlue"}},
                            tr("Color %1")),
      mUi(new Ui::QVCoreStackPaneAntique) {
  // Comes first, since the widgets used by the calls below exist only after it.
  mUi->setupUi(this);
  nameCaptions(kAntiqueCaptions, std::size(kAntiqueCaptions), kAntiqueContext);
  traceEditFields(kAntiqueTracedSliders, std::size(kAntiqueTracedSliders));
  HMPlaceTrace::watch(mUi->colorComboBox, QStringLiteral("pane: button colorComboBox"));
  bindTonerList(mUi->colorComboBox);
}

QVCoreStackPaneAntique::~QVCoreStackPaneAntique() {
  // The combo box is still alive here. Deleting mUi frees only the struct of pointers; the widgets
  // themselves go later, with the pane that is their parent.
  releaseComboBoxColorData();
  delete mUi;
}

// Each step runs only if the one before returned 0, so the first failure is the code returned.
// 1007 is returned like any other code but is not logged.
int QVCoreStackPaneAntique::initialize(_QVCoreStackPaneParams& params) {
  int result = QVCoreStackPane::initialize(params);
  if (result == 0) result = initCtrls(bundle(), kCtrlsR);
  if (result == 0) result = reload();
  if (result != 0 && result != 1007) QV_LOG_EVENT(result);
  return result;
}

int QVCoreStackPaneAntique::reload() {
  const int result = QVCoreStackPaneToning::reload();
  // The list is refreshed even when the base reload reports an error, and that error is still
  // returned.
  updateTonerList();
  return result;
}
