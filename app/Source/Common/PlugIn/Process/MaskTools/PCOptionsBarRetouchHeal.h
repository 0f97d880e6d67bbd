// The healing brush's option bar: the retouch brushes' size, feather, opacity (the selected heal's
// too) and dust view, a pen's pressure setting the size, the mode of the heals it paints next, which
// heals the photo shows, Source (flip or restart) and Delete for the heal selected, Done.
#pragma once

#include <QPointer>
#include <QShortcut>
#include <QString>

#include "PCMaskBrushOptionsBar.h"

class QAction;
class QCheckBox;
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
  // Which heals the photo shows: "Auto" (every heal's place) or "Selected" (the selected heal's
  // only), set without echoing its signal; its key (Shift+O in the window given) made while the
  // bar is the current tool's (orderIn) and taken away after (orderOut).
  ZarvoComboBox* overlayBox() const { return fOverlay; }
  void setSelectedOnly(bool selectedOnly);
  void setShortcutWindow(QWidget* window) { fShortcutWindow = window; }
  void orderIn() override;
  void orderOut() override;
  QShortcut* overlayShortcut() const { return fOverlayKey; }
  // The key pressed: "Auto" becomes "Selected", any other choice "Auto".
  void toggleOverlay();
  // Delete and Source (its menu: Flip Horizontal, Flip Vertical, Restart) are enabled while a
  // heal is selected.
  void setDeleteEnabled(bool on);
  ZarvoButton* deleteButton() const { return fDelete; }
  QToolButton* sourceButton() const { return fSource; }
  // The button at the dust view's side whose pop-up holds "Pressure Adjusts Size": a pen's
  // pressure sets each point's size of the strokes painted next.
  QToolButton* overflowButton() const { return fOverflow; }
  QCheckBox* pressureSizeBox() const { return fPressureSize; }
  QAction* flipHorizontalAction() const { return fFlipHorizontal; }
  QAction* flipVerticalAction() const { return fFlipVertical; }
  QAction* restartAction() const { return fRestart; }
  ZarvoButton* doneButton() const { return fDone; }

 signals:
  void selectedOnlyChanged(bool selectedOnly);

 private:
  // The pen switch's state in the start-up trace, once a change.
  void tracePressureSize();

  IQVModuleToolCtrlr* fHealTools = nullptr;
  ZarvoComboBox* fMode = nullptr;
  ZarvoComboBox* fOverlay = nullptr;
  QPointer<QWidget> fShortcutWindow;
  QPointer<QShortcut> fOverlayKey;  // owned by the window while the tool is current
  QToolButton* fOverflow = nullptr;
  QCheckBox* fPressureSize = nullptr;
  QString fPressureLine;  // the pen switch's trace line written last
  ZarvoButton* fDelete = nullptr;
  QToolButton* fSource = nullptr;
  QAction* fFlipHorizontal = nullptr;
  QAction* fFlipVertical = nullptr;
  QAction* fRestart = nullptr;
  ZarvoButton* fDone = nullptr;
};
