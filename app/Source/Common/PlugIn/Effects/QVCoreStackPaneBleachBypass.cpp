// The bleach bypass pane: its form, control table and tint well.
#include "QVCoreStackPaneBleachBypass.h"

#include <QCoreApplication>

#include <iterator>

#include "HMPlaceTrace.h"
#include "QVCoreStackPaneTable.h"
#include "QVLog.h"
#include "ZarvoColorPickerButton.h"
#include "ui_QVCoreStackPaneBleachBypass.h"

// Five sliders on one filter item, bound by initCtrls in initialize. The tint's colour has no row
// because it is made of three parameters and not one; the constructor binds it to the well, and
// the table holds just the tint's amount.
const char* const QVCoreStackPaneBleachBypass::kCtrlsR = R"([
{"widget":"amountSlider","label":"amountLabel","stack_item":"QVCoreFilterBleachBypass","key":"BleachBypassAmount","item_type":"sliderFloat","range":"Automatic"},
{"widget":"brightnessSlider","label":"brightnessLabel","stack_item":"QVCoreFilterBleachBypass","key":"BleachBypassBrightness","item_type":"sliderFloat","range":"Automatic"},
{"widget":"contrastSlider","label":"contrastLabel","stack_item":"QVCoreFilterBleachBypass","key":"BleachBypassContrast","item_type":"sliderFloat","range":"Automatic"},
{"widget":"saturationSlider","label":"saturationLabel","stack_item":"QVCoreFilterBleachBypass","key":"BleachBypassSaturation","item_type":"sliderFloat","range":"Automatic"},
{"widget":"tintAmountSlider","label":"tintAmountLabel","stack_item":"QVCoreFilterBleachBypass","key":"BleachBypassTintAmount","item_type":"sliderFloat","range":"Automatic"}
])";

namespace {
// Has to equal the literal context in the captions below, under which their translations are
// filed.
const char* const kBleachBypassContext = "QVCoreStackPaneBleachBypass";

using QVCoreStackPaneTable::Caption;
// Two rows read "Amount", the look's and the tint's; the widget names tell them apart.
const Caption kBleachBypassCaptions[] = {
    {"amountSlider", "amountLabel", QT_TRANSLATE_NOOP("QVCoreStackPaneBleachBypass", "Amount")},
    {"brightnessSlider", "brightnessLabel", QT_TRANSLATE_NOOP("QVCoreStackPaneBleachBypass", "Brightness")},
    {"contrastSlider", "contrastLabel", QT_TRANSLATE_NOOP("QVCoreStackPaneBleachBypass", "Contrast")},
    {"saturationSlider", "saturationLabel", QT_TRANSLATE_NOOP("QVCoreStackPaneBleachBypass", "Saturation")},
    {"tintAmountSlider", "tintAmountLabel", QT_TRANSLATE_NOOP("QVCoreStackPaneBleachBypass", "Amount")},
};

// The same object names as in the control table; a slider renamed in the form has to be changed in
// both.
const char* const kBleachBypassTracedSliders[] = {"amountSlider", "brightnessSlider", "contrastSlider",
                                                  "saturationSlider", "tintAmountSlider"};
}  // namespace

// The base class gets the same filter name as the table's rows, so the colour well and the sliders
// refer to one item.
QVCoreStackPaneBleachBypass::QVCoreStackPaneBleachBypass(QWidget* parent)
    : QVCoreStackPaneColorWells(parent, "QVCoreFilterBleachBypass"), mUi(new Ui::QVCoreStackPaneBleachBypass) {
  mUi->setupUi(this);
  nameCaptions(kBleachBypassCaptions, std::size(kBleachBypassCaptions), kBleachBypassContext);
  traceEditFields(kBleachBypassTracedSliders, std::size(kBleachBypassTracedSliders));
  HMPlaceTrace::watch(mUi->colorButton, QStringLiteral("pane: button colorButton"));
  // The three keys are given in the order red, green, blue; swapping two would swap those channels
  // of the tint.
  bindColorWell(mUi->colorButton, {"BleachBypassTintRed", "BleachBypassTintGreen", "BleachBypassTintBlue"},
                tr("Tint"));
}

// Frees the set of pointers; the widgets are children of the pane and are deleted by its QWidget
// base.
QVCoreStackPaneBleachBypass::~QVCoreStackPaneBleachBypass() { delete mUi; }

// A stage runs only if the one before returned 0, so the sliders are bound before they are loaded.
// The result 1007 is returned but not logged.
int QVCoreStackPaneBleachBypass::initialize(_QVCoreStackPaneParams& params) {
  int result = QVCoreStackPane::initialize(params);
  if (result == 0) result = initCtrls(bundle(), kCtrlsR);
  if (result == 0) result = reload();
  if (result != 0 && result != 1007) QV_LOG_EVENT(result);
  return result;
}
