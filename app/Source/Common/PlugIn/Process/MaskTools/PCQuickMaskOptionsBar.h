// The quick mask tool's option bar: Keep or Drop strokes, the brush size and whether a pen's
// pressure sets it, Reset, Apply and Done, the overlay's opacity, the refined edge and the floating
// panel's switch. It tells its changes by signals; the tool controller binds them to the tool and
// shows its state.
#pragma once

#include "ZarvoToolOptionsBar.h"

class QCheckBox;
class ZarvoCheckBox;
class QLabel;
class ZarvoHSliderEditWidget;
class ZarvoToolButton;

class PCQuickMaskOptionsBar : public ZarvoToolOptionsBar {
  Q_OBJECT

 public:
  // The bar "PTq2"; its controls "quickMask…".
  explicit PCQuickMaskOptionsBar(QWidget* parent = nullptr);
  ~PCQuickMaskOptionsBar() override;

  // The tool's state shown without echoing signals: the stroke kind, the size (screen pixels),
  // which buttons can act, the opacity (0..100), the two switches, and a note (empty: none).
  void updateQuickMaskControls(bool keep, int size, bool canApply, bool canComplete, bool canReset, int opacity,
                      bool refineEdge, bool showHUD, const QString& note);
  void setBrushSizeWacomStateAndBlockSignals(Qt::CheckState state);

  ZarvoToolButton* keepButton() const { return fKeep; }
  ZarvoToolButton* dropButton() const { return fDrop; }
  ZarvoToolButton* applyButton() const { return fApply; }
  ZarvoToolButton* doneButton() const { return fDone; }
  ZarvoToolButton* resetButton() const { return fReset; }
  QLabel* noteLabel() const { return fNote; }
  ZarvoCheckBox* brushSizeWacomCheckBox() const { return fWacomSize; }

 signals:
  void keepChosen(bool keep);
  void sizeChanged(int size);
  void applyClicked();
  void doneClicked();
  void resetClicked();
  void opacityChanged(int value);
  void refineEdgeChanged(bool on);
  void showHUDChanged(bool on);
  // Qt::Checked: a pen's pressure sets each point's size.
  void brushSizeWacomStateChanged(int state);

 private:
  ZarvoHSliderEditWidget* makeSlider(const QString& name, const QString& label, int low, int high);
  ZarvoToolButton* makeButton(const QString& name, const QString& text, bool checkable);

  ZarvoToolButton* fKeep = nullptr;
  ZarvoToolButton* fDrop = nullptr;
  ZarvoHSliderEditWidget* fSize = nullptr;
  ZarvoCheckBox* fWacomSize = nullptr;
  ZarvoToolButton* fReset = nullptr;
  ZarvoToolButton* fApply = nullptr;
  ZarvoToolButton* fDone = nullptr;
  ZarvoHSliderEditWidget* fOpacity = nullptr;
  QCheckBox* fRefineEdge = nullptr;
  QCheckBox* fShowHUD = nullptr;
  QLabel* fNote = nullptr;
};
