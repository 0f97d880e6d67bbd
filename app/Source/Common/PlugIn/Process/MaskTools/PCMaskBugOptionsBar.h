// The mask bug tool's option bar ("PTb2"): the framework's mask bug bar bound to the tool linked
// to it (each control's change handed to the tool's handler), and the update calls through which
// the tool shows its state without echoing signals.
#pragma once

#include "KTZMaskBugOptionsBar.h"

class IPCMaskBug;
class IQVModuleCtrlr;
class QShowEvent;

class PCMaskBugOptionsBar : public KTZMaskBugOptionsBar {
  Q_OBJECT

 public:
  // module: not owned; it outlives the bar.
  explicit PCMaskBugOptionsBar(IQVModuleCtrlr* module, QWidget* parent = nullptr);
  ~PCMaskBugOptionsBar() override;

  // The tool the controls act on (not owned; none: they do nothing). The tool unlinks itself
  // when it goes.
  void setMaskBugToolCtrlr(IPCMaskBug* tool);
  IPCMaskBug* maskBugToolCtrlr() const { return fTool; }

  // Add while the linked tool has fewer than six bugs, Delete while one is selected, Reset while
  // there are any; nothing without a tool.
  void updateButtonStates();
  // The first entry of the preset (none: the popup stays), without signals.
  void updateBugPresetPopup(KTZMaskBugPreset preset);
  void updateBugOpacitySlider(int value);
  void updateBugFeatherSlider(int value);
  // A shape of 0 shows as none.
  void updateBugShapePopup(QVPreviewBugShape shape);
  void updateColorRangeMaskChecked(bool checked);
  void updateColorRangeMaskValue(int value);

  // The base's signals, handed to the linked tool.
  void onBugPresetChanged(int index);
  void onOpacitySliderChanging(int value);
  void onOpacitySliderChanged(int value);
  void onFeatherSliderChanging(int value);
  void onFeatherSliderChanged(int value);
  void onBugShapePopupChanged(QVPreviewBugShape shape);
  void stampBugPresetClickedSlot();
  void onResetMaskClickedSlot();
  void onAddBug();
  void onDeleteBug();
  void onInvertMask();
  void colorRangeMaskEnabledChangedSlot(int state);
  void colorRangeMaskValueChangingSlot(int value);
  void colorRangeMaskValueChangedSlot(int value);

 protected:
  // The buttons refreshed (the sliders keep their values until the tool shows its own).
  void showEvent(QShowEvent* event) override;

 private:
  IQVModuleCtrlr* fModule;
  IPCMaskBug* fTool = nullptr;
};
