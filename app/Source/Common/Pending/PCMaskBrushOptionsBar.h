// The masking brush's option bar until the tool framework's brush bars land: paint in or out, and
// the brush's size (screen pixels), feather and opacity (percent), kept by the tool controller.
#pragma once

#include "IQVModuleToolCtrlr.h"
#include "ZarvoToolOptionsBar.h"

class ZarvoHSliderEditWidget;
class ZarvoToolButton;

class PCMaskBrushOptionsBar : public ZarvoToolOptionsBar {
  Q_OBJECT

 public:
  // tools: the controller whose masking brush the bar sets (not owned; it outlives the bar).
  explicit PCMaskBrushOptionsBar(IQVModuleToolCtrlr* tools, QWidget* parent = nullptr);
  ~PCMaskBrushOptionsBar() override;

  // The controls set from the brush's settings, without writing them back.
  void sync();

  ZarvoToolButton* paintInButton() const { return fPaintIn; }
  ZarvoToolButton* paintOutButton() const { return fPaintOut; }
  ZarvoHSliderEditWidget* sizeSlider() const { return fSize; }
  ZarvoHSliderEditWidget* featherSlider() const { return fFeather; }
  ZarvoHSliderEditWidget* opacitySlider() const { return fOpacity; }

 private:
  ZarvoHSliderEditWidget* makeSlider(const char* name, const QString& label, int low, int high);

  IQVModuleToolCtrlr* fTools = nullptr;
  ZarvoToolButton* fPaintIn = nullptr;
  ZarvoToolButton* fPaintOut = nullptr;
  ZarvoHSliderEditWidget* fSize = nullptr;
  ZarvoHSliderEditWidget* fFeather = nullptr;
  ZarvoHSliderEditWidget* fOpacity = nullptr;
};
