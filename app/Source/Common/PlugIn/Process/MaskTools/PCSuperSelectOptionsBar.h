// The super select tool's option bar: Add (the parts picked as a new masked adjustment), Done,
// and a line that says how many parts are picked or why the tool cannot work. It tells its
// clicks by signals; the tool controller binds them to the tool and shows its state.
#pragma once

#include "ZarvoToolOptionsBar.h"

class QLabel;
class ZarvoToolButton;

class PCSuperSelectOptionsBar : public ZarvoToolOptionsBar {
  Q_OBJECT

 public:
  // The bar "P2ss"; its controls "superSelect…".
  explicit PCSuperSelectOptionsBar(QWidget* parent = nullptr);
  ~PCSuperSelectOptionsBar() override;

  // The tool's state shown (note empty: the count of the parts picked is shown instead).
  void updateSuperSelectControls(bool running, bool canAdd, int picked, const QString& note);

  ZarvoToolButton* addButton() const { return fAdd; }
  ZarvoToolButton* doneButton() const { return fDone; }
  QLabel* noteLabel() const { return fNote; }

 signals:
  void addClicked();
  void doneClicked();

 private:
  ZarvoToolButton* makeButton(const QString& name, const QString& text);

  ZarvoToolButton* fAdd = nullptr;
  ZarvoToolButton* fDone = nullptr;
  QLabel* fNote = nullptr;
};
