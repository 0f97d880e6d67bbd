// The colour balance pane: its form, style row, range buttons, the three sliders of the shown
// tonal range and the swatch of its tint.
#include "QVCoreStackPaneColorBalance.h"

#include <QCoreApplication>

#include <algorithm>
#include <iterator>

#include "QVCoreStackItem.h"
#include "QVCoreStackPaneStyleRow.h"
#include "QVCoreStackPaneTable.h"
#include "QVLog.h"
#include "QVQtCF.h"
#include "ZarvoButton.h"
#include "ZarvoColorPickerButton.h"
#include "ZarvoHSliderEditWidget.h"
#include "ui_QVCoreStackPaneColorBalance.h"

// Shows one tonal range of the colour balance at a time and paints a swatch of its tint. The
// row-slider base works the buttons and sliders given to bindRows, and calls back for keys, step
// names and, through rowShown(), the swatch. The swatch is computed from the filter's stored
// parameters rather than from the sliders, so it needs the filter to be in the bundle.
const char* const QVCoreStackPaneColorBalance::kCtrlsR = R"([
{"widget":"styleGroupWidget","stack_item":"QVCoreFilterColorBalance","item_type":"groupButtons"}
])";

namespace {
// Must be the same context as in the QT_TRANSLATE_NOOP entries for the translations to be found.
const char* const kColorBalanceContext = "QVCoreStackPaneColorBalance";

using QVCoreStackPaneTable::Caption;
const Caption kColorBalanceCaptions[] = {
    {"hueSlider", "hueLabel", QT_TRANSLATE_NOOP("QVCoreStackPaneColorBalance", "Hue")},
    {"saturationSlider", "saturationLabel", QT_TRANSLATE_NOOP("QVCoreStackPaneColorBalance", "Amount")},
    {"brightnessSlider", "brightnessLabel", QT_TRANSLATE_NOOP("QVCoreStackPaneColorBalance", "Brightness")},
};

// The style row: the program's colour balance styles.
const QVCoreStackPaneStyleRow::Button kColorBalanceStyleButtons[] = {
    {"warmCoolButton", "Warm Cool", QT_TRANSLATE_NOOP("QVCoreStackPaneColorBalance", "Warm Cool Style")},
    {"watermelonButton", "Watermelon", QT_TRANSLATE_NOOP("QVCoreStackPaneColorBalance", "Watermelon Style")},
    {"seafoamButton", "Seafoam Shadows", QT_TRANSLATE_NOOP("QVCoreStackPaneColorBalance", "Seafoam Shadows Style")},
};

const char* const kColorBalanceTracedSliders[] = {"hueSlider", "saturationSlider", "brightnessSlider"};
}  // namespace

// The range comes before the setting: midtones (1) and brightness (2) give ColorBalanceSettings12.
QString QVCoreStackPaneColorBalance::settingsKey(int range, int setting) {
  return QStringLiteral("ColorBalanceSettings%1%2").arg(range).arg(setting);
}

QVCoreStackPaneColorBalance::QVCoreStackPaneColorBalance(QWidget* parent)
    : QVCoreStackPaneRowSliders(parent, "QVCoreFilterColorBalance", "ColorBalanceRange"),
      mUi(new Ui::QVCoreStackPaneColorBalance) {
  mUi->setupUi(this);
  nameCaptions(kColorBalanceCaptions, std::size(kColorBalanceCaptions), kColorBalanceContext);
  QVCoreStackPaneStyleRow::add(this, kColorBalanceStyleButtons, std::size(kColorBalanceStyleButtons),
                               kColorBalanceContext);
  traceEditFields(kColorBalanceTracedSliders, std::size(kColorBalanceTracedSliders));
  mUi->hueSlider->setRange(0, 360);
  mUi->saturationSlider->setRange(0, 100);
  mUi->brightnessSlider->setRange(-100, 100);
  mUi->colorButton->setEnabled(false);  // shows the tint, never edits it
  // List positions become the digits in the filter keys, so highlights must stay row 0 and hue
  // setting 0. The number beside each slider scales it to the stored value: swatchColor reads a
  // hue of 0 to 1 where the slider runs from 0 to 360.
  bindRows({mUi->hilitesButton, mUi->midtonesButton, mUi->shadowsButton},
           {{mUi->hueSlider, 360.0f}, {mUi->saturationSlider, 100.0f}, {mUi->brightnessSlider, 100.0f}});
}

QVCoreStackPaneColorBalance::~QVCoreStackPaneColorBalance() { delete mUi; }

// A failed stage skips those after it. The result 1007 is handed back without a log entry.
int QVCoreStackPaneColorBalance::initialize(_QVCoreStackPaneParams& params) {
  int result = QVCoreStackPane::initialize(params);
  if (result == 0) result = initCtrls(bundle(), kCtrlsR);
  if (result == 0) result = reload();
  if (result != 0 && result != 1007) QV_LOG_EVENT(result);
  return result;
}

QString QVCoreStackPaneColorBalance::stepName(int row, int setting) const {
  return tr("%1 %2").arg(rowButton(row)->text(), settingSlider(setting)->labelText());
}

// Without the filter this returns an invalid QColor, which rowShown passes on to the button as it
// is. Brightness, setting 2, has no influence on the swatch.
QColor QVCoreStackPaneColorBalance::swatchColor() const {
  const QVCoreStackItem* item = filter();
  if (!item) return QColor();
  const auto value = [&](int s) {
    QVQtCF::Ref<CFStringRef> key(QVQtCF::createString(settingsKey(range(), s)));
    return std::clamp(double(item->paramFloat(key.get())), 0.0, 1.0);
  };
  // The amount drives both saturation and value. An amount of 0 gives a value of 0.5 and no
  // saturation, hence the grey 127, 127, 127; an amount of 1 at hue 0 gives pure red, 255, 0, 0.
  const double amount = value(1);
  float r = 0, g = 0, b = 0;
  // The hue is held just under 1, a full turn, so the top of the slider stays next to red and
  // within the range fromHsvF accepts.
  QColor::fromHsvF(float(std::min(value(0), 0.9999)), float(amount), float(0.5 + 0.5 * amount)).getRgbF(&r, &g, &b);
  // Each channel times 255, truncated.
  return QColor(int(r * 255.0f), int(g * 255.0f), int(b * 255.0f));
}

// The swatch is not among the widgets given to bindRows, so it has to be repainted here.
void QVCoreStackPaneColorBalance::rowShown() { mUi->colorButton->setColor(swatchColor()); }
