// The replace colour pane: its form and control table, the two colour wells, the destination's
// hue, saturation and brightness sliders and the target colour's dropper.
#include "QVCoreStackPaneReplaceColor.h"

#include <QCoreApplication>
#include <QSignalBlocker>

#include <iterator>

#include "HMPlaceTrace.h"
#include "IQVModuleCtrlr.h"
#include "IQVModuleToolCtrlr.h"
#include "PCEmitter.h"
#include "QVColor.h"
#include "QVCoreStackCmdBundleChange.h"
#include "QVCoreStackPaneTable.h"
#include "QVLog.h"
#include "ZarvoColorPickerButton.h"
#include "ZarvoDropperToolButton.h"
#include "ZarvoHSliderEditWidget.h"
#include "ui_QVCoreStackPaneReplaceColor.h"

// Edits a source colour, a destination colour, a range and an amount, the last two through the
// table below. The destination has two faces, its well and three sliders for hue, saturation and
// brightness: slider gestures are turned into a colour by createDestColor() and sent on as edits
// of well 1, and reload() sends the stored colour back through showDestColor() with signals
// blocked. A dropper pick arrives in dropperPicked(), which writes both colours in one step. The
// filter stores the colours, and the sliders add only one thing to them, the hue that a grey
// cannot hold.
const char* const QVCoreStackPaneReplaceColor::kCtrlsR = R"([
{"widget":"rangeSlider","label":"rangeLabel","stack_item":"QVCoreFilterReplaceColor","key":"ReplaceColorSourceColorRange","item_type":"sliderFloat","range":"Automatic"},
{"widget":"amountSlider","label":"amountLabel","stack_item":"QVCoreFilterReplaceColor","key":"ReplaceColorAmount","item_type":"sliderFloat","range":"Automatic"}
])";

namespace {
const char* const kReplaceColorContext = "QVCoreStackPaneReplaceColor";

using QVCoreStackPaneTable::Caption;
const Caption kReplaceColorCaptions[] = {
    {"rangeSlider", "rangeLabel", QT_TRANSLATE_NOOP("QVCoreStackPaneReplaceColor", "Range")},
    {"amountSlider", "amountLabel", QT_TRANSLATE_NOOP("QVCoreStackPaneReplaceColor", "Amount")},
};

const char* const kReplaceColorTracedSliders[] = {"rangeSlider", "amountSlider", "hueSlider", "satSlider",
                                                  "brightnessSlider"};
}  // namespace

QVCoreStackPaneReplaceColor::QVCoreStackPaneReplaceColor(QWidget* parent)
    : QVCoreStackPaneColorWells(parent, "QVCoreFilterReplaceColor"), mUi(new Ui::QVCoreStackPaneReplaceColor) {
  mUi->setupUi(this);
  nameCaptions(kReplaceColorCaptions, std::size(kReplaceColorCaptions), kReplaceColorContext);
  traceEditFields(kReplaceColorTracedSliders, std::size(kReplaceColorTracedSliders));
  for (QWidget* w : {static_cast<QWidget*>(mUi->sourceColorPickerBtn), static_cast<QWidget*>(mUi->destColorPickerBtn),
                     static_cast<QWidget*>(mUi->sourceColorDropperBtn)})
    HMPlaceTrace::watch(w, QStringLiteral("pane: button ") + w->objectName());
  // The source is bound first and the destination second, and the rest of the class addresses them
  // as wells 0 and 1. Swapping the two calls would break those numbers.
  bindColorWell(mUi->sourceColorPickerBtn, {"ReplaceColorSourceRed", "ReplaceColorSourceGreen", "ReplaceColorSourceBlue"},
                tr("Target Color"));
  bindColorWell(mUi->destColorPickerBtn, {"ReplaceColorDestRed", "ReplaceColorDestGreen", "ReplaceColorDestBlue"},
                tr("Changed Color"));
  // Hue stops at 359 because 360 is the same angle as 0 and lies outside what QColor accepts. The
  // ranges are set before the signals are connected, so clamping a value here cannot edit the
  // filter.
  mUi->hueSlider->setRange(0, 359);
  mUi->satSlider->setRange(0, 100);
  mUi->brightnessSlider->setRange(0, 100);
  mUi->hueSlider->setGradientColors(hueTrack());
  mUi->brightnessSlider->setGradientColors({QColor(0, 0, 0), QColor(255, 255, 255)});
  // The three sliders are a view of the destination colour: a gesture on one is a gesture on it.
  for (ZarvoHSliderEditWidget* slider : {static_cast<ZarvoHSliderEditWidget*>(mUi->hueSlider),
                                         static_cast<ZarvoHSliderEditWidget*>(mUi->satSlider),
                                         static_cast<ZarvoHSliderEditWidget*>(mUi->brightnessSlider)}) {
    // The slider's own value is ignored: a colour needs all three, so it is rebuilt from the
    // sliders together. Changing is the gesture under way, changed its settled end.
    connect(slider, &ZarvoHSliderEditWidgetBase::valueChanging, this, [this](int) { onColorChanging(1, createDestColor()); });
    connect(slider, &ZarvoHSliderEditWidgetBase::valueChanged, this, [this](int) { onColorChanged(1, createDestColor()); });
  }
  bindWellDropper(0, mUi->sourceColorDropperBtn);
}

QVCoreStackPaneReplaceColor::~QVCoreStackPaneReplaceColor() { delete mUi; }

// A non-zero result skips the remaining stages and is returned; all but 1007 are logged as well.
int QVCoreStackPaneReplaceColor::initialize(_QVCoreStackPaneParams& params) {
  int result = QVCoreStackPane::initialize(params);
  if (result == 0) result = initCtrls(bundle(), kCtrlsR);
  if (result == 0) result = reload();
  if (result != 0 && result != 1007) QV_LOG_EVENT(result);
  return result;
}

int QVCoreStackPaneReplaceColor::reload() {
  const int result = QVCoreStackPaneColorWells::reload();
  if (filter()) showDestColor(color(1));
  return result;
}

// Scales the sliders to the 0 to 1 that fromHsvF() takes: hue 180 gives 0.5 and saturation 50
// gives 0.5. The result is turned into RGB, the form in which the wells' keys keep a colour.
QColor QVCoreStackPaneReplaceColor::createDestColor() const {
  return QColor::fromHsvF(float(double(mUi->hueSlider->value()) / 360.0), float(mUi->satSlider->value()) / 100.0f,
                          float(mUi->brightnessSlider->value()) / 100.0f)
      .toRgb();
}

void QVCoreStackPaneReplaceColor::showDestColor(const QColor& c) {
  // All three are blocked before the first is set. A signal halfway through would make
  // createDestColor() mix new and old values and send that colour to the filter as an edit.
  const QSignalBlocker hue(mUi->hueSlider), sat(mUi->satSlider), bright(mUi->brightnessSlider);
  const QColor hsv = c.toHsv();
  // A grey keeps the hue the slider shows.
  if (hsv.hsvHue() >= 0) mUi->hueSlider->setValue(hsv.hsvHue());
  // Cut down to whole percent: a saturation of 128 out of 255 is about 0.502 and shows as 50. The
  // stored colour keeps its precision, since showing it writes nothing back.
  mUi->satSlider->setValue(int(hsv.hsvSaturationF() * 100.0f));
  mUi->brightnessSlider->setValue(int(hsv.valueF() * 100.0f));
  const QColor pure = QColor::fromHsv(std::max(0, hsv.hsvHue()), 255, 255);
  mUi->satSlider->setGradientColors({QColor(67, 66, 65), pure});
  mUi->amountSlider->setGradientColors({QColor(67, 66, 65), pure});
}

void QVCoreStackPaneReplaceColor::dropperPicked(int which, const QColor& picked) {
  if (which != 0) {
    QVCoreStackPaneColorWells::dropperPicked(which, picked);
    return;
  }
  if (!filter() || !picked.isValid()) return;
  // A grey destination has no hue of its own: the hue its slider shows.
  const QColor dest = color(1);
  // QColor reports the hue of a grey as -1. Picking a grey makes the destination grey too, but the
  // hue slider stays at, say, 210, so the next coloured pick still gets hue 210.
  const int hue = dest.hsvHue() >= 0 ? dest.hsvHue() : mUi->hueSlider->value();
  // Saturation and value are on the 0 to 255 scale on both sides. With a destination hue of 210, a
  // pick of saturation 200 and value 120 gives 210, 200, 120.
  const QColor changed = QColor::fromHsv(hue, picked.hsvSaturation(), picked.value());
  // Picking the colour already in place records no step, though the notification and reload below
  // still run.
  if (picked.rgb() != color(0).rgb() || changed.rgb() != dest.rgb())
    recordBundleStep(
        [&] {
          writeColor(0, picked);
          writeColor(1, changed);
          return true;
        },
        [&](QVCoreStackCmdBundleChange& command) { command.setValueText(tr("Target Color"), picked.name()); });
  docModelChanged(false);
  reload();
}
