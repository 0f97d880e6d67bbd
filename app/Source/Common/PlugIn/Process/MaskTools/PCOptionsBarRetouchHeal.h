// The healing brush's option bar: the retouch brushes' size, feather, opacity and dust view, the
// mode of the heals it paints next, Source (flip or restart) and Delete for the heal selected, Done.
#pragma once

#include "PCMaskBrushOptionsBar.h"

class QAction;
class QToolButton;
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
  // Delete and Source (its menu: Flip Horizontal, Flip Vertical, Restart) are enabled while a
  // heal is selected.
  void setDeleteEnabled(bool on);
  ZarvoButton* deleteButton() const { return fDelete; }
  QToolButton* sourceButton() const { return fSource; }
  QAction* flipHorizontalAction() const { return fFlipHorizontal; }
  QAction* flipVerticalAction() const { return fFlipVertical; }
  QAction* restartAction() const { return fRestart; }
  ZarvoButton* doneButton() const { return fDone; }

 private:
  IQVModuleToolCtrlr* fHealTools = nullptr;
  ZarvoComboBox* fMode = nullptr;
  ZarvoButton* fDelete = nullptr;
  QToolButton* fSource = nullptr;
  QAction* fFlipHorizontal = nullptr;
  QAction* fFlipVertical = nullptr;
  QAction* fRestart = nullptr;
  ZarvoButton* fDone = nullptr;
};
