// The retouch brushes' option bar: the brush's size (screen pixels), feather and opacity
// (percent), kept by the tool controller, and the preview's dust view.
#pragma once

#include "IQVModuleToolCtrlr.h"
#include "ZarvoToolOptionsBar.h"

class QCheckBox;
class ZarvoHSliderEditWidget;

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

  ZarvoHSliderEditWidget* sizeSlider() const { return fSize; }
  ZarvoHSliderEditWidget* featherSlider() const { return fFeather; }
  ZarvoHSliderEditWidget* opacitySlider() const { return fOpacity; }
  QCheckBox* visualizeDustBox() const { return fVisualizeDust; }

 protected:
  // A control of a bar over this one, put before the dust view's switch.
  void insertControl(QWidget* control);

 private:
  ZarvoHSliderEditWidget* makeSlider(const QString& name, const QString& label, int low, int high);

  IQVModuleToolCtrlr* fTools = nullptr;
  IQVModuleToolCtrlr::toolEnumerations fTool = IQVModuleToolCtrlr::kToolBlemishBrush;
  ZarvoHSliderEditWidget* fSize = nullptr;
  ZarvoHSliderEditWidget* fFeather = nullptr;
  ZarvoHSliderEditWidget* fOpacity = nullptr;
  QCheckBox* fVisualizeDust = nullptr;
};
