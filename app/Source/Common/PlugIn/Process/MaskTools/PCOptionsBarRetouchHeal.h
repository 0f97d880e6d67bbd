// The healing brush's option bar: the retouch brushes' size, feather, opacity and dust view, and
// the mode of the heals it paints next.
#pragma once

#include "PCMaskBrushOptionsBar.h"

class ZarvoComboBox;

class PCOptionsBarRetouchHeal : public PCMaskBrushOptionsBar {
  Q_OBJECT

 public:
  // tools: the controller that keeps the brush and the mode (not owned; it outlives the bar).
  explicit PCOptionsBarRetouchHeal(IQVModuleToolCtrlr* tools, QWidget* parent = nullptr);
  ~PCOptionsBarRetouchHeal() override;

  // The controls, the mode too, set from the tool controller without writing them back.
  void sync() override;
  // The mode shown, as the tool controller is told of a choice (0 Heal … 3 Move).
  void setHealMode(int index);
  int healMode() const;
  ZarvoComboBox* modeBox() const { return fMode; }

 private:
  IQVModuleToolCtrlr* fHealTools = nullptr;
  ZarvoComboBox* fMode = nullptr;
};
