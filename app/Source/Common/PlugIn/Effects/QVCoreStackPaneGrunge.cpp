// The grunge pane: its form, style row and control table, and its glow mode's availability.
#include "QVCoreStackPaneGrunge.h"

#include <QCoreApplication>

#include <iterator>

#include "HMPlaceTrace.h"
#include "QVCoreStackPaneItemDesc.h"
#include "QVCoreStackPaneStyleRow.h"
#include "QVCoreStackPaneTable.h"
#include "QVLog.h"
#include "ui_QVCoreStackPaneGrunge.h"

// Binds the grunge pane's controls to QVCoreFilterGrunge and keeps the glow mode's label and combo
// in step with the glow amount. The constructor builds the form, initialize binds this table and
// ends in reload, and reload sets the enabled state from the slider. Two change hooks repeat that
// check when the glow amount is the control concerned. The mode's row names no label, which is why
// the label is handled in code.
const char* const QVCoreStackPaneGrunge::kCtrlsR = R"([
{"widget":"amountSlider","label":"amountLabel","stack_item":"QVCoreFilterGrunge","key":"GrungeAmount","item_type":"sliderFloat","range":"Automatic"},
{"widget":"brightnessSlider","label":"brightnessLabel","stack_item":"QVCoreFilterGrunge","key":"GrungeBrightness","item_type":"sliderSteppedFloat","range":"minus100ToPlus100","gradient_colors":[[0,0,0],[80,80,80]]},
{"widget":"saturationSlider","label":"saturationLabel","stack_item":"QVCoreFilterGrunge","key":"GrungeSaturation","item_type":"sliderSteppedFloat","range":"minus100ToPlus100","gradient_colors":[[90,90,90],[72,149,192]]},
{"widget":"detailSlider","label":"detailLabel","stack_item":"QVCoreFilterGrunge","key":"GrungeDetail","item_type":"sliderFloat","range":"Automatic"},
{"widget":"glowAmountSlider","label":"glowAmountLabel","stack_item":"QVCoreFilterGrunge","key":"GrungeGlowAmount","item_type":"sliderFloat","range":"Automatic"},
{"widget":"glowModeComboBox","stack_item":"QVCoreFilterGrunge","key":"GrungeGlowStyle","item_type":"combo"},
{"widget":"grainAmountSlider","label":"grainAmountLabel","stack_item":"QVCoreFilterGrunge","key":"GrungeGrainAmount","item_type":"sliderFloat","range":"Automatic"},
{"widget":"grainSizeSlider","label":"grainSizeLabel","stack_item":"QVCoreFilterGrunge","key":"GrungeGrainSize","item_type":"sliderFloat","range":"Automatic"},
{"widget":"styleGroupWidget","stack_item":"QVCoreFilterGrunge","item_type":"groupButtons"}
])";

namespace {
const char* const kGrungeContext = "QVCoreStackPaneGrunge";

using QVCoreStackPaneTable::Caption;
// Three sliders share the source text "Amount" in one context, so they also share a single
// translation; wording one differently takes a different source text.
const Caption kGrungeCaptions[] = {
    {"amountSlider", "amountLabel", QT_TRANSLATE_NOOP("QVCoreStackPaneGrunge", "Amount")},
    {"brightnessSlider", "brightnessLabel", QT_TRANSLATE_NOOP("QVCoreStackPaneGrunge", "Brightness")},
    {"saturationSlider", "saturationLabel", QT_TRANSLATE_NOOP("QVCoreStackPaneGrunge", "Saturation")},
    {"detailSlider", "detailLabel", QT_TRANSLATE_NOOP("QVCoreStackPaneGrunge", "Detail")},
    {"glowAmountSlider", "glowAmountLabel", QT_TRANSLATE_NOOP("QVCoreStackPaneGrunge", "Amount")},
    {"grainAmountSlider", "grainAmountLabel", QT_TRANSLATE_NOOP("QVCoreStackPaneGrunge", "Amount")},
    {"grainSizeSlider", "grainSizeLabel", QT_TRANSLATE_NOOP("QVCoreStackPaneGrunge", "Size")},
};

// The style row: the program's grunge styles.
const QVCoreStackPaneStyleRow::Button kGrungeStyleButtons[] = {
    {"normalButton", "Normal", QT_TRANSLATE_NOOP("QVCoreStackPaneGrunge", "Normal")},
    {"lighterButton", "Lighter", QT_TRANSLATE_NOOP("QVCoreStackPaneGrunge", "Lighter")},
    {"darkerButton", "Darker", QT_TRANSLATE_NOOP("QVCoreStackPaneGrunge", "Darker")},
    {"strongButton", "Strong", QT_TRANSLATE_NOOP("QVCoreStackPaneGrunge", "Strong")},
};

// The sliders whose numeric fields the program's trace places ("pane: edit NAME ...").
const char* const kGrungeTracedSliders[] = {"amountSlider", "brightnessSlider", "detailSlider", "glowAmountSlider",
                                            "grainAmountSlider"};
}  // namespace

QVCoreStackPaneGrunge::QVCoreStackPaneGrunge(QWidget* parent)
    : QVCoreStackPane(parent), mUi(new Ui::QVCoreStackPaneGrunge) {
  mUi->setupUi(this);
  // The captions go on by object name, so this can only follow setupUi.
  nameCaptions(kGrungeCaptions, std::size(kGrungeCaptions), kGrungeContext);
  QVCoreStackPaneStyleRow::add(this, kGrungeStyleButtons, std::size(kGrungeStyleButtons), kGrungeContext);
  traceEditFields(kGrungeTracedSliders, std::size(kGrungeTracedSliders));
  HMPlaceTrace::watch(mUi->glowModeComboBox, QStringLiteral("pane: button glowModeComboBox"));
}

QVCoreStackPaneGrunge::~QVCoreStackPaneGrunge() { delete mUi; }

int QVCoreStackPaneGrunge::initialize(_QVCoreStackPaneParams& params) {
  int result = QVCoreStackPane::initialize(params);
  if (result == 0) result = initCtrls(bundle(), kCtrlsR);
  // The call is virtual and reaches the override below, so a successful initialize also leaves the
  // glow mode correctly enabled or disabled. After a failed binding neither happens.
  if (result == 0) result = reload();
  if (result != 0 && result != 1007) QV_LOG_EVENT(result);
  return result;
}

// The base reload goes first because the enabled state is read from the slider, not from the
// bundle; checked earlier, it would follow the position from before the reload. The state is
// refreshed whatever the base returned, and that result is passed on unchanged.
int QVCoreStackPaneGrunge::reload() {
  const int result = QVCoreStackPane::reload();
  updateGlowModeComboBoxEnabledState();
  return result;
}

// Compares widget pointers, so a change of another slider, or a null desc, leaves the glow mode
// alone.
void QVCoreStackPaneGrunge::sliderValueChanging(QVCoreStackPaneItemDesc* desc) {
  if (desc && desc->widget == mUi->glowAmountSlider) updateGlowModeComboBoxEnabledState();
}

// Makes the same check as sliderValueChanging, so the mode follows the glow amount whichever of
// the two hooks reports it.
void QVCoreStackPaneGrunge::itemDescChanged(QVCoreStackPaneItemDesc* desc) {
  if (desc && desc->widget == mUi->glowAmountSlider) updateGlowModeComboBoxEnabledState();
}

void QVCoreStackPaneGrunge::updateGlowModeComboBoxEnabledState() {
  // With the slider at 0 both widgets are disabled, and at 1 both are enabled. Only availability
  // changes here: the chosen mode stays in the combo and is there again when the amount rises.
  const bool glows = mUi->glowAmountSlider->value() > 0;
  mUi->glowModeLabel->setEnabled(glows);
  mUi->glowModeComboBox->setEnabled(glows);
}
