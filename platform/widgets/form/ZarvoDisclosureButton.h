// The widget set's disclosure button: a flat checkable tool button whose arrow points right
// while what it shows is hidden and down while it is shown ("Show" and "Hide" as its tool tip).
#pragma once

#include <QToolButton>

class ZarvoDisclosureButton : public QToolButton {
  Q_OBJECT

 public:
  explicit ZarvoDisclosureButton(QWidget* parent = nullptr);
  ~ZarvoDisclosureButton() override;

 protected:
  // Every change of the state turns the arrow: one from code, even with the signals blocked,
  // and a click's.
  void checkStateSet() override;
  void nextCheckState() override;

 private:
  void followState(bool expanded);
};
