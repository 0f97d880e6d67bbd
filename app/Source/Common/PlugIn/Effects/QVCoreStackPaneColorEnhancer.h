// The effects column's "Color Enhancer" pane: temperature and tint, saturation, vibrance and the
// highlights' and shadows' purity over the whole photo and the eight colour targets' hue, saturation and brightness, with its styles;
// its Auto toggle sets the temperature and tint that make the
// photo neutral and, switched off, gives back the ones it replaced; its grey dropper makes the
// clicked spot neutral; its white-balance list sets the temperature and tint of a kind of light.
#pragma once

#include <QMap>

#include "QVCoreStackPaneColorTargets.h"

namespace Ui {
class QVCoreStackPaneColorEnhancer;
}

class QVCoreStackPaneColorEnhancer : public QVCoreStackPaneColorTargets {
  Q_OBJECT

 public:
  // The control table: the four keys of the bundle's colour filter and the style row.
  static const char* const kCtrlsR;

  // The white-balance list's entries, "As Shot" (0) ... "Custom" (8), as the develop's.
  static constexpr int kWhiteBalanceAuto = 1;
  static constexpr int kWhiteBalanceCustom = 8;
  // The temperature and tint (slider units, -1..1) of a fixed entry: the develop's preset white
  // (its Kelvin and tint) against daylight at 5500 K, 100 mired and 100 tint units a slider unit;
  // "As Shot" none. False for "Auto", "Custom" and any other index.
  static bool whiteBalanceMove(int mode, float& temperature, float& tint);

  explicit QVCoreStackPaneColorEnhancer(QWidget* parent = nullptr);
  ~QVCoreStackPaneColorEnhancer() override;

  int initialize(_QVCoreStackPaneParams& params) override;
  int reload() override;

 protected:
  // A manual change of the temperature or tint ends the automatic colour: the values stay.
  void itemDescChanged(QVCoreStackPaneItemDesc* desc) override;

 private:
  void onAutoButtonClicked();
  // An entry chosen in the white-balance list: a fixed one sets its temperature and tint, one
  // step "WB Daylight"; "Auto" switches the automatic colour on; "Custom" changes nothing.
  void onWhiteBalanceChosen(int index);
  // The entry the list shows: the one chosen last while the temperature and tint are still the
  // ones it set (for "Auto", while the automatic colour is on), else "Custom".
  int shownWhiteBalance() const;
  void showWhiteBalance();
  // The grey point: a one-shot session of the edit module's grey-point tool; its release on the
  // photo (x, y shares of its sides) sets the temperature and tint, one step.
  void onGrayDropperClicked();
  void grayPointChanged(float x, float y);
  void grayPointSessionComplete();
  // The toggle's text of the state it shows.
  void updateAutoText();

  // The temperature and tint the automatic colour replaced, while it is on.
  bool mAutoOn = false;
  float mSavedTemperature = 0.0f, mSavedTint = 0.0f;
  int mSavedWhiteBalance = 0;
  QMap<bool, QString> mAutoTexts;
  Ui::QVCoreStackPaneColorEnhancer* mUi = nullptr;
};
