// The black and white pane: its form, style row and control table.
#include "QVCoreStackPaneBlackAndWhite.h"

#include <QCoreApplication>

#include <iterator>

#include "QVCoreStackPaneStyleRow.h"
#include "QVCoreStackPaneTable.h"
#include "QVLog.h"
#include "ui_QVCoreStackPaneBlackAndWhite.h"

const char* const QVCoreStackPaneBlackAndWhite::kCtrlsR = R"([
{"widget":"redSlider","label":"redLabel","stack_item":"QVCoreFilterBlackAndWhiteColorResponse","key":"BlackAndWhiteColorResponseRed","item_type":"sliderSteppedFloat","range":"minus100ToPlus100","gradient_colors":[[62,64,62],[88,19,21],[147,90,91]]},
{"widget":"yellowSlider","label":"yellowLabel","stack_item":"QVCoreFilterBlackAndWhiteColorResponse","key":"BlackAndWhiteColorResponseYellow","item_type":"sliderSteppedFloat","range":"minus100ToPlus100","gradient_colors":[[62,64,62],[122,87,17],[176,148,98]]},
{"widget":"greenSlider","label":"greenLabel","stack_item":"QVCoreFilterBlackAndWhiteColorResponse","key":"BlackAndWhiteColorResponseGreen","item_type":"sliderSteppedFloat","range":"minus100ToPlus100","gradient_colors":[[62,64,62],[4,68,13],[102,165,98]]},
{"widget":"aquaSlider","label":"aquaLabel","stack_item":"QVCoreFilterBlackAndWhiteColorResponse","key":"BlackAndWhiteColorResponseAqua","item_type":"sliderSteppedFloat","range":"minus100ToPlus100","gradient_colors":[[62,64,62],[0,66,53],[0,168,150]]},
{"widget":"blueSlider","label":"blueLabel","stack_item":"QVCoreFilterBlackAndWhiteColorResponse","key":"BlackAndWhiteColorResponseBlue","item_type":"sliderSteppedFloat","range":"minus100ToPlus100","gradient_colors":[[62,64,62],[0,81,104],[76,169,182]]},
{"widget":"magentaSlider","label":"magentaLabel","stack_item":"QVCoreFilterBlackAndWhiteColorResponse","key":"BlackAndWhiteColorResponseMagenta","item_type":"sliderSteppedFloat","range":"minus100ToPlus100","gradient_colors":[[62,64,62],[128,8,61],[193,86,140]]},
{"widget":"brightnessSlider","label":"brightnessLabel","stack_item":"QVCoreFilterBlackAndWhite","key":"BlackAndWhiteBrightness","item_type":"sliderSteppedFloat","range":"minus100ToPlus100","gradient_colors":[[0,0,0],[64,64,64],[255,255,255]]},
{"widget":"contrastSlider","label":"contrastLabel","stack_item":"QVCoreFilterBlackAndWhite","key":"BlackAndWhiteContrast","item_type":"sliderSteppedFloat","range":"minus100ToPlus100","gradient_colors":[[128,128,128],[128,128,128]]},
{"widget":"styleGroupWidget","stack_item":"QVCoreFilterBlackAndWhiteColorResponse","item_type":"groupButtons"}
])";

namespace {
const char* const kBlackAndWhiteContext = "QVCoreStackPaneBlackAndWhite";

using QVCoreStackPaneTable::Caption;
const Caption kBlackAndWhiteCaptions[] = {
    {"redSlider", "redLabel", QT_TRANSLATE_NOOP("QVCoreStackPaneBlackAndWhite", "Red")},
    {"yellowSlider", "yellowLabel", QT_TRANSLATE_NOOP("QVCoreStackPaneBlackAndWhite", "Yellow")},
    {"greenSlider", "greenLabel", QT_TRANSLATE_NOOP("QVCoreStackPaneBlackAndWhite", "Green")},
    {"aquaSlider", "aquaLabel", QT_TRANSLATE_NOOP("QVCoreStackPaneBlackAndWhite", "Aqua")},
    {"blueSlider", "blueLabel", QT_TRANSLATE_NOOP("QVCoreStackPaneBlackAndWhite", "Blue")},
    {"magentaSlider", "magentaLabel", QT_TRANSLATE_NOOP("QVCoreStackPaneBlackAndWhite", "Magenta")},
    {"brightnessSlider", "brightnessLabel", QT_TRANSLATE_NOOP("QVCoreStackPaneBlackAndWhite", "Brightness")},
    {"contrastSlider", "contrastLabel", QT_TRANSLATE_NOOP("QVCoreStackPaneBlackAndWhite", "Contrast")},
};

// The style row: the colour filters of black and white film.
const QVCoreStackPaneStyleRow::Button kBlackAndWhiteStyleButtons[] = {
    {"greenButton", "Green", QT_TRANSLATE_NOOP("QVCoreStackPaneBlackAndWhite", "Green")},
    {"yellowButton", "Yellow", QT_TRANSLATE_NOOP("QVCoreStackPaneBlackAndWhite", "Yellow")},
    {"redButton", "Red", QT_TRANSLATE_NOOP("QVCoreStackPaneBlackAndWhite", "Red")},
    {"infraredButton", "Infrared", QT_TRANSLATE_NOOP("QVCoreStackPaneBlackAndWhite", "Infrared")},
};

// The sliders whose numeric fields the program's trace places ("pane: edit NAME ...").
const char* const kBlackAndWhiteTracedSliders[] = {"redSlider",   "yellowSlider",  "greenSlider",
                                                   "aquaSlider",  "blueSlider",    "magentaSlider",
                                                   "brightnessSlider", "contrastSlider"};
}  // namespace

QVCoreStackPaneBlackAndWhite::QVCoreStackPaneBlackAndWhite(QWidget* parent)
    : QVCoreStackPane(parent), mUi(new Ui::QVCoreStackPaneBlackAndWhite) {
  mUi->setupUi(this);
  nameCaptions(kBlackAndWhiteCaptions, std::size(kBlackAndWhiteCaptions), kBlackAndWhiteContext);
  QVCoreStackPaneStyleRow::add(this, kBlackAndWhiteStyleButtons, std::size(kBlackAndWhiteStyleButtons),
                               kBlackAndWhiteContext);
  traceEditFields(kBlackAndWhiteTracedSliders, std::size(kBlackAndWhiteTracedSliders));
}

QVCoreStackPaneBlackAndWhite::~QVCoreStackPaneBlackAndWhite() { delete mUi; }

int QVCoreStackPaneBlackAndWhite::initialize(_QVCoreStackPaneParams& params) {
  int result = QVCoreStackPane::initialize(params);
  if (result == 0) result = initCtrls(bundle(), kCtrlsR);
  if (result == 0) result = reload();
  if (result != 0 && result != 1007) QV_LOG_EVENT(result);
  return result;
}
