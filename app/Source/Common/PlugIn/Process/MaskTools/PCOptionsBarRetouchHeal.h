// The healing brush's option bar: the retouch brushes' size, feather, opacity and dust view, the
// mode of the heals it paints next, Delete for the heal selected and Done.
#pragma once

#include "PCMaskBrushOptionsBar.h"

class ZarvoButton;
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
  // Delete is enabled while a heal is selected.
  void setDeleteEnabled(bool on);
  ZarvoButton* deleteButton() const { return fDelete; }
  ZarvoButton* doneButton() const { return fDone; }

 private:
  IQVModuleToolCtrlr* fHealTools = nullptr;
  ZarvoComboBox* fMode = nullptr;
  ZarvoButton* fDelete = nullptr;
  ZarvoButton* fDone = nullptr;
};
