// The super select tool's option bar: the mode (the new adjustment's mask the parts picked, or all
// but them), Add (the parts picked as a new masked adjustment), Done, and a line that says how
// many parts are picked or why the tool cannot work. It tells its
// clicks by signals; the tool controller binds them to the tool and shows its state.
#pragma once

#include "ZarvoToolOptionsBar.h"

class QLabel;
class ZarvoComboBox;
class ZarvoToolButton;

class PCSuperSelectOptionsBar : public ZarvoToolOptionsBar {
  Q_OBJECT

 public:
  // The bar "P2ss"; its controls "superSelect…".
  explicit PCSuperSelectOptionsBar(QWidget* parent = nullptr);
  ~PCSuperSelectOptionsBar() override;

  // The tool's state shown (note empty: the count of the parts picked is shown instead).
  void updateSuperSelectControls(bool running, bool canAdd, int picked, bool paintOut, const QString& note);

  ZarvoToolButton* addButton() const { return fAdd; }
  ZarvoToolButton* doneButton() const { return fDone; }
  ZarvoComboBox* modeCombo() const { return fMode; }
  QLabel* noteLabel() const { return fNote; }

 signals:
  void addClicked();
  void paintOutChosen(bool paintOut);
  void doneClicked();

 private:
  ZarvoToolButton* makeButton(const QString& name, const QString& text);

  ZarvoToolButton* fAdd = nullptr;
  ZarvoToolButton* fDone = nullptr;
  ZarvoComboBox* fMode = nullptr;
  QLabel* fNote = nullptr;
};
