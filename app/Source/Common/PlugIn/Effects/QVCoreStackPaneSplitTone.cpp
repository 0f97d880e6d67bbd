// The split tone pane: its form, style row and control table.
#include "QVCoreStackPaneSplitTone.h"

#include <QCoreApplication>

#include <iterator>

#include "QVCoreStackPaneStyleRow.h"
#include "QVCoreStackPaneTable.h"
#include "QVLog.h"
#include "ui_QVCoreStackPaneSplitTone.h"

const char* const QVCoreStackPaneSplitTone::kCtrlsR = R"([
{"widget":"hiliteHueSlider","label":"hiliteHueLabel","stack_item":"QVCoreFilterSplitTone","key":"SplitToneHiliteHue","item_type":"sliderInt","range":"Automatic"},
{"widget":"hiliteAmountSlider","label":"hiliteAmountLabel","stack_item":"QVCoreFilterSplitTone","key":"SplitToneHiliteAmount","item_type":"sliderFloat","range":"Automatic"},
{"widget":"balanceSlider","label":"balanceLabel","stack_item":"QVCoreFilterSplitTone","key":"SplitToneBalance","item_type":"sliderFloat","range":"Automatic"},
{"widget":"shadowHueSlider","label":"shadowHueLabel","stack_item":"QVCoreFilterSplitTone","key":"SplitToneShadowHue","item_type":"sliderInt","range":"Automatic"},
{"widget":"shadowAmountSlider","label":"shadowAmountLabel","stack_item":"QVCoreFilterSplitTone","key":"SplitToneShadowAmount","item_type":"sliderFloat","range":"Automatic"},
{"widget":"styleGroupWidget","stack_item":"QVCoreFilterSplitTone","item_type":"groupButtons"}
])";

namespace {
const char* const kSplitToneContext = "QVCoreStackPaneSplitTone";

using QVCoreStackPaneTable::Caption;
const Caption kSplitToneCaptions[] = {
    {"hiliteHueSlider", "hiliteHueLabel", QT_TRANSLATE_NOOP("QVCoreStackPaneSplitTone", "Hue")},
    {"hiliteAmountSlider", "hiliteAmountLabel", QT_TRANSLATE_NOOP("QVCoreStackPaneSplitTone", "Amount")},
    {"balanceSlider", "balanceLabel", QT_TRANSLATE_NOOP("QVCoreStackPaneSplitTone", "Balance")},
    {"shadowHueSlider", "shadowHueLabel", QT_TRANSLATE_NOOP("QVCoreStackPaneSplitTone", "Hue")},
    {"shadowAmountSlider", "shadowAmountLabel", QT_TRANSLATE_NOOP("QVCoreStackPaneSplitTone", "Amount")},
};

// The style row: the program's split tone styles.
const QVCoreStackPaneStyleRow::Button kSplitToneStyleButtons[] = {
    {"coolButton", "Cool", QT_TRANSLATE_NOOP("QVCoreStackPaneSplitTone", "Cool")},
    {"oatsButton", "Oats", QT_TRANSLATE_NOOP("QVCoreStackPaneSplitTone", "Oats")},
    {"oceanButton", "Ocean", QT_TRANSLATE_NOOP("QVCoreStackPaneSplitTone", "Ocean")},
    {"tealButton", "Teal", QT_TRANSLATE_NOOP("QVCoreStackPaneSplitTone", "Teal")},
    {"warmButton", "Warm", QT_TRANSLATE_NOOP("QVCoreStackPaneSplitTone", "Warm")},
};

// The sliders whose numeric fields the program's trace places ("pane: edit NAME ...").
const char* const kSplitToneTracedSliders[] = {"hiliteHueSlider", "hiliteAmountSlider", "balanceSlider",
                                               "shadowHueSlider", "shadowAmountSlider"};
}  // namespace

QVCoreStackPaneSplitTone::QVCoreStackPaneSplitTone(QWidget* parent)
    : QVCoreStackPane(parent), mUi(new Ui::QVCoreStackPaneSplitTone) {
  mUi->setupUi(this);
  nameCaptions(kSplitToneCaptions, std::size(kSplitToneCaptions), kSplitToneContext);
  QVCoreStackPaneStyleRow::add(this, kSplitToneStyleButtons, std::size(kSplitToneStyleButtons), kSplitToneContext);
  traceEditFields(kSplitToneTracedSliders, std::size(kSplitToneTracedSliders));
}

QVCoreStackPaneSplitTone::~QVCoreStackPaneSplitTone() { delete mUi; }

int QVCoreStackPaneSplitTone::initialize(_QVCoreStackPaneParams& params) {
  int result = QVCoreStackPane::initialize(params);
  if (result == 0) result = initCtrls(bundle(), kCtrlsR);
  if (result == 0) result = reload();
  if (result != 0 && result != 1007) QV_LOG_EVENT(result);
  return result;
}
