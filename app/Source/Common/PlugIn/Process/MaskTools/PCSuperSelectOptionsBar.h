// The super select tool's option bar: the mode (the new adjustment's mask the parts picked, or all
// but them), the feather of the adjustment last added, Add (the parts picked as a new masked
// adjustment), Done, and a line that says how
// many parts are picked or why the tool cannot work. It tells its
// clicks by signals; the tool controller binds them to the tool and shows its state.
#pragma once

#include "ZarvoToolOptionsBar.h"

class QLabel;
class ZarvoComboBox;
class ZarvoHSliderEditWidget;
class ZarvoToolButton;

class PCSuperSelectOptionsBar : public ZarvoToolOptionsBar {
  Q_OBJECT

 public:
  // The bar "P2ss"; its controls "superSelect…".
  explicit PCSuperSelectOptionsBar(QWidget* parent = nullptr);
  ~PCSuperSelectOptionsBar() override;

  // The tool's state shown (note empty: the count of the parts picked is shown instead).
  // The feather control is enabled only when feather is 0 or more.
  void updateSuperSelectControls(bool running, bool canAdd, int picked, bool paintOut, int feather,
                                 const QString& note);

  ZarvoToolButton* addButton() const { return fAdd; }
  ZarvoToolButton* doneButton() const { return fDone; }
  ZarvoComboBox* modeCombo() const { return fMode; }
  ZarvoHSliderEditWidget* featherSlider() const { return fFeather; }
  QLabel* noteLabel() const { return fNote; }

 signals:
  void addClicked();
  void paintOutChosen(bool paintOut);
  void doneClicked();
  // The feather moving (each step of a drag) and settled.
  void featherChanging(int value);
  void featherChanged(int value);

 private:
  ZarvoToolButton* makeButton(const QString& name, const QString& text);

  ZarvoToolButton* fAdd = nullptr;
  ZarvoToolButton* fDone = nullptr;
  ZarvoComboBox* fMode = nullptr;
  ZarvoHSliderEditWidget* fFeather = nullptr;
  QLabel* fNote = nullptr;
};
