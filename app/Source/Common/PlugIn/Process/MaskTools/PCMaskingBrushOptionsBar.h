// The masking brush's option bar: the widget set's masking bar whose every change goes to the
// tool controller for the current masking tool, and which shows the tool controller's values.
#pragma once

#include "IQVModuleToolCtrlr.h"
#include "ZarvoMaskingBrushOptionsBar.h"

class IQVModuleCtrlr;
class QShowEvent;

class PCMaskingBrushOptionsBar : public ZarvoMaskingBrushOptionsBar {
  Q_OBJECT

 public:
  static constexpr int kDefaultSize = 200;
  static constexpr int kDefaultFeather = 50;
  static constexpr int kDefaultOpacity = 100;
  static constexpr int kDefaultFlow = 100;
  static constexpr int kDefaultAngle = 0;
  // What a double click on the caption of the transition, threshold and spacing sets.
  static constexpr int kTransitionOnDoubleClick = 10;
  static constexpr int kThresholdOnDoubleClick = 4;
  static constexpr int kSpacingOnDoubleClick = 50;

  // module: the edit module's controller (invert and reset; not owned, it outlives the bar);
  // tools: its tool controller (likewise).
  PCMaskingBrushOptionsBar(IQVModuleCtrlr* module, IQVModuleToolCtrlr* tools, QWidget* parent = nullptr);
  ~PCMaskingBrushOptionsBar() override;

  // Every control from the tool controller, without writing back; the erase-mode switch off.
  void updateControls() override;
  void setupBrushSizes() override;

 signals:
  // The bar's values no longer match the brush style picked.
  void brushStyleChanged();

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  // The current tool when it is one of the masking family, else the masking brush.
  IQVModuleToolCtrlr::toolEnumerations tool() const;

  IQVModuleCtrlr* fModule = nullptr;
  IQVModuleToolCtrlr* fTools = nullptr;
};
