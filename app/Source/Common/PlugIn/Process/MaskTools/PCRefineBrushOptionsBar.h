// The refine brush's option bar: its size, in or out, and pen pressure for the size, kept by the
// tool controller for the refine brush (number 6); the emitter's brush keys shown while ordered in.
#pragma once

#include "HMEmitterTypes.h"
#include "ZarvoRefineBrushOptionsBar.h"

class IQVModuleCtrlr;
class IQVModuleToolCtrlr;
class PCEmitter;
class QShowEvent;

class PCRefineBrushOptionsBar : public ZarvoRefineBrushOptionsBar {
  Q_OBJECT

 public:
  static constexpr int kRefineTool = 6;
  static constexpr int kDefaultSize = 200;

  // module: not owned; it outlives the bar. Its settings' "MaskingBrushWacomSize" (false when
  // absent) becomes the refine brush's pen-pressure switch.
  explicit PCRefineBrushOptionsBar(IQVModuleCtrlr* module, QWidget* parent = nullptr);
  ~PCRefineBrushOptionsBar() override;

  void onBrushSizeChanged(int size);
  // Through the tool controller, and only while it has a refine brush.
  void onBrushModeChanged(QVBrushMode mode);
  void onBrushSizeWacomStateChanged(int state);
  // The tool controller's values shown, without signals.
  void updateBrushSize();
  void updateBrushMode();
  void updateWacomStates();
  void updateControls() override;
  // Connected to the emitter's size and mode signals only while ordered in.
  void orderIn() override;
  void orderOut() override;
  void setupBrushSizes() override;

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  IQVModuleCtrlr* fModule;
  IQVModuleToolCtrlr* fTools;
  PCEmitter* fEmitter;
};
