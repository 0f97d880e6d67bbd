// The effects column's "Color Enhancer" pane: temperature and tint, saturation, vibrance and the
// highlights' and shadows' purity over the whole photo and the eight colour targets' hue, saturation and brightness, with its styles;
// its Auto toggle sets the temperature and tint that make the
// photo neutral and, switched off, gives back the ones it replaced; its grey dropper makes the
// clicked spot neutral.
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

  explicit QVCoreStackPaneColorEnhancer(QWidget* parent = nullptr);
  ~QVCoreStackPaneColorEnhancer() override;

  int initialize(_QVCoreStackPaneParams& params) override;
  int reload() override;

 protected:
  // A manual change of the temperature or tint ends the automatic colour: the values stay.
  void itemDescChanged(QVCoreStackPaneItemDesc* desc) override;

 private:
  void onAutoButtonClicked();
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
  QMap<bool, QString> mAutoTexts;
  Ui::QVCoreStackPaneColorEnhancer* mUi = nullptr;
};
