// The chisel brush's option bar: remove or restore, size and amount, handed to the chisel tool
// and the tool controller while the chisel brush is the current tool (number 7).
#pragma once

#include "HMEmitterTypes.h"
#include "ZarvoCleanupToolsOptionsBar.h"

class IPCBrushModeAmount;
class IQVModuleToolCtrlr;
class QShowEvent;

class PCChiselBrushOptionsBar : public ZarvoCleanupToolsOptionsBar {
  Q_OBJECT

 public:
  static constexpr int kChiselTool = 7;
  static constexpr int kDefaultSize = 20;
  static constexpr int kDefaultAmount = 10;
  static constexpr int kMinimumAmount = 5;

  // tool and tools: not owned; they outlive the bar.
  PCChiselBrushOptionsBar(IPCBrushModeAmount* tool, IQVModuleToolCtrlr* tools, QWidget* parent = nullptr);
  ~PCChiselBrushOptionsBar() override;

  // The settings shown again (only while the chisel brush is current).
  void updateControls() override;

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  bool current() const;

  IPCBrushModeAmount* fTool;
  IQVModuleToolCtrlr* fTools;
};
