// The widget set's bar of the retouch brushes (blemish, clone): size, feather and opacity, the
// switches for pen pressure on the size and for the dust view; changes signalled, values shown quietly.
#pragma once

#include <QtGlobal>

#include "ZarvoToolOptionsBar.h"

class ZarvoCheckBox;
class ZarvoPopupSliderEditWidget;
class ZarvoSteppedPopupSliderEditWidget;

class ZarvoRetouchBrushOptionsBar : public ZarvoToolOptionsBar {
  Q_OBJECT

 public:
  explicit ZarvoRetouchBrushOptionsBar(QWidget* parent = nullptr);
  ~ZarvoRetouchBrushOptionsBar() override;

  // The size slider's steps (the masking brush's), the feather 0 ... 100, the opacity 1 ... 100.
  virtual void setupBrushSizes();
  // The size's table cut to sizes up to (from) the value; the size shown kept inside.
  void setMaximumBrushSize(int value);
  void setMinimumBrushSize(int value);
  void setBrushSizeAndBlockSignals(int value);
  void setBrushFeatherAndBlockSignals(int value);
  void setBrushOpacityAndBlockSignals(int value);
  void setBrushSizeWacomStateAndBlockSignals(Qt::CheckState state);
  // Emits visualizeDustStateChanged when the state changes.
  void setVisualizeDustState(Qt::CheckState state);
  void setOpacityAndFeatherVisible(bool visible);

  ZarvoSteppedPopupSliderEditWidget* brushSizeWidget() const { return fSize; }
  ZarvoPopupSliderEditWidget* brushFeatherWidget() const { return fFeather; }
  ZarvoPopupSliderEditWidget* brushOpacityWidget() const { return fOpacity; }
  ZarvoCheckBox* brushSizeWacomCheckBox() const { return fWacomSize; }
  ZarvoCheckBox* visualizeDustCheckBox() const { return fVisualizeDust; }

 signals:
  void brushSizeChanging(int value);
  void brushSizeChanged(int value);
  void brushFeatherChanging(int value);
  void brushFeatherChanged(int value);
  void brushOpacityChanging(int value);
  void brushOpacityChanged(int value);
  void brushSizeWacomStateChanged(int state);
  void visualizeDustStateChanged(int state);

 private:
  ZarvoSteppedPopupSliderEditWidget* fSize;
  ZarvoPopupSliderEditWidget* fFeather;
  ZarvoPopupSliderEditWidget* fOpacity;
  ZarvoCheckBox* fWacomSize;
  ZarvoCheckBox* fVisualizeDust;
  int fMaximum = 0;  // 0: the whole table
  int fMinimum = 0;
};
