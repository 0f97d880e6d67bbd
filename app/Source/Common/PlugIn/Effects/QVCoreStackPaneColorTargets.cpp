// The colour targets' table, their buttons' colours, keys, step names and gradients.
#include "QVCoreStackPaneColorTargets.h"

#include <QCoreApplication>

#include "ZarvoColorButton.h"
#include "ZarvoHSliderEditWidget.h"
#include "ZarvoLabel.h"

namespace {
const char* const kColorTargetsContext = "QVCoreStackPaneColorTargets";
const char* const kSettingNames[4] = {"Range", "Hue", "Sat", "Brightness"};
}  // namespace

const std::array<QVCoreStackPaneColorTargets::Target, 8>& QVCoreStackPaneColorTargets::targets() {
  static const std::array<Target, 8> table{{
      {QT_TRANSLATE_NOOP("QVCoreStackPaneColorTargets", "Red"), {255, 0, 0}, {255, 0, 255}, {255, 127, 0}},
      {QT_TRANSLATE_NOOP("QVCoreStackPaneColorTargets", "Orange"), {255, 127, 0}, {255, 0, 0}, {255, 255, 0}},
      {QT_TRANSLATE_NOOP("QVCoreStackPaneColorTargets", "Yellow"), {255, 255, 0}, {255, 127, 0}, {0, 255, 0}},
      {QT_TRANSLATE_NOOP("QVCoreStackPaneColorTargets", "Green"), {0, 255, 0}, {255, 255, 0}, {0, 255, 255}},
      {QT_TRANSLATE_NOOP("QVCoreStackPaneColorTargets", "Aqua"), {0, 255, 255}, {0, 255, 0}, {0, 0, 255}},
      {QT_TRANSLATE_NOOP("QVCoreStackPaneColorTargets", "Blue"), {0, 0, 255}, {0, 255, 255}, {127, 0, 255}},
      {QT_TRANSLATE_NOOP("QVCoreStackPaneColorTargets", "Purple"), {127, 0, 255}, {0, 0, 255}, {255, 0, 255}},
      {QT_TRANSLATE_NOOP("QVCoreStackPaneColorTargets", "Magenta"), {255, 0, 255}, {127, 0, 255}, {255, 0, 0}},
  }};
  return table;
}

QString QVCoreStackPaneColorTargets::targetKey(int target, int setting) {
  return QStringLiteral("ColorEnhancer%1%2").arg(QLatin1String(kSettingNames[setting & 3])).arg(target);
}

QVCoreStackPaneColorTargets::QVCoreStackPaneColorTargets(QWidget* parent)
    : QVCoreStackPaneRowSliders(parent, "QVCoreFilterColorEnhancer", "ColorEnhancerColorIndex") {}

void QVCoreStackPaneColorTargets::bindTargets(const std::array<ZarvoColorButton*, 8>& buttons, ZarvoLabel* name,
                                              ZarvoHSliderEditWidget* range, ZarvoGradientHSliderEditWidget* hue,
                                              ZarvoGradientHSliderEditWidget* saturation,
                                              ZarvoGradientHSliderEditWidget* brightness) {
  mName = name;
  mHue = hue;
  mSaturation = saturation;
  mBrightness = brightness;
  std::vector<QAbstractButton*> rows;
  for (size_t t = 0; t < buttons.size(); ++t) {
    buttons[t]->setColor(targets()[t].colour);
    buttons[t]->setToolTip(QCoreApplication::translate(kColorTargetsContext, targets()[t].name));
    rows.push_back(buttons[t]);
  }
  for (ZarvoHSliderEditWidget* slider : {range, static_cast<ZarvoHSliderEditWidget*>(hue),
                                         static_cast<ZarvoHSliderEditWidget*>(saturation),
                                         static_cast<ZarvoHSliderEditWidget*>(brightness)})
    slider->setRange(-100, 100);
  bindRows(rows, {{range, 100.0f}, {hue, 100.0f}, {saturation, 100.0f}, {brightness, 100.0f}});
}

QString QVCoreStackPaneColorTargets::stepName(int row, int setting) const {
  return tr("%1 %2").arg(QCoreApplication::translate(kColorTargetsContext, targets()[size_t(row & 7)].name),
                         settingSlider(setting)->labelText());
}

void QVCoreStackPaneColorTargets::rowShown() {
  const Target& t = targets()[size_t(row() & 7)];
  if (mName) mName->setText(tr("%1:").arg(QCoreApplication::translate(kColorTargetsContext, t.name)));
  if (mHue) mHue->setGradientColors({t.below, t.above});
  if (mSaturation) mSaturation->setGradientColors({QColor(223, 223, 223), t.colour});
  if (mBrightness) mBrightness->setGradientColors({QColor(0, 0, 0), t.colour});
}
