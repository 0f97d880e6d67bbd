// The mask bug tool as its option bar works it: the bar's edits handed over (a slider's drag
// steps shown, its settled value one step), and the number of bugs the buttons depend on.
#pragma once

#include "KTZMaskBugPreset.h"
#include "QVPreviewBugModel.h"

class IPCMaskBug {
 public:
  // The most bugs a target bundle takes.
  static constexpr int kMaximumMaskBugsAllowed = 6;

  virtual void TOBBugPresetChanged(KTZMaskBugPreset preset) = 0;
  virtual void TOBOpacitySliderChanging(int value) = 0;
  virtual void TOBOpacitySliderChanged(int value) = 0;
  virtual void TOBFeatherSliderChanging(int value) = 0;
  virtual void TOBFeatherSliderChanged(int value) = 0;
  virtual void TOBBugShapePopupChanged(QVPreviewBugShape shape) = 0;
  virtual void TOBStampBugPresetClicked() = 0;
  virtual void TOBResetMaskButtonClicked() = 0;
  virtual void TOBAddBugButtonClicked() = 0;
  virtual void TOBDeleteBugButtonClicked() = 0;
  virtual void TOBInvertMaskButtonClicked() = 0;
  // The switch's Qt check state.
  virtual void TOBColorRangeMaskEnabledChanged(int state) = 0;
  virtual void TOBColorRangeMaskValueChanging(int value) = 0;
  virtual void TOBColorRangeMaskValueChanged(int value) = 0;
  // The target bundle's bugs; whether one is selected (what Delete removes).
  virtual int CurrentBugModelSelectorSize() const = 0;
  virtual bool hasSelectedBug() const = 0;

 protected:
  // Never deleted through the interface.
  ~IPCMaskBug() = default;
};
