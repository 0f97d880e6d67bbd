// The base of the panes with the eight colour targets (red to magenta) of the colour filter: a
// target's button shows its range, hue, saturation and brightness with no step, each slider
// gesture is one step named after the target and the slider ("Blue Hue"); the target
// adjustment's dropper makes a horizontal drag on a colour of the photo change that colour's
// hue, saturation or brightness, one step.
#pragma once

#include <QColor>
#include <QPointF>

#include <array>

#include "QVCoreStackPaneRowSliders.h"

class QAbstractButton;
class QComboBox;
class QVCoreStackCmdBundleChange;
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
  // How far a drag's pointer must be from where it last turned for one event to move the value
  // by 1 (the whole range is -1 to 1): in photo pixels at 100 %.
  static constexpr double kTargetDragPixels = 100000.0;

  // The target adjustment, as the magic dropper reports it: a drag at `current` on a spot of
  // `band` (the nine tune colours; -1 for a spot without colour), `anchor` where its horizontal
  // direction last turned. Each event adds (current.x - anchor.x) / kTargetDragPixels to the
  // setting the list chooses of that band's target, clamped to -1 to 1; the first event of a
  // drag opens its one step and shows that target. The ninth band (azure) is no target: nothing.
  void targetChanging(QPointF current, int band, QPointF anchor);
  // The release: the drag's step pushed, named after the target and the setting with its value
  // ("Blue Saturation -37"), and the session ended.
  void targetChanged(int band);

 protected:
  explicit QVCoreStackPaneColorTargets(QWidget* parent);
  ~QVCoreStackPaneColorTargets() override;
  // The eight buttons in the targets' order, the label naming the target shown and its sliders;
  // the target adjustment's dropper button and the list of what a drag adjusts.
  void bindTargets(const std::array<ZarvoColorButton*, 8>& buttons, ZarvoLabel* name,
                   ZarvoHSliderEditWidget* range, ZarvoGradientHSliderEditWidget* hue,
                   ZarvoGradientHSliderEditWidget* saturation, ZarvoGradientHSliderEditWidget* brightness,
                   QAbstractButton* dropper, QComboBox* adjusts);

  QString settingKey(int row, int setting) const override { return targetKey(row, setting); }
  QString stepName(int row, int setting) const override;
  // The shown target's name ("Red:") and its sliders' gradients.
  void rowShown() override;

 private:
  // The dropper button: checked begins the module's magic dropper session in its nine-band mode,
  // unchecked ends it; the session's end unchecks it and gives the dropper its six bands back.
  void targetAdjustmentClicked();
  void targetAdjustmentEnded();
  // The setting (1 hue, 2 saturation, 3 brightness) the list chooses.
  int adjustedSetting() const;

  QAbstractButton* mDropper = nullptr;
  QComboBox* mAdjusts = nullptr;
  // The drag's step, open from its first event to its release (a session ended without a
  // release leaves it for the next drag).
  QVCoreStackCmdBundleChange* mTargetPending = nullptr;
  ZarvoLabel* mName = nullptr;
  ZarvoGradientHSliderEditWidget* mHue = nullptr;
  ZarvoGradientHSliderEditWidget* mSaturation = nullptr;
  ZarvoGradientHSliderEditWidget* mBrightness = nullptr;
};
