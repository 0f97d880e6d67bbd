// The base of the panes with the eight colour targets (red to magenta) of the colour filter: a
// target's button shows its range, hue, saturation and brightness with no step, each slider
// gesture is one step named after the target and the slider ("Blue Hue").
#pragma once

#include <QColor>

#include <array>

#include "QVCoreStackPaneRowSliders.h"

class ZarvoColorButton;
class ZarvoGradientHSliderEditWidget;
class ZarvoLabel;

class QVCoreStackPaneColorTargets : public QVCoreStackPaneRowSliders {
  Q_OBJECT

 public:
  // One colour target: its name and colour, and its neighbours' colours on the hue circle.
  struct Target {
    const char* name;
    QColor colour, below, above;
  };
  static const std::array<Target, 8>& targets();
  // The filter key of target t's setting s (0 range, 1 hue, 2 saturation, 3 brightness).
  static QString targetKey(int target, int setting);

 protected:
  explicit QVCoreStackPaneColorTargets(QWidget* parent);
  // The eight buttons in the targets' order, the label naming the target shown and its sliders.
  void bindTargets(const std::array<ZarvoColorButton*, 8>& buttons, ZarvoLabel* name,
                   ZarvoHSliderEditWidget* range, ZarvoGradientHSliderEditWidget* hue,
                   ZarvoGradientHSliderEditWidget* saturation, ZarvoGradientHSliderEditWidget* brightness);

  QString settingKey(int row, int setting) const override { return targetKey(row, setting); }
  QString stepName(int row, int setting) const override;
  // The shown target's name ("Red:") and its sliders' gradients.
  void rowShown() override;

 private:
  ZarvoLabel* mName = nullptr;
  ZarvoGradientHSliderEditWidget* mHue = nullptr;
  ZarvoGradientHSliderEditWidget* mSaturation = nullptr;
  ZarvoGradientHSliderEditWidget* mBrightness = nullptr;
};
