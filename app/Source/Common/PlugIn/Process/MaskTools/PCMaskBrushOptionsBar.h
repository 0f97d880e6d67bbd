// The brushes' option bar until the tool framework's brush bars land: the brush's size (screen
// pixels), feather and opacity (percent), kept by the tool controller, for the masking brush
// paint in or out, for the retouch brushes the preview's dust view.
#pragma once

#include "IQVModuleToolCtrlr.h"
#include "PCToolController.h"
#include "ZarvoToolOptionsBar.h"

class QCheckBox;
class ZarvoHSliderEditWidget;
class ZarvoToolButton;

class PCMaskBrushOptionsBar : public ZarvoToolOptionsBar {
  Q_OBJECT

 public:
  // tools: the controller whose brush the bar sets (not owned; it outlives the bar); tool: the
  // masking brush (the bar "PTm2", its controls "maskBrush…") or a retouch brush (the bar
  // "retouchBrush", its controls "retouchBrush…", no paint in or out).
  explicit PCMaskBrushOptionsBar(IQVModuleToolCtrlr* tools, QWidget* parent = nullptr,
                                 IQVModuleToolCtrlr::toolEnumerations tool = PCToolController::kToolMaskBrush);
  ~PCMaskBrushOptionsBar() override;

  // The controls set from the brush's settings, without writing them back.
  void sync();

  // Null on a retouch brush's bar.
  ZarvoToolButton* paintInButton() const { return fPaintIn; }
  ZarvoToolButton* paintOutButton() const { return fPaintOut; }
  ZarvoHSliderEditWidget* sizeSlider() const { return fSize; }
  ZarvoHSliderEditWidget* featherSlider() const { return fFeather; }
  ZarvoHSliderEditWidget* opacitySlider() const { return fOpacity; }
  // Null on the masking brush's bar.
  QCheckBox* visualizeDustBox() const { return fVisualizeDust; }

 private:
  ZarvoHSliderEditWidget* makeSlider(const QString& name, const QString& label, int low, int high);

  IQVModuleToolCtrlr* fTools = nullptr;
  IQVModuleToolCtrlr::toolEnumerations fTool = PCToolController::kToolMaskBrush;
  ZarvoToolButton* fPaintIn = nullptr;
  ZarvoToolButton* fPaintOut = nullptr;
  ZarvoHSliderEditWidget* fSize = nullptr;
  ZarvoHSliderEditWidget* fFeather = nullptr;
  ZarvoHSliderEditWidget* fOpacity = nullptr;
  QCheckBox* fVisualizeDust = nullptr;
};
