// The blur brush's option bar: remove, restore or both, size and amount, handed to the blur tool
// and the tool controller while the blur brush is the current tool (number 8).
#pragma once

#include "HMEmitterTypes.h"
#include "ZarvoCleanupToolsOptionsBar.h"

class IPCBrushModeAmount;
class IQVModuleToolCtrlr;
class QShowEvent;

class PCBlurBrushOptionsBar : public ZarvoCleanupToolsOptionsBar {
  Q_OBJECT

 public:
  static constexpr int kBlurTool = 8;
  static constexpr int kDefaultSize = 50;
  static constexpr int kDefaultAmount = 30;

  // tool and tools: not owned; they outlive the bar.
  PCBlurBrushOptionsBar(IPCBrushModeAmount* tool, IQVModuleToolCtrlr* tools, QWidget* parent = nullptr);
  ~PCBlurBrushOptionsBar() override;

  // The settings shown again (only while the blur brush is current).
  void updateControls() override;

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  bool current() const;

  IPCBrushModeAmount* fTool;
  IQVModuleToolCtrlr* fTools;
};
