// The AI quick mask tool's option bar: clicks add or remove the parts picked, the mode (the mask
// is the parts picked, painted in, or all but them, painted out), Reset, Cancel and Done, and a
// note while the tool cannot work. It tells its changes by signals; the tool
// controller binds them to the tool and shows its state.
#pragma once

#include "ZarvoToolOptionsBar.h"

class QLabel;
class ZarvoBrushModeComboBox;
class ZarvoToolButton;

class PCOptionsBarAIQuickMask : public ZarvoToolOptionsBar {
  Q_OBJECT

 public:
  // The bar "AIqm"; its controls "aiQuickMask…".
  explicit PCOptionsBarAIQuickMask(QWidget* parent = nullptr);
  ~PCOptionsBarAIQuickMask() override;

  // The tool's state shown without echoing signals (note empty: none).
  void updateAIQuickMaskControls(bool adding, bool running, bool canComplete, const QString& note);
  // The mode shown without echoing a signal: true for painted out.
  void setPaintOut(bool paintOut);

  ZarvoToolButton* addButton() const { return fAdd; }
  ZarvoToolButton* removeButton() const { return fRemove; }
  ZarvoToolButton* resetButton() const { return fReset; }
  ZarvoToolButton* cancelButton() const { return fCancel; }
  ZarvoToolButton* doneButton() const { return fDone; }
  ZarvoBrushModeComboBox* modeCombo() const { return fMode; }
  QLabel* noteLabel() const { return fNote; }

 signals:
  void addingChosen(bool adding);
  void paintOutChosen(bool paintOut);
  void resetClicked();
  void cancelClicked();
  void doneClicked();

 private:
  ZarvoToolButton* makeButton(const QString& name, const QString& text, bool checkable);

  ZarvoToolButton* fAdd = nullptr;
  ZarvoToolButton* fRemove = nullptr;
  ZarvoToolButton* fReset = nullptr;
  ZarvoToolButton* fCancel = nullptr;
  ZarvoToolButton* fDone = nullptr;
  ZarvoBrushModeComboBox* fMode = nullptr;
  QLabel* fNote = nullptr;
};
