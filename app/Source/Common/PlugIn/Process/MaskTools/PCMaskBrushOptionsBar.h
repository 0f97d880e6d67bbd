// The retouch brushes' option bar: the brush's size (screen pixels), feather and opacity
// (percent), kept by the tool controller, and the preview's dust view.
#pragma once

#include "IQVModuleToolCtrlr.h"
#include "ZarvoToolOptionsBar.h"

class QCheckBox;
class ZarvoPopupSliderEditWidget;

class PCMaskBrushOptionsBar : public ZarvoToolOptionsBar {
  Q_OBJECT

 public:
  // tools: the controller whose brush the bar sets (not owned; it outlives the bar); tool: a
  // retouch brush (the bar named name, "retouchBrush" unless told, its controls "retouchBrush…").
  explicit PCMaskBrushOptionsBar(IQVModuleToolCtrlr* tools, QWidget* parent = nullptr,
                                 IQVModuleToolCtrlr::toolEnumerations tool = IQVModuleToolCtrlr::kToolBlemishBrush,
                                 const QString& name = QStringLiteral("retouchBrush"));
  ~PCMaskBrushOptionsBar() override;

  // The controls set from the brush's settings, without writing them back.
  virtual void sync();

  // Each a caption and a number field in the row, its slider in a popup under them (the row holds
  // the bar's many controls in the width of a window).
  ZarvoPopupSliderEditWidget* sizeSlider() const { return fSize; }
  ZarvoPopupSliderEditWidget* featherSlider() const { return fFeather; }
  ZarvoPopupSliderEditWidget* opacitySlider() const { return fOpacity; }
  QCheckBox* visualizeDustBox() const { return fVisualizeDust; }

 protected:
  // A control of a bar over this one, put before the dust view's switch.
  void insertControl(QWidget* control);

 private:
  ZarvoPopupSliderEditWidget* makeSlider(const QString& name, const QString& label, int low, int high);

  IQVModuleToolCtrlr* fTools = nullptr;
  IQVModuleToolCtrlr::toolEnumerations fTool = IQVModuleToolCtrlr::kToolBlemishBrush;
  ZarvoPopupSliderEditWidget* fSize = nullptr;
  ZarvoPopupSliderEditWidget* fFeather = nullptr;
  ZarvoPopupSliderEditWidget* fOpacity = nullptr;
  QCheckBox* fVisualizeDust = nullptr;
};
